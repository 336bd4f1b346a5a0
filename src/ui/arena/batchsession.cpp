// A batch in the window: played by the arena library on the job thread
// while the window goes on ticking; its count on the tab's bar, its summary
// on the tab and in a window of its own, its runs in the runs list.
#include "ui/arena/batchsession.h"

#include "ui/arena/arenapage.h"
#include "ui/arena/arenasave.h"
#include "ui/arena/arenatexts.h"
#include "ui/arena/failuretext.h"
#include "ui/arena/jobthread.h"
#include "ui/arena/runslist.h"
#include "ui/arena/summarytable.h"

#include "arena/batchdriver.h"
#include "arena/report.h"
#include "arena/runswork.h"
#include "arena/settingsfile.h"
#include "files/files.h"
#include "plots/arenapictures.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"
#include "ui/controls/placement.h"

#include <QDir>

#include <utility>
#include <vector>

namespace ormic {

namespace {

std::vector<TColor> ColorsOf(const Scenario &setup)
{
    std::vector<TColor> colors;
    for (const ScenarioVirus &v : setup.Viruses)
        colors.push_back(v.Color);
    return colors;
}

} // namespace

// Where a batch stands, as the window shows it.
struct BatchSession::Snapshot {
    std::int64_t Done = 0;          // runs delivered: runs 0 ... Done - 1
    double Seconds = 0;             // since the batch started
    BatchSummary Summary;
    std::vector<RunResult> Runs;    // runs delivered since the last snapshot, as far as the list keeps them
};

// A batch that is over: played whole, stopped, or failed.
struct BatchSession::End {
    Snapshot Last;
    bool Complete = false;
    QString Error;                  // why it failed; empty when it did not
    BatchTally Tally;               // for the picture
    BandsTally Bands;
    std::shared_ptr<BatchJob> Job;  // its runs, to be saved; none when it failed
};

BatchSession::BatchSession(const ArenaPlace &place, QObject *parent) : ArenaSession(place, parent)
{
    fmRuns = new RunsWindow(place.Window);
    fmSummary = new SummaryWindow(place.Window);
    connect(fmRuns, &RunsWindow::RunChosen, this, &BatchSession::ChooseRun);
}

void BatchSession::Play(const Scenario &setup, const std::string &name)
{
    ArenaPage &page = *place_.Page;
    const auto typed = page.TypedBatch();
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
        ReportError(tr("Для серии из %1 нужно до %2 во временной папке «%3», а там свободно %4. "
                       "Уменьшите число прогонов или освободите место.")
                        .arg(RunsText(asked.Runs), BytesText(needed), QDir::toNativeSeparators(QDir::tempPath()),
                             BytesText(space.available)));
        return;
    }
    auto batch = std::make_shared<Batch>();
    if (!batch->Folder.isValid()) {
        ReportError(tr("Не удалось создать временную папку для прогонов.\n%1").arg(batch->Folder.errorString()));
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
    page.ShowProgress(0, asked.Runs, 0);
    page.SetPlayingNote(tr("прогоны займут до %1").arg(BytesText(needed)));
    page.ShowState(tr("Играется серия из %1; прогоны займут до %2").arg(RunsText(asked.Runs), BytesText(needed)));
    page.SetBatchDone(false);

    // The job reports to this batch, never to one that replaced it.
    JobThread *thread = place_.Thread;
    thread->Start([this, thread, batch, plan = std::move(plan), listed = RunsModel::MaxRows](std::stop_token stop) {
        const Stopwatch clock;
        RunsWork work(plan, SettingsOf(plan, batch->Runs), RunSequence{0, 1, batch->Runs}, true);
        std::vector<RunResult> fresh;
        const auto snapshot = [&] {
            return Snapshot{work.Delivered(), clock.Seconds(), work.Tally().Summary(), std::exchange(fresh, {})};
        };
        work.OnRun = [&](const RunResult &r) {
            if (r.Run < listed)
                fresh.push_back(r);
        };
        work.OnProgress = [&](std::int64_t) {
            thread->Post([this, batch, s = snapshot()] {
                if (batch == batch_)
                    Progress(s);
            });
        };
        End end;
        try {
            BatchDriver driver(work, {batch->RunsFile, {}, false}, stop);
            end.Complete = driver.Play(JobThread::Threads());
            end.Job = driver.ReleaseJob();
        } catch (const FileError &) {
            // The files library's reasons are the arena program's, in English.
            end.Error = tr("Не удалось записать прогоны во временную папку: на диске нет места или "
                           "нет доступа. Серия остановлена.");
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        end.Tally = work.Tally();
        end.Bands = work.Bands();
        end.Last = snapshot();
        return [this, batch, end = std::move(end)] {
            if (batch == batch_)
                Ended(end);
        };
    });
}

void BatchSession::Progress(const Snapshot &snapshot)
{
    place_.Page->ShowProgress(snapshot.Done, batch_->Runs, snapshot.Seconds);
    ShowSummary(snapshot.Summary, batch_->Setup);
    fmRuns->Model().Append(snapshot.Runs);
}

void BatchSession::Ended(const End &end)
{
    ArenaPage &page = *place_.Page;
    Progress(end.Last);
    Batch &b = *batch_;
    b.Done = end.Last.Done;
    b.Tally = end.Tally;
    b.Bands = end.Bands;
    b.Job = end.Job;
    const bool kept = b.Done > 0 && b.Job;
    fmRuns->ShowCount(b.Done, b.Runs, kept);
    page.SetPlayingNote({});
    page.SetBatchDone(kept);
    if (!end.Error.isEmpty()) {
        page.ShowState(tr("Серия прервана: сделано %1 из %2").arg(RunsText(b.Done), CountText(b.Runs)));
        ReportError(tr("Серия прервана.\n%1").arg(end.Error));
    } else if (end.Complete) {
        page.ShowState(tr("Готово: %1 за %2").arg(RunsText(b.Done), DurationText(end.Last.Seconds)));
    } else {
        // The runs done are runs 0 ... Done - 1: a whole batch of that many.
        page.ShowState(tr("Остановлено: %1 из %2").arg(RunsText(b.Done), CountText(b.Runs)));
    }
}

void BatchSession::ShowSetup(const Scenario &setup)
{
    if (!batch_)
        ShowSummary(BatchTally(static_cast<int>(setup.Viruses.size())).Summary(), setup);
}

void BatchSession::Forget()
{
    batch_.reset();
    fmRuns->Model().Clear();
    fmRuns->ShowCount(0, 0, false);
    fmRuns->close();
    place_.Page->SetBatchDone(false);
}

void BatchSession::ShowSummary(const BatchSummary &summary, const Scenario &setup)
{
    place_.Page->ShowSummary(summary, ColorsOf(setup));
    fmSummary->Table()->ShowSummary(summary, ColorsOf(setup));
}

void BatchSession::ShowSummaryWindow()
{
    ShowBeside(fmSummary, place_.Window);
}

void BatchSession::ShowRuns()
{
    ShowBeside(fmRuns, place_.Window);
}

void BatchSession::CloseWindows()
{
    fmRuns->close();
    fmSummary->close();
}

void BatchSession::ChooseRun(const ListedRun &run)
{
    if (batch_)
        emit RunChosen(batch_->Setup, run.Seed, batch_->Rules);
}

void BatchSession::Export()
{
    if (!batch_ || place_.Thread->Busy() || batch_->Done == 0 || !batch_->Job)
        return;
    const QString path = AskSaveArenaPath(place_.Window, tr("Сохранить серию"), QStringLiteral("runs.csv"));
    if (path.isEmpty())
        return;
    const Batch &b = *batch_;
    // A stopped batch is the batch of the runs it played, from run 0 on.
    BatchSettings settings;
    settings.ScenarioHash = ScenarioHash(b.Setup);
    settings.Strains = static_cast<int>(b.Setup.Viruses.size());
    settings.Runs = b.Done;
    settings.Turns = b.Turns;
    settings.Seed = b.Seed;
    settings.Rules = b.Rules;

    const std::filesystem::path runs = FilePathOf(path);
    const std::filesystem::path summary = Beside(runs, ".summary.json");
    const std::filesystem::path svg = Beside(runs, ".svg");
    const std::filesystem::path png = Beside(runs, ".png");
    const BatchPicture picture = BatchPictureOf(b.Name, b.Setup, b.Tally, b.Bands.Bands());
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawBatch(painter, size, picture); };
    const bool saved = SaveArenaFiles({runs, SettingsPathOf(runs), summary, svg, png}, [&] {
        // The runs file comes last, from the job: it says the batch is there.
        b.Job->Export(runs, FormatSettings(settings),
                      {BatchJob::TextOutput(summary, FormatSummaryJson(b.Tally.Summary(), settings)),
                       PictureOutput(svg, BatchPictureSize, draw), PictureOutput(png, BatchPictureSize, draw)});
    });
    if (saved)
        RememberFolder(path);
}

} // namespace ormic
