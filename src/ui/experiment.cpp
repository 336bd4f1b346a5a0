/*
 * Drives a model by timer ticks and remembers the setup its turns started from. A tick only emits
 * Ticked; the listener calls PlayTurn, whose first call after a change stores a snapshot that
 * Setup then reports. Changed drops the snapshot and the file name, and SetupChanged tells
 * listeners to read again.
 */
#include "ui/experiment.h"

#include <QTimer>


namespace ormic {

Experiment::Experiment(RandomSource random, QObject *parent)
    : QObject(parent), model_(std::make_unique<Model>(std::move(random), NewGames))
{
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &Experiment::Ticked);
}

Experiment::~Experiment() = default;

bool Experiment::Running() const
{
    return timer_->isActive();
}

void Experiment::SetRunning(bool running)
{
    if (running)
        timer_->start();
    else
        timer_->stop();
}

void Experiment::SetInterval(int milliseconds)
{
    // Setting a running timer's interval restarts it; a key held at the end
    // of the speed slider would put every tick off.
    if (timer_->interval() != milliseconds)
        timer_->setInterval(milliseconds);
}

CensusResult Experiment::PlayTurn()
{
    if (!setupBeforeTurns_) {
        // Taken before the model plays, since the turn alters the field, and before the signal, so
        // listeners already see BeforeTurns() as true.
        setupBeforeTurns_ = ScenarioOf(*model_);
        emit SetupChanged();
    }
    return model_->PlayTurn();
}

std::optional<int> Experiment::RunEnd() const
{
    const std::vector<int> held = CellsHeld(model_->Field, model_->Viruses.size());
    int holding = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i] > 0) {
            ++holding;
            last = i;
        }
    if (holding == 0)
        return 0;
    // One strain left is not enough until its victory is recorded. With held counts 0, 5, 0, last
    // is 1 and the result is 2, as strains are numbered from 1.
    if (holding == 1 && model_->Viruses[last].WinTurn != -1)
        return static_cast<int>(last) + 1;
    return std::nullopt;
}

Scenario Experiment::Setup() const
{
    if (!setupBeforeTurns_)
        return ScenarioOf(*model_);
    // A colour changed since changes no outcome: the table shows the window's.
    Scenario setup = *setupBeforeTurns_;
    // Both sizes bound the loop because the snapshot and the model may list different numbers of
    // strains.
    for (std::size_t i = 0; i < setup.Viruses.size() && i < model_->Viruses.size(); ++i)
        setup.Viruses[i].Color = model_->Viruses[i].Color;
    return setup;
}

std::string Experiment::Name() const
{
    return openedFile_.value_or(WindowScenarioName);
}

void Experiment::Changed()
{
    setupBeforeTurns_.reset();
    openedFile_.reset();
    emit SetupChanged();
}

// Assigns into the existing object rather than swapping the pointer, so references from model()
// stay valid. No signal is emitted here.
void Experiment::Replace(Model &&model)
{
    *model_ = std::move(model);
}

void Experiment::NameFile(std::string file)
{
    // Must follow Changed, which would clear the name again.
    openedFile_ = std::move(file);
    emit SetupChanged();
}

void Experiment::KeepSetupBeforeTurns(Scenario setup)
{
    setupBeforeTurns_ = std::move(setup);
    emit SetupChanged();
}

} // namespace ormic
