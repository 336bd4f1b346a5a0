// The arena in the window: batches, sweeps and tournaments of the
// experiment's setup, played by the arena library on a worker thread while
// the window goes on ticking, their results on the arena's tab, in the runs
// list and in the windows of the sweep and the tournament.
#include "ui/arena/arenacontroller.h"

#include "ui/arena/arenapage.h"
#include "ui/arena/arenaworker.h"
#include "ui/arena/failuretext.h"
#include "ui/arena/runslist.h"
#include "ui/arena/summarytable.h"
#include "ui/arena/sweepwindow.h"
#include "ui/arena/tournamentwindow.h"

#include "arena/error.h"
#include "arena/knownoutcome.h"
#include "arena/tournamentcsv.h"
#include "plots/plotstyle.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/placement.h"

#include <QDir>
#include <QWidget>

#include <algorithm>
#include <array>
#include <filesystem>

namespace ormic {

namespace {

std::vector<TColor> ColorsOf(const Scenario &setup)
{
    std::vector<TColor> colors;
    for (const ScenarioVirus &v : setup.Viruses)
        colors.push_back(v.Color);
    return colors;
}

QString Count(std::int64_t count)
{
    return Number(static_cast<double>(count));
}

QString Runs(std::int64_t count)
{
    return Count(count) + QLatin1Char(' ')
           + plotstyle::Plural(count, QStringLiteral("прогон"), QStringLiteral("прогона"), QStringLiteral("прогонов"));
}

// A size in bytes as a user reads it: "4,5 ГБ".
QString Bytes(std::uintmax_t bytes)
{
    const double value = static_cast<double>(bytes);
    if (value >= 1e9)
        return plotstyle::Number(value / 1e9, 1) + QStringLiteral(" ГБ");
    if (value >= 1e6)
        return plotstyle::Number(value / 1e6, 1) + QStringLiteral(" МБ");
    return plotstyle::Number(std::max(1.0, value / 1e3), 0) + QStringLiteral(" КБ");
}

QString PairsText(std::int64_t count)
{
    return Count(count) + QLatin1Char(' ')
           + plotstyle::Plural(count, QStringLiteral("пара"), QStringLiteral("пары"), QStringLiteral("пар"));
}

QString Duration(double seconds)
{
    return plotstyle::Number(seconds, 1) + QStringLiteral(" с");
}

// The strains that hold cells on the setup's field, and its cells.
struct FieldCount {
    int Strains = 0;
    int Cells = 0;
};

FieldCount CountField(const Scenario &setup)
{
    FieldCount count;
    if (!setup.Field)
        return count;
    std::array<bool, 256> holds{};
    for (const std::uint8_t cell : *setup.Field)
        if (cell != EmptyCell && cell < setup.Viruses.size()) {
            ++count.Cells;
            if (!holds[cell])
                ++count.Strains;
            holds[cell] = true;
        }
    return count;
}

} // namespace

ArenaController::ArenaController(QWidget *window) : QObject(window), window_(window)
{
    RemoveDeadBatchFolders();
    page_ = new ArenaPage;
    worker_ = new ArenaWorker(this);
    worker_->setObjectName(QStringLiteral("ArenaWorker"));
    fmRuns = new RunsWindow(window);
    fmSweep = new SweepWindow(window);
    fmSummary = new SummaryWindow(window);
    fmTournament = new TournamentWindow(window);

    connect(page_, &ArenaPage::StopRequested, this, &ArenaController::Stop);
    connect(page_, &ArenaPage::RunsRequested, this, &ArenaController::ShowRuns);
    connect(page_, &ArenaPage::SweepMapRequested, this, &ArenaController::ShowSweep);
    connect(page_, &ArenaPage::TournamentMapRequested, this, &ArenaController::ShowTournament);
    connect(page_, &ArenaPage::SummaryRequested, this, &ArenaController::ShowSummaryWindow);
    connect(page_, &ArenaPage::ExportRequested, this, &ArenaController::ExportBatch);
    connect(worker_, &ArenaWorker::BatchProgress, this, &ArenaController::BatchProgress);
    connect(worker_, &ArenaWorker::BatchEnded, this, &ArenaController::BatchEnded);
    connect(worker_, &ArenaWorker::SweepProgressed, this, &ArenaController::SweepProgress);
    connect(worker_, &ArenaWorker::SweepEnded, this, &ArenaController::SweepEnded);
    connect(worker_, &ArenaWorker::TournamentProgressed, this, &ArenaController::TournamentProgressed);
    connect(worker_, &ArenaWorker::TournamentEnded, this, &ArenaController::TournamentEnded);
    connect(fmRuns, &RunsWindow::RunChosen, this, &ArenaController::ChooseRun);
    connect(fmSweep, &SweepWindow::SplitChosen, this, &ArenaController::ChooseSplit);
    connect(fmSweep, &SweepWindow::ExportRequested, this, &ArenaController::ExportSweep);
    connect(fmTournament, &TournamentWindow::ExportRequested, this, &ArenaController::ExportTournament);
    connect(fmSweep, &SweepWindow::StopRequested, this, &ArenaController::Stop);
    connect(fmTournament, &TournamentWindow::StopRequested, this, &ArenaController::Stop);
    connect(fmTournament, &TournamentWindow::SplitChosen, this, &ArenaController::TournamentSplitChosen);
}

ArenaController::~ArenaController()
{
    // The batch's thread goes first: it writes into the batch's folder.
    delete worker_;
    worker_ = nullptr;
}

bool ArenaController::Busy() const
{
    return worker_ && worker_->Busy();
}

void ArenaController::Close()
{
    // Nothing plays on behind a closed window.
    worker_->Stop();
    fmRuns->close();
    fmSweep->close();
    fmSummary->close();
    fmTournament->close();
}

void ArenaController::Stop()
{
    worker_->Stop();
}

void ArenaController::Open(QWidget *window)
{
    // The first time beside the main window, not over its controls; where
    // the user moved it after that.
    if (!opened_.contains(window)) {
        OpenBeside(window, window_);
        opened_.insert(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void ArenaController::NewExperiment()
{
    if (Busy())
        return;
    batch_.reset();
    sweep_.reset();
    tournament_.reset();
    fmRuns->Model().Clear();
    fmRuns->ShowCount(0, 0, false);
    fmRuns->close();
    fmSweep->close();
    fmTournament->close();
    page_->SetBatchDone(false);
    page_->SetLastMap(ArenaPage::LastMap::None);
    page_->ForgetCount();
    page_->ShowState({});
    SetPlaying(false);
}

void ArenaController::SetPlaying(bool playing)
{
    page_->SetPlaying(playing);
    // Nothing is saved while the worker plays: the maps wait for it.
    fmSweep->SetSaveable(!playing && sweep_ && !fmSweep->PlayedRows().empty());
    fmTournament->SetSaveable(!playing);
}

void ArenaController::ShowSetup(const Scenario &setup, bool beforeTurns)
{
    const FieldCount count = CountField(setup);
    const QString what = QStringLiteral("%1, %2").arg(
        Counted(count.Strains, QStringLiteral("вирус"), QStringLiteral("вируса"), QStringLiteral("вирусов")),
        Counted(count.Cells, QStringLiteral("клетка"), QStringLiteral("клетки"), QStringLiteral("клеток")));
    page_->ShowSetup(beforeTurns ? QStringLiteral("Поле до первого хода: %1").arg(what)
                                 : QStringLiteral("Поле, как оно сейчас: %1").arg(what));
    if (!batch_)
        ShowSummary(BatchTally(static_cast<int>(setup.Viruses.size())).Summary(), setup);
}

bool ArenaController::Playable(const Scenario &setup)
{
    switch (OutcomeKnownBeforeFirstTurn(setup)) {
    case KnownOutcome::None: return true;
    case KnownOutcome::NoStrain: ReportError(QStringLiteral("В списке нет ни одного вируса: играть нечего.")); break;
    case KnownOutcome::NoCell: ReportError(QStringLiteral("На поле нет ни одной клетки: играть нечего.")); break;
    case KnownOutcome::OneStrain:
        ReportError(QStringLiteral("На поле клетки только одного вируса: он побеждает на первом же ходу, "
                                   "играть нечего."));
        break;
    }
    return false;
}

void ArenaController::Play(const Scenario &setup, const std::string &name)
{
    if (Busy())
        return;
    const auto typed = page_->TypedBatch();
    if (const auto *fault = std::get_if<QString>(&typed)) {
        ReportError(*fault);
        return;
    }
    if (!Playable(setup))
        return;
    const ArenaPage::Batch &asked = std::get<ArenaPage::Batch>(typed);
    // The runs wait in the temporary folder until they are saved.
    const std::uintmax_t needed = RunsFileBound(asked.Runs, static_cast<int>(setup.Viruses.size()), asked.Turns);
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(FilePathOf(QDir::tempPath()), error);
    if (!error && space.available < needed) {
        ReportError(QStringLiteral("Для серии из %1 нужно до %2 во временной папке «%3», а там свободно %4. "
                                   "Уменьшите число прогонов или освободите место.")
                        .arg(Runs(asked.Runs), Bytes(needed), QDir::toNativeSeparators(QDir::tempPath()),
                             Bytes(space.available)));
        return;
    }
    auto batch = std::make_shared<Batch>();
    if (!batch->Folder.isValid()) {
        ReportError(QStringLiteral("Не удалось создать временную папку для прогонов.\n%1")
                        .arg(batch->Folder.errorString()));
        return;
    }
    // The copy is the batch's own: what the window does next cannot touch it.
    BatchPlan plan;
    plan.Setup = setup;
    plan.File = name;
    plan.Seed = asked.Seed;
    plan.TurnLimit = asked.Turns;
    batch->Setup = plan.Setup;
    batch->Name = name;
    batch->Runs = asked.Runs;
    batch->Seed = asked.Seed;
    batch->Rules = plan.Rules;
    batch->Turns = asked.Turns;
    batch->RunsFile = FilePathOf(batch->Folder.filePath(QStringLiteral("runs.csv")));
    batch_ = batch;

    fmRuns->Model().Clear();
    fmRuns->ShowCount(0, asked.Runs, false);
    ShowSummary(BatchTally(static_cast<int>(plan.Setup.Viruses.size())).Summary(), plan.Setup);
    page_->ShowProgress(0, asked.Runs, 0);
    page_->SetPlayingNote(QStringLiteral("прогоны займут до %1").arg(Bytes(needed)));
    page_->ShowState(QStringLiteral("Играется серия из %1; прогоны займут до %2").arg(Runs(asked.Runs), Bytes(needed)));
    page_->SetBatchDone(false);
    SetPlaying(true);
    worker_->StartBatch(std::move(plan), asked.Runs, batch->RunsFile, RunsModel::MaxRows);
}

void ArenaController::BatchProgress(const BatchSnapshot &snapshot)
{
    if (!batch_)
        return;
    page_->ShowProgress(snapshot.Done, batch_->Runs, snapshot.Seconds);
    ShowSummary(snapshot.Summary, batch_->Setup);
    fmRuns->Model().Append(snapshot.Runs);
}

void ArenaController::BatchEnded(const BatchEnd &end)
{
    if (!batch_)
        return;
    BatchProgress(end.Last);
    batch_->Done = end.Last.Done;
    batch_->Tally = end.Tally;
    batch_->Bands = end.Bands;
    batch_->Job = end.Job;
    const bool kept = batch_->Done > 0 && batch_->Job;
    fmRuns->ShowCount(batch_->Done, batch_->Runs, kept);
    page_->SetPlayingNote({});
    SetPlaying(false);
    page_->SetBatchDone(kept);
    if (!end.Error.isEmpty()) {
        page_->ShowState(QStringLiteral("Серия прервана: сделано %1 из %2").arg(Runs(batch_->Done), Count(batch_->Runs)));
        ReportError(QStringLiteral("Серия прервана.\n%1").arg(end.Error));
    } else if (end.Complete) {
        page_->ShowState(QStringLiteral("Готово: %1 за %2").arg(Runs(batch_->Done), Duration(end.Last.Seconds)));
    } else {
        // The runs done are runs 0 ... Done - 1: a whole batch of that many.
        page_->ShowState(QStringLiteral("Остановлено: %1 из %2").arg(Runs(batch_->Done), Count(batch_->Runs)));
    }
}

void ArenaController::ShowSummary(const BatchSummary &summary, const Scenario &setup)
{
    page_->ShowSummary(summary, ColorsOf(setup));
    fmSummary->Table()->ShowSummary(summary, ColorsOf(setup));
}

void ArenaController::ShowSummaryWindow()
{
    Open(fmSummary);
}

void ArenaController::ShowRuns()
{
    Open(fmRuns);
}

void ArenaController::ChooseRun(const ListedRun &run)
{
    if (batch_)
        emit RunChosen(batch_->Setup, run.Seed, batch_->Rules);
}

void ArenaController::Sweep(const Scenario &setup, int strain, const std::string &name)
{
    if (Busy())
        return;
    if (strain < 0 || strain >= static_cast<int>(setup.Viruses.size())) {
        ReportError(QStringLiteral("В списке нет ни одного вируса: перебирать нечего."));
        return;
    }
    const auto batch = page_->TypedBatch();
    const auto sweep = page_->TypedSweep();
    for (const QString *fault : {std::get_if<QString>(&batch), std::get_if<QString>(&sweep)})
        if (fault) {
            ReportError(*fault);
            return;
        }
    if (!Playable(setup))
        return;
    SweepPlan plan;
    plan.Batch.Setup = setup;
    plan.Batch.File = name;
    plan.Batch.Seed = std::get<ArenaPage::Batch>(batch).Seed;
    plan.Batch.TurnLimit = std::get<ArenaPage::Batch>(batch).Turns;
    plan.Strain = strain;
    plan.Step = std::get<ArenaPage::Sweep>(sweep).Step;
    plan.Runs = std::get<ArenaPage::Sweep>(sweep).Runs;
    plan.Race = std::get<ArenaPage::Sweep>(sweep).Race;
    try {
        CheckSweepPlan(plan);
    } catch (const ArenaError &e) {
        ReportError(ArenaFailureText(e));
        return;
    }
    sweep_ = plan;
    fmSweep->Start(SweepSettingsOf(plan), ShardSplits(plan), plan.Race);
    fmSweep->ShowProgress(0, SweepBudget(plan), 0);
    page_->ShowCount(0, SweepBudget(plan));
    ShowSweep();
    page_->SetLastMap(ArenaPage::LastMap::Sweep);
    page_->ShowState(QStringLiteral("Идёт перебор Virus #%1; его карту показывает «Карта...»").arg(plan.Strain + 1));
    SetPlaying(true);
    fmSweep->SetPlaying(true);
    worker_->StartSweep(plan);
}

void ArenaController::ShowSweep()
{
    Open(fmSweep);
}

void ArenaController::SweepProgress(const SweepSnapshot &snapshot)
{
    fmSweep->SetRows(snapshot.Rows);
    const ormic::SweepProgress &p = snapshot.Progress;
    fmSweep->ShowProgress(p.Played, p.Budget, snapshot.Seconds);
    page_->ShowCount(p.Played, p.Budget);
    fmSweep->ShowState(QStringLiteral("Вариантов в игре %1 из %2").arg(Count(static_cast<std::int64_t>(p.Racing)), Count(static_cast<std::int64_t>(p.Splits))));
}

void ArenaController::SweepEnded(const SweepEnd &end)
{
    fmSweep->SetRows(end.Rows);
    SetPlaying(false);
    fmSweep->SetPlaying(false);
    // The bar and the line tell the one count the sweep kept.
    const std::int64_t played = end.Result.Complete && end.Error.isEmpty() ? end.Result.RunsPlayed : end.Played;
    const std::int64_t budget = sweep_ ? SweepBudget(*sweep_) : played;
    fmSweep->ShowProgress(played, budget, end.Seconds);
    page_->ShowCount(played, budget);
    fmSweep->Finished();
    QString text;
    if (!end.Error.isEmpty()) {
        text = QStringLiteral("Перебор прерван");
        ReportError(QStringLiteral("Перебор прерван.\n%1").arg(end.Error));
    } else if (end.Result.Complete) {
        text = QStringLiteral("Готово: %1 за %2").arg(Runs(played), Duration(end.Seconds));
    } else {
        text = QStringLiteral("Остановлено: сыграно %1, вариантов %2").arg(Runs(played), Count(static_cast<std::int64_t>(fmSweep->PlayedRows().size())));
    }
    fmSweep->ShowState(text + QStringLiteral(". Щелчок или Enter на сыгранной клетке даёт вирусу её параметры."));
    page_->ShowState(QStringLiteral("Перебор: ") + text.front().toLower() + text.mid(1));
}

void ArenaController::ChooseSplit(const Split &split)
{
    if (sweep_)
        emit SplitChosen(sweep_->Strain, split);
}

void ArenaController::Tournament(const Scenario &setup, const std::string &name)
{
    if (Busy())
        return;
    if (setup.Viruses.size() != 2) {
        ReportError(QStringLiteral("Турнир играют ровно два вируса: разбиения очков занимают места Virus #1 и "
                                   "Virus #2, меняясь ими от прогона к прогону. Сейчас вирусов в списке: %1.")
                        .arg(Count(static_cast<std::int64_t>(setup.Viruses.size()))));
        return;
    }
    const auto batch = page_->TypedBatch();
    const auto typed = page_->TypedSweep();
    for (const QString *fault : {std::get_if<QString>(&batch), std::get_if<QString>(&typed)})
        if (fault) {
            ReportError(*fault);
            return;
        }
    const ArenaPage::Sweep &asked = std::get<ArenaPage::Sweep>(typed);
    if (asked.Runs % 2 != 0) {
        ReportError(QStringLiteral("Прогонов на вариант: в турнире нужно чётное число — каждое разбиение пары "
                                   "играет поровну за Virus #1 и за Virus #2."));
        return;
    }
    if (!Playable(setup))
        return;
    TournamentPlan plan;
    plan.Batch.Setup = setup;
    plan.Batch.File = name;
    plan.Batch.Seed = std::get<ArenaPage::Batch>(batch).Seed;
    plan.Batch.TurnLimit = std::get<ArenaPage::Batch>(batch).Turns;
    plan.Step = asked.Step;
    plan.Runs = asked.Runs;
    plan.Race = asked.Race;
    try {
        CheckTournamentPlan(plan);
    } catch (const ArenaError &e) {
        ReportError(ArenaFailureText(e));
        return;
    }
    tournament_ = plan;
    fmTournament->Start(TournamentSettingsOf(plan));
    fmTournament->ShowProgress(0, TournamentBudget(plan), 0);
    fmTournament->ShowState(
        QStringLiteral("Сыграно пар: 0 из %1").arg(Count(static_cast<std::int64_t>(TournamentPairs(plan.Step).size()))));
    page_->ShowCount(0, TournamentBudget(plan));
    ShowTournament();
    page_->SetLastMap(ArenaPage::LastMap::Tournament);
    page_->ShowState(QStringLiteral("Идёт турнир разбиений; его карту показывает «Карта...»"));
    SetPlaying(true);
    fmTournament->SetPlaying(true);
    worker_->StartTournament(plan);
}

void ArenaController::ShowTournament()
{
    Open(fmTournament);
}

void ArenaController::TournamentProgressed(const TournamentSnapshot &snapshot)
{
    fmTournament->AddRows(snapshot.Rows);
    const ormic::TournamentProgress &p = snapshot.Progress;
    fmTournament->ShowProgress(p.Played, p.Budget, snapshot.Seconds);
    page_->ShowCount(p.Played, p.Budget);
    fmTournament->ShowState(QStringLiteral("Сыграно пар: %1 из %2")
                                .arg(Count(static_cast<std::int64_t>(p.Done)), Count(static_cast<std::int64_t>(p.Pairs))));
}

void ArenaController::TournamentEnded(const TournamentEnd &end)
{
    fmTournament->Finish(end.Rows, end.Standings);
    SetPlaying(false);
    fmTournament->SetPlaying(false);
    const std::int64_t budget = tournament_ ? TournamentBudget(*tournament_) : end.Played;
    fmTournament->ShowProgress(end.Played, budget, end.Seconds);
    page_->ShowCount(end.Played, budget);
    const auto pairs = static_cast<std::int64_t>(tournament_ ? TournamentPairs(tournament_->Step).size() : 0);
    const auto done = static_cast<std::int64_t>(end.Rows.size());
    QString text;
    if (!end.Error.isEmpty()) {
        text = QStringLiteral("Турнир прерван: сыграно пар %1 из %2").arg(Count(done), Count(pairs));
        ReportError(QStringLiteral("Турнир прерван.\n%1").arg(end.Error));
    } else if (end.Complete) {
        text = QStringLiteral("Турнир сыгран: %1, %2 за %3").arg(PairsText(done), Runs(end.Played), Duration(end.Seconds));
    } else {
        text = QStringLiteral("Турнир остановлен: сыграно пар %1 из %2, %3").arg(Count(done), Count(pairs), Runs(end.Played));
    }
    fmTournament->ShowState(text + QStringLiteral(". Щелчок по разбиению в таблице или на карте даёт его выбранному вирусу."));
    page_->ShowState(text);
}

} // namespace ormic
