// A sweep in the window: every split of one strain played on the job
// thread, its map filling in its own window as the splits finish.
#include "ui/arena/sweepsession.h"

#include "ui/arena/arenapage.h"
#include "ui/arena/arenasave.h"
#include "ui/arena/arenatexts.h"
#include "ui/arena/askedplan.h"
#include "ui/arena/failuretext.h"
#include "ui/arena/jobthread.h"
#include "ui/arena/sweepwindow.h"

#include "arena/batchdriver.h"
#include "arena/error.h"
#include "arena/sweepcsv.h"
#include "arena/sweepwork.h"
#include "plots/arenapictures.h"
#include "plots/sweepplot.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"
#include "ui/controls/placement.h"

#include <utility>
#include <vector>

namespace ormic {

// Where a sweep stands.
struct SweepSession::Snapshot {
    SweepProgress Progress;
    double Seconds = 0;
    // Without racing the splits finished since the last snapshot; with
    // racing where every split stands in the race.
    std::vector<SweepRow> Rows;
};

struct SweepSession::End {
    SweepResult Result;
    // What the sweep has to show: its rows when complete, the splits
    // finished when a plain sweep stopped, where the race stood when a race
    // stopped.
    std::vector<SweepRow> Rows;
    std::int64_t Played = 0;
    double Seconds = 0;
    QString Error;
};

SweepSession::SweepSession(const ArenaPlace &place, QObject *parent) : ArenaSession(place, parent)
{
    fmSweep = new SweepWindow(place.Window);
    connect(fmSweep, &SweepWindow::SplitChosen, this, [this](const Split &split) {
        if (plan_)
            emit SplitChosen(plan_->Strain, split);
    });
    connect(fmSweep, &SweepWindow::ExportRequested, this, &SweepSession::Export);
    connect(fmSweep, &SweepWindow::StopRequested, place.Thread, &JobThread::Stop);
}

void SweepSession::Play(const Scenario &setup, int strain, const std::string &name)
{
    if (strain < 0 || strain >= static_cast<int>(setup.Viruses.size())) {
        ReportError(tr("В списке нет ни одного вируса: перебирать нечего."));
        return;
    }
    std::optional<SweepPlan> asked = AskedPlan<SweepPlan>(*place_.Page, setup, name);
    if (!asked || !Playable(setup))
        return;
    SweepPlan &plan = *asked;
    plan.Strain = strain;
    try {
        CheckSweepPlan(plan);
    } catch (const ArenaError &e) {
        ReportError(ArenaFailureText(e));
        return;
    }
    plan_ = plan;
    ArenaPage &page = *place_.Page;
    fmSweep->Start(SweepSettingsOf(plan), ShardSplits(plan), plan.Race);
    fmSweep->ShowProgress(0, SweepBudget(plan), 0);
    page.ShowCount(0, SweepBudget(plan));
    ShowWindow();
    page.SetLastMap(ArenaPage::LastMap::Sweep);
    page.ShowState(tr("Идёт перебор Virus #%1; его карту показывает «Карта...»").arg(plan.Strain + 1));
    fmSweep->SetPlaying(true);

    JobThread *thread = place_.Thread;
    thread->Start([this, thread, plan](std::stop_token stop) -> JobThread::Show {
        const Stopwatch clock;
        End end;
        try {
            SweepWork work(plan);
            std::vector<SweepRow> fresh;
            work.OnRow = [&](const SweepRow &row) { fresh.push_back(row); };
            // A race's standing is told as it changes, so a stopped race
            // keeps every step it finished.
            work.OnProgress = [&](const SweepProgress &progress) {
                Snapshot s{progress, clock.Seconds(),
                           work.Race() ? work.Race()->Rows() : std::exchange(fresh, {})};
                thread->Post([this, s = std::move(s)] { Progress(s); });
            };
            BatchDriver driver(work, {}, stop);
            driver.Play(JobThread::Threads());
            end.Result = work.Result();
            end.Rows = work.Race() ? work.Race()->Rows() : work.Rows();
            end.Played = end.Result.RunsPlayed;
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        end.Seconds = clock.Seconds();
        return [this, end = std::move(end)] { Ended(end); };
    });
}

void SweepSession::Progress(const Snapshot &snapshot)
{
    fmSweep->SetRows(snapshot.Rows);
    const SweepProgress &p = snapshot.Progress;
    fmSweep->ShowProgress(p.Played, p.Budget, snapshot.Seconds);
    place_.Page->ShowCount(p.Played, p.Budget);
    fmSweep->ShowState(tr("Вариантов в игре %1 из %2")
                           .arg(CountText(static_cast<std::int64_t>(p.Racing)), CountText(static_cast<std::int64_t>(p.Splits))));
}

void SweepSession::Ended(const End &end)
{
    fmSweep->SetRows(end.Rows);
    fmSweep->SetPlaying(false);
    // The rows are all in only now: whether they can be saved is told again.
    SetArenaPlaying(false);
    // The bar and the line tell the one count the sweep kept.
    const std::int64_t played = end.Result.Complete && end.Error.isEmpty() ? end.Result.RunsPlayed : end.Played;
    const std::int64_t budget = plan_ ? SweepBudget(*plan_) : played;
    fmSweep->ShowProgress(played, budget, end.Seconds);
    place_.Page->ShowCount(played, budget);
    fmSweep->Finished();
    QString text;
    if (!end.Error.isEmpty())
        text = tr("Перебор прерван");
    else if (end.Result.Complete)
        text = tr("Готово: %1 за %2").arg(RunsText(played), DurationText(end.Seconds));
    else
        text = tr("Остановлено: сыграно %1, вариантов %2")
                   .arg(RunsText(played), CountText(static_cast<std::int64_t>(fmSweep->PlayedRows().size())));
    fmSweep->ShowState(text + tr(". Щелчок или Enter на сыгранной клетке даёт вирусу её параметры."));
    place_.Page->ShowState(tr("Перебор: ") + text.front().toLower() + text.mid(1));
    if (!end.Error.isEmpty())
        ReportError(tr("Перебор прерван.\n%1").arg(end.Error));
}

void SweepSession::SetArenaPlaying(bool playing)
{
    fmSweep->SetSaveable(!playing && plan_ && !fmSweep->PlayedRows().empty());
}

void SweepSession::Forget()
{
    plan_.reset();
    fmSweep->close();
}

void SweepSession::ShowWindow()
{
    ShowBeside(fmSweep, place_.Window);
}

void SweepSession::CloseWindows()
{
    fmSweep->close();
}

void SweepSession::Export()
{
    // Nothing is saved while a sweep plays: its rows are not all in.
    if (!plan_ || place_.Thread->Busy())
        return;
    const std::vector<SweepRow> rows = fmSweep->PlayedRows();
    if (rows.empty())
        return;
    const QString path = AskSaveArenaPath(place_.Window, tr("Сохранить перебор"), QStringLiteral("sweep.csv"));
    if (path.isEmpty())
        return;
    const SweepSettings settings = fmSweep->Settings();
    const std::filesystem::path csv = FilePathOf(path);
    std::filesystem::path json = csv;
    json += ".json";
    const std::filesystem::path svg = Beside(csv, ".svg");
    const std::filesystem::path png = Beside(csv, ".png");
    const SweepPicture picture = SweepPictureOf(settings, rows);
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawSweep(painter, size, picture); };
    const bool saved = SaveArenaFiles({csv, json, svg, png}, [&] {
        // The rows are all here; the job gives the files their locks, the set
        // and the recovery of a set a killed save left half in place.
        BatchJob job(BatchJob::WriteOnly{}, FormatSweepSettings(settings), csv, {json, svg, png});
        job.Finish({PictureOutput(svg, SweepPictureSize, draw), PictureOutput(png, SweepPictureSize, draw)},
                   FormatSweepCsv(rows));
    });
    if (saved)
        RememberFolder(path);
}

} // namespace ormic
