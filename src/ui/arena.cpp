// The arena in the window: batches and sweeps of what the window shows,
// played by the arena library on a worker thread while the window goes on
// ticking, their results on the arena's tab, in the runs list and on the
// sweep's map.
#include "ui/mainwindow.h"

#include "ui/arenapage.h"
#include "ui/arenastate.h"
#include "ui/arenaworker.h"
#include "ui/runslist.h"
#include "ui/sweepwindow.h"

#include "arena/error.h"
#include "plots/plotstyle.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/pagecontrol.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QSlider>

#include <algorithm>
#include <array>

namespace ormic {

namespace {

// Connects the arena's tab, the worker and the two result windows to the main window, which passes
// requests one way and results the other. A click checks what was typed, copies the model's
// strains and field into a plan, stores the new batch_ or sweep_ and starts the worker; progress
// and end reports then update the tab, the runs list or the sweep's map. The stored batch and
// sweep outlast the playing, so a listed run can be opened, or a split applied, with the setup or
// strain it belongs to. Batches and sweeps share one worker, so neither starts while it is busy.
std::vector<TColor> ColorsOf(const Scenario &setup)
{
    std::vector<TColor> colors;
    for (const ScenarioVirus &v : setup.Viruses)
        colors.push_back(v.Color);
    return colors;
}

// Russian has three forms after a number, as for 1, 2 and 5, and Plural gets them in that order.
QString Runs(std::int64_t count)
{
    return plotstyle::Number(static_cast<double>(count)) + QLatin1Char(' ')
           + plotstyle::Plural(count, QStringLiteral("прогон"), QStringLiteral("прогона"), QStringLiteral("прогонов"));
}

QString Duration(double seconds)
{
    return plotstyle::Number(seconds, 1) + QStringLiteral(" с");
}

} // namespace

void TfmMain::BuildArena()
{
    TabSheet3 = new ArenaPage;
    PageControl1->addTab(TabSheet3, QStringLiteral("Арена"));
    PageControl1->setCurrentIndex(0);
    arena_ = new ArenaWorker(this);
    arena_->setObjectName(QStringLiteral("ArenaWorker"));
    fmRuns = new RunsWindow(this);
    fmSweep = new SweepWindow(this);

    // The page and the worker are not connected to each other: requests and reports both pass
    // through this window, which keeps the batch and sweep they refer to.
    connect(TabSheet3, &ArenaPage::PlayRequested, this, &TfmMain::ArenaPlayClick);
    connect(TabSheet3, &ArenaPage::StopRequested, this, &TfmMain::ArenaStopClick);
    connect(TabSheet3, &ArenaPage::SweepRequested, this, &TfmMain::ArenaSweepClick);
    connect(TabSheet3, &ArenaPage::RunsRequested, this, &TfmMain::ArenaRunsClick);
    connect(TabSheet3, &ArenaPage::ExportRequested, this, &TfmMain::ArenaExportClick);
    connect(arena_, &ArenaWorker::BatchProgress, this, &TfmMain::ArenaBatchProgress);
    connect(arena_, &ArenaWorker::BatchEnded, this, &TfmMain::ArenaBatchEnded);
    connect(arena_, &ArenaWorker::SweepProgressed, this, &TfmMain::ArenaSweepProgress);
    connect(arena_, &ArenaWorker::SweepEnded, this, &TfmMain::ArenaSweepEnded);
    connect(fmRuns, &RunsWindow::RunChosen, this, &TfmMain::OpenRun);
    connect(fmSweep, &SweepWindow::SplitChosen, this, &TfmMain::ApplySplit);
    connect(fmSweep, &SweepWindow::ExportRequested, this, &TfmMain::SweepExportClick);
}

bool TfmMain::ArenaBusy() const
{
    return arena_->Busy();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // Nothing plays on behind a closed window. (Gone already when the
    // window closes as it is destroyed.)
    if (arena_)
        arena_->Stop();
    // The runs list and the map are windows of their own, so they are closed along with this one.
    fmRuns->close();
    fmSweep->close();
    QWidget::closeEvent(event);
}

// The checks come before any change: when one fails, the earlier batch, its list and its summary
// stay as they were.
void TfmMain::ArenaPlayClick()
{
    if (arena_->Busy())
        return;
    if (model_->VirusCount == 0) {
        ReportError(QStringLiteral("В списке нет ни одного вируса: играть нечего."));
        return;
    }
    // The result holds either the typed numbers or a QString with the fault to show, so std::get
    // below is reached only with the numbers.
    const auto typed = TabSheet3->TypedBatch();
    if (const auto *fault = std::get_if<QString>(&typed)) {
        ReportError(*fault);
        return;
    }
    const ArenaPage::Batch &asked = std::get<ArenaPage::Batch>(typed);
    auto batch = std::make_shared<ArenaBatch>();
    if (!batch->Folder.isValid()) {
        ReportError(QStringLiteral("Не удалось создать временную папку для прогонов.\n%1")
                        .arg(batch->Folder.errorString()));
        return;
    }
    // The copy is the batch's own: what the window does next cannot touch it.
    BatchPlan plan;
    plan.Setup = ScenarioOf(*model_);
    plan.File = WindowScenarioName;
    plan.Seed = asked.Seed;
    plan.TurnLimit = asked.Turns;
    // The batch keeps its own setup because the plan is moved to the worker at the end, while the
    // colours and OpenRun need the setup later.
    batch->Setup = plan.Setup;
    batch->Runs = asked.Runs;
    batch->Seed = asked.Seed;
    batch->Rules = plan.Rules;
    batch->Turns = asked.Turns;
    batch->RunsFile = FilePathOf(batch->Folder.filePath(QStringLiteral("runs.csv")));
    // Set before the worker starts, since the progress and end handlers do nothing without a
    // batch.
    batch_ = batch;

    fmRuns->Model().Clear();
    fmRuns->ShowCount(asked.Runs);
    // A tally without runs puts an empty summary for these strains in place of the last batch's
    // figures.
    TabSheet3->ShowSummary(BatchTally(static_cast<int>(plan.Setup.Viruses.size())).Summary(), ColorsOf(plan.Setup));
    TabSheet3->ShowProgress(0, asked.Runs, 0);
    TabSheet3->ShowState(QStringLiteral("Играется серия из %1").arg(Runs(asked.Runs)));
    TabSheet3->SetBatchDone(false);
    TabSheet3->SetPlaying(true);
    // This must stay the last use of plan, which is moved from here.
    arena_->StartBatch(std::move(plan), asked.Runs, batch->RunsFile, RunsModel::MaxRows);
}

void TfmMain::ArenaStopClick()
{
    arena_->Stop();
}

void TfmMain::ArenaBatchProgress(const BatchSnapshot &snapshot)
{
    if (!batch_)
        return;
    TabSheet3->ShowProgress(snapshot.Done, batch_->Runs, snapshot.Seconds);
    TabSheet3->ShowSummary(snapshot.Summary, ColorsOf(batch_->Setup));
    // Rows are added, not replaced, so a snapshot must bring only runs that are not in the list
    // yet.
    fmRuns->Model().Append(snapshot.Runs);
}

void TfmMain::ArenaBatchEnded(const BatchEnd &end)
{
    if (!batch_)
        return;
    // The last snapshot takes the same way as the others, so the runs since the previous report
    // reach the list before the batch is declared over.
    ArenaBatchProgress(end.Last);
    batch_->Done = end.Last.Done;
    batch_->Tally = end.Tally;
    batch_->Bands = end.Bands;
    batch_->Job = end.Job;
    TabSheet3->SetPlaying(false);
    // Saving needs at least one finished run and the job handed over with the end report. A
    // stopped or broken batch can meet both, so it is not ruled out.
    TabSheet3->SetBatchDone(batch_->Done > 0 && batch_->Job);
    // The error is tested first, so a batch with an error is never announced as ready, whatever
    // Complete says.
    if (!end.Error.isEmpty()) {
        TabSheet3->ShowState(QStringLiteral("Серия прервана: сделано %1 из %2").arg(Runs(batch_->Done)).arg(batch_->Runs));
        ReportError(QStringLiteral("Серия прервана.\n%1").arg(end.Error));
    } else if (end.Complete) {
        TabSheet3->ShowState(QStringLiteral("Готово: %1 за %2").arg(Runs(batch_->Done), Duration(end.Last.Seconds)));
    } else {
        // The runs done are runs 0 ... Done - 1: a whole batch of that many.
        TabSheet3->ShowState(QStringLiteral("Остановлено: сделано %1 из %2, они и сохраняются")
                                 .arg(Runs(batch_->Done))
                                 .arg(batch_->Runs));
    }
}

void TfmMain::ArenaRunsClick()
{
    fmRuns->show();
    fmRuns->raise();
    fmRuns->activateWindow();
}

// The run is set up from the batch's stored setup and rules with the run's own seed, not from the
// model as it now stands, which may have been edited since. The window comes forward only if
// OpenSetup succeeds.
void TfmMain::OpenRun(const ListedRun &run)
{
    if (!batch_)
        return;
    if (OpenSetup(batch_->Setup, WindowScenarioName, run.Seed, batch_->Rules)) {
        activateWindow();
        raise();
    }
}

void TfmMain::ArenaSweepClick()
{
    if (arena_->Busy())
        return;
    if (model_->VirusCount == 0 || ComboBox1->currentIndex() < 0) {
        ReportError(QStringLiteral("В списке нет ни одного вируса: перебирать нечего."));
        return;
    }
    const auto batch = TabSheet3->TypedBatch();
    const auto sweep = TabSheet3->TypedSweep();
    // Both sets of fields must be valid, since the seed and turn limit come from the batch's and
    // the rest from the sweep's. If both are wrong, the batch's fault alone is shown.
    for (const QString *fault : {std::get_if<QString>(&batch), std::get_if<QString>(&sweep)})
        if (fault) {
            ReportError(*fault);
            return;
        }
    auto state = std::make_shared<ArenaSweep>();
    SweepPlan &plan = state->Plan;
    plan.Batch.Setup = ScenarioOf(*model_);
    plan.Batch.File = WindowScenarioName;
    plan.Batch.Seed = std::get<ArenaPage::Batch>(batch).Seed;
    plan.Batch.TurnLimit = std::get<ArenaPage::Batch>(batch).Turns;
    // The position in the list serves as the strain's index in the setup, so the list must be in
    // the order of the model's table.
    plan.Strain = ComboBox1->currentIndex();
    plan.Step = std::get<ArenaPage::Sweep>(sweep).Step;
    plan.Runs = std::get<ArenaPage::Sweep>(sweep).Runs;
    plan.Race = std::get<ArenaPage::Sweep>(sweep).Race;
    // A plan that is refused leaves sweep_ and the map of the previous sweep in place, because
    // both are replaced only after this check.
    try {
        CheckSweepPlan(plan);
    } catch (const ArenaError &e) {
        ReportError(QString::fromStdString(e.what()));
        return;
    }
    sweep_ = state;
    fmSweep->Start(SweepSettingsOf(plan), ShardSplits(plan));
    fmSweep->SetSaveable(false);
    fmSweep->ShowState(QStringLiteral("Перебор идёт"));
    fmSweep->show();
    fmSweep->raise();
    TabSheet3->ShowProgress(0, SweepBudget(plan), 0);
    TabSheet3->ShowState(QStringLiteral("Перебор Virus #%1").arg(plan.Strain + 1));
    TabSheet3->SetPlaying(true);
    // plan refers into the stored sweep, so it is not moved away as a batch's plan is: ApplySplit
    // still reads the strain from it.
    arena_->StartSweep(plan);
}

void TfmMain::ArenaSweepProgress(const SweepSnapshot &snapshot)
{
    for (const SweepRow &row : snapshot.Rows)
        fmSweep->SetRow(row);
    const SweepProgress &p = snapshot.Progress;
    TabSheet3->ShowProgress(p.Played, p.Budget, snapshot.Seconds);
    fmSweep->ShowState(QStringLiteral("Сыграно %1 из %2; вариантов в игре %3 из %4")
                           .arg(Runs(p.Played))
                           .arg(plotstyle::Number(static_cast<double>(p.Budget)))
                           .arg(p.Racing)
                           .arg(p.Splits));
}

void TfmMain::ArenaSweepEnded(const SweepEnd &end)
{
    TabSheet3->SetPlaying(false);
    // The rows of the result are set once more, so that the map ends on the final figures and not
    // on those of the last progress report.
    for (const SweepRow &row : end.Result.Rows)
        fmSweep->SetRow(row);
    // A sweep stopped early can still be saved if it has at least one row.
    fmSweep->SetSaveable(!end.Result.Rows.empty());
    QString text;
    if (!end.Error.isEmpty()) {
        text = QStringLiteral("Перебор прерван");
        ReportError(QStringLiteral("Перебор прерван.\n%1").arg(end.Error));
    } else if (end.Result.Complete) {
        text = QStringLiteral("Готово: %1 за %2").arg(Runs(end.Result.RunsPlayed), Duration(end.Seconds));
    } else {
        text = QStringLiteral("Остановлено: вариантов сыграно %1").arg(end.Result.Rows.size());
    }
    // The hint about clicking a cell goes to the map's window alone; the tab gets the bare state.
    fmSweep->ShowState(text + QStringLiteral(". Щелчок по клетке даёт вирусу её параметры."));
    TabSheet3->ShowState(text);
}

void TfmMain::ApplySplit(const Split &split)
{
    if (!sweep_)
        return;
    // The strain is the one that was swept, whatever the list has selected by now.
    const int strain = sweep_->Plan.Strain;
    // The list may have shrunk since the sweep: index 2 is refused when only two strains are left.
    if (strain >= ComboBox1->count()) {
        ReportError(QStringLiteral("Virus #%1 уже нет в списке.").arg(strain + 1));
        return;
    }
    // The swept strain has to be the selected one before the sliders are read and moved below, or
    // the split would go to another.
    ComboBox1->setCurrentIndex(strain);
    ComboBox1Change();
    // Points go back to the reserve before they are taken from it, so the
    // sliders that fall move first and every move is one a user could make.
    std::array<std::pair<QSlider *, int>, 3> moves{
        {{TrackBar_Toxic, split.Toxic}, {TrackBar_Speed, split.Speed}, {TrackBar_Vitality, split.Vitality}}};
    // Sorts by the change each slider makes. Going from 50, 30, 20 to 20, 60, 20 the changes are
    // -30, 30 and 0, so toxic moves first, then vitality, then speed. Raising speed first would
    // ask for 130 points in all, over the limit of 100.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const auto &a, const auto &b) { return a.second - a.first->value() < b.second - b.first->value(); });
    for (const auto &[slider, value] : moves)
        slider->setValue(value);
}

} // namespace ormic
