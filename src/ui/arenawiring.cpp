// The arena's controller wired to the window: it plays the experiment's
// setup, and the runs and splits the user picks come back as the window's
// own actions.
#include "ui/mainwindow.h"

#include "ui/arena/arenacontroller.h"
#include "ui/arena/arenapage.h"

#include "ui/controls/errorreport.h"
#include "ui/controls/pagecontrol.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QSlider>

#include <algorithm>
#include <array>

namespace ormic {

void TfmMain::BuildArena()
{
    arena_ = new ArenaController(this);
    arena_->setObjectName(QStringLiteral("ArenaController"));
    PageControl1->addTab(arena_->Page(), tr("Арена"));
    PageControl1->setCurrentIndex(0);
    connect(arena_->Page(), &ArenaPage::PlayRequested, this,
            [this] { arena_->Play(experiment_->Setup(), experiment_->Name()); });
    connect(arena_->Page(), &ArenaPage::SweepRequested, this,
            [this] { arena_->Sweep(experiment_->Setup(), ComboBox1->currentIndex(), experiment_->Name()); });
    connect(arena_, &ArenaController::RunChosen, this, &TfmMain::OpenRun);
    connect(arena_->Page(), &ArenaPage::TournamentRequested, this,
            [this] { arena_->Tournament(experiment_->Setup(), experiment_->Name()); });
    connect(arena_, &ArenaController::SplitChosen, this, &TfmMain::ApplySplit);
    // A tournament's splits belong to neither strain: the one selected now takes it.
    connect(arena_, &ArenaController::TournamentSplitChosen, this,
            [this](const Split &split) { ApplySplit(ComboBox1->currentIndex(), split); });
    ShowArenaSetup();
}

bool TfmMain::ArenaBusy() const
{
    return arena_->Busy();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    arena_->Close();
    QWidget::closeEvent(event);
}

void TfmMain::ShowArenaSetup()
{
    // The window's controls speak while it is being built, before the arena is there.
    if (arena_)
        arena_->ShowSetup(experiment_->Setup(), experiment_->BeforeTurns());
}

void TfmMain::OpenRun(const Scenario &setup, std::uint64_t seed, Engine rules)
{
    if (OpenSetup(setup, WindowScenarioName, seed, rules)) {
        activateWindow();
        raise();
    }
}

void TfmMain::ApplySplit(int strain, const Split &split)
{
    if (strain < 0) {
        ReportError(tr("В списке нет ни одного вируса: разбиение дать некому."));
        return;
    }
    if (strain >= ComboBox1->count()) {
        ReportError(tr("Virus #%1 уже нет в списке.").arg(strain + 1));
        return;
    }
    // A split comes from runs of the field before the first turn: after a
    // run was played, it goes to that field, which stays the one played.
    std::optional<Scenario> before = experiment_->SetupBeforeTurns();
    ComboBox1->setCurrentIndex(strain);
    ComboBox1Change();
    // Points go back to the reserve before they are taken from it, so the
    // sliders that fall move first and every move is one a user could make.
    std::array<std::pair<QSlider *, int>, 3> moves{
        {{TrackBar_Toxic, split.Toxic}, {TrackBar_Speed, split.Speed}, {TrackBar_Vitality, split.Vitality}}};
    std::stable_sort(moves.begin(), moves.end(),
                     [](const auto &a, const auto &b) { return a.second - a.first->value() < b.second - b.first->value(); });
    for (const auto &[slider, value] : moves)
        slider->setValue(value);
    if (before && strain < static_cast<int>(before->Viruses.size())) {
        ScenarioVirus &v = before->Viruses[static_cast<std::size_t>(strain)];
        v.Toxic = split.Toxic;
        v.Speed = split.Speed;
        v.Vitality = split.Vitality;
        experiment_->KeepSetupBeforeTurns(std::move(*before));
    }
}

} // namespace ormic
