// A tournament in the window: its pairs played on the job thread, its map
// and table filling in its own window, its ratings once every pair is in.
#include "ui/arena/tournamentsession.h"

#include "ui/arena/arenapage.h"
#include "ui/arena/arenasave.h"
#include "ui/arena/arenatexts.h"
#include "ui/arena/askedplan.h"
#include "ui/arena/failuretext.h"
#include "ui/arena/jobthread.h"
#include "ui/arena/tournamentwindow.h"

#include "arena/batchdriver.h"
#include "arena/error.h"
#include "arena/settingsfile.h"
#include "arena/standings.h"
#include "arena/tournamentcsv.h"
#include "arena/tournamentwork.h"
#include "plots/arenapictures.h"
#include "plots/tournamentplot.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"
#include "ui/controls/placement.h"

#include <utility>
#include <vector>

namespace ormic {

namespace {

// Builds the whole list of pairs for the step just to count it, so the total shown comes from the
// same function that lists them. Signed 64 bits because the counts it is shown beside have that
// type.
std::int64_t PairCount(const TournamentPlan &plan)
{
    return static_cast<std::int64_t>(TournamentPairs(plan.Step).size());
}

} // namespace

// Where a tournament stands.
struct TournamentSession::Snapshot {
    TournamentProgress Progress;
    double Seconds = 0;
    std::vector<PairRow> Rows;  // the pairs finished since the last snapshot
};

// A tournament that is over: played whole, stopped, or failed.
struct TournamentSession::End {
    // What the driver returned; stays false when the play ended by an exception.
    bool Complete = false;
    std::vector<PairRow> Rows;  // every pair finished, in pair order
    // Its ratings, when every pair is in and they could be made.
    std::optional<TournamentStandings> Standings;
    // Runs played as of the last progress report, kept outside the work so that an end by
    // exception still has it.
    std::int64_t Played = 0;
    double Seconds = 0;
    // Empty unless something was thrown; Ended looks at it before Complete.
    QString Error;
};

TournamentSession::TournamentSession(const ArenaPlace &place, QObject *parent) : ArenaSession(place, parent)
{
    // The window's parent is the place's window, not this session, so Qt deletes it with that
    // window.
    fmTournament = new TournamentWindow(place.Window);
    connect(fmTournament, &TournamentWindow::ExportRequested, this, &TournamentSession::Export);
    // The stop goes straight to the job thread; the session hears of it only when the job returns
    // and Ended runs.
    connect(fmTournament, &TournamentWindow::StopRequested, place.Thread, &JobThread::Stop);
    connect(fmTournament, &TournamentWindow::SplitChosen, this, &TournamentSession::SplitChosen);
}

// Each check returns before plan_ or the window is touched, so a refused start leaves the earlier
// tournament on show. Only after the last check does the new one take its place.
void TournamentSession::Play(const Scenario &setup, const std::string &name)
{
    if (setup.Viruses.size() != 2) {
        ReportError(tr("Турнир играют ровно два вируса: разбиения очков занимают места Virus #1 и "
                       "Virus #2, меняясь ими от прогона к прогону. Сейчас вирусов в списке: %1.")
                        .arg(CountText(static_cast<std::int64_t>(setup.Viruses.size()))));
        return;
    }
    std::optional<TournamentPlan> asked = AskedPlan<TournamentPlan>(*place_.Page, setup, name);
    if (!asked)
        return;
    const TournamentPlan &plan = *asked;
    // Each split of a pair takes each place for half the runs: 6 runs give 3 and 3, while 7 would
    // give 4 and 3.
    if (plan.Runs % 2 != 0) {
        ReportError(tr("Прогонов на вариант: в турнире нужно чётное число — каждое разбиение пары "
                       "играет поровну за Virus #1 и за Virus #2."));
        return;
    }
    if (!Playable(setup))
        return;
    try {
        CheckTournamentPlan(plan);
    } catch (const ArenaError &e) {
        ReportError(ArenaFailureText(e));
        return;
    }
    // Kept for Ended, which needs the budget and the pair count; the job works from a copy of its
    // own.
    plan_ = plan;
    ArenaPage &page = *place_.Page;
    // Start comes before ShowProgress, since the time left is worked out from the settings and the
    // pace that Start sets.
    fmTournament->Start(TournamentSettingsOf(plan));
    fmTournament->ShowProgress(0, TournamentBudget(plan), 0);
    fmTournament->ShowState(tr("Сыграно пар: 0 из %1").arg(CountText(PairCount(plan))));
    page.ShowCount(0, TournamentBudget(plan));
    ShowWindow();
    page.SetLastMap(ArenaPage::LastMap::Tournament);
    page.ShowState(tr("Идёт турнир разбиений; его карту показывает «Карта...»"));
    fmTournament->SetPlaying(true);

    JobThread *thread = place_.Thread;
    // The plan is captured by value: here it is a reference into a local that is gone once Play
    // returns, and plan_ may be reset by Forget while the job still runs.
    thread->Start([this, thread, plan](std::stop_token stop) -> JobThread::Show {
        const Stopwatch clock;
        End end;
        try {
            TournamentWork work(plan);
            // Rows gathered between two progress reports. If three pairs finish between them, one
            // snapshot carries all three and std::exchange leaves an empty list for the next. Rows
            // that finish after the last report reach the window only through the end's full list.
            std::vector<PairRow> fresh;
            work.OnRow = [&](const PairRow &row) { fresh.push_back(row); };
            work.OnProgress = [&](const TournamentProgress &progress) {
                end.Played = progress.Played;
                Snapshot s{progress, clock.Seconds(), std::exchange(fresh, {})};
                // The snapshot is moved into the posted call, so it shares no data with the lists
                // the job goes on filling.
                thread->Post([this, s = std::move(s)] { Progress(s); });
            };
            BatchDriver driver(work, {}, stop);
            end.Complete = driver.Play(JobThread::Threads());
            // With racing the pairs finish out of order; the end gives them in it.
            end.Rows = work.Finished();
            // Rating happens inside the try and after the rows are stored: if it throws, the end
            // still has every pair, but with an error and no standings.
            if (end.Complete)
                end.Standings = RateTournament(plan, end.Rows);
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        // Taken after the rating, so the time shown includes it.
        end.Seconds = clock.Seconds();
        return [this, end = std::move(end)] { Ended(end); };
    });
}

// A snapshot's rows are an addition, not a total, and the window appends them. Each snapshot must
// therefore be delivered once, and before Ended puts the full list in place.
void TournamentSession::Progress(const Snapshot &snapshot)
{
    fmTournament->AddRows(snapshot.Rows);
    const TournamentProgress &p = snapshot.Progress;
    fmTournament->ShowProgress(p.Played, p.Budget, snapshot.Seconds);
    place_.Page->ShowCount(p.Played, p.Budget);
    fmTournament->ShowState(tr("Сыграно пар: %1 из %2")
                                .arg(CountText(static_cast<std::int64_t>(p.Done)), CountText(static_cast<std::int64_t>(p.Pairs))));
}

// Handles all three ends, whole, stopped and failed, through the same steps; only the text and the
// error message differ.
void TournamentSession::Ended(const End &end)
{
    fmTournament->Finish(end.Rows, end.Standings);
    fmTournament->SetPlaying(false);
    // Its standings are in only now: whether they can be saved is told again.
    SetArenaPlaying(false);
    // Forget may have dropped the plan before the end arrives. The runs played then serve as their
    // own budget, so 400 runs read as 400 of 400.
    const std::int64_t budget = plan_ ? TournamentBudget(*plan_) : end.Played;
    // Comes after Finish, which clears the time label that this fills again.
    fmTournament->ShowProgress(end.Played, budget, end.Seconds);
    place_.Page->ShowCount(end.Played, budget);
    const std::int64_t pairs = plan_ ? PairCount(*plan_) : 0;
    const auto done = static_cast<std::int64_t>(end.Rows.size());
    QString text;
    if (!end.Error.isEmpty())
        text = tr("Турнир прерван: сыграно пар %1 из %2").arg(CountText(done), CountText(pairs));
    else if (end.Complete)
        text = tr("Турнир сыгран: %1, %2 за %3").arg(PairsText(done), RunsText(end.Played), DurationText(end.Seconds));
    else
        text = tr("Турнир остановлен: сыграно пар %1 из %2, %3").arg(CountText(done), CountText(pairs), RunsText(end.Played));
    // The hint about clicking belongs to the window alone; the page gets the bare result.
    fmTournament->ShowState(text + tr(". Щелчок по разбиению в таблице или на карте даёт его выбранному вирусу."));
    place_.Page->ShowState(text);
    if (!end.Error.isEmpty())
        ReportError(tr("Турнир прерван.\n%1").arg(end.Error));
}

void TournamentSession::SetArenaPlaying(bool playing)
{
    // Only saving depends on this; the stop button follows the window's SetPlaying instead.
    fmTournament->SetSaveable(!playing);
}

void TournamentSession::Forget()
{
    // Closing the window does not empty it: its rows and standings stay until the next Start.
    plan_.reset();
    fmTournament->close();
}

void TournamentSession::ShowWindow()
{
    ShowBeside(fmTournament, place_.Window);
}

void TournamentSession::CloseWindows()
{
    fmTournament->close();
}

void TournamentSession::Export()
{
    // Only a tournament played whole is rated, and only its files are whole.
    const std::optional<TournamentStandings> &standings = fmTournament->Standings();
    // Asked again here, whatever the button's state: without standings there is nothing to write,
    // and a busy thread means a job is still running.
    if (!standings || place_.Thread->Busy())
        return;
    const QString path = AskSaveArenaPath(place_.Window, tr("Сохранить турнир"), QStringLiteral("pairs.csv"));
    if (path.isEmpty())
        return;
    const TournamentSettings &settings = fmTournament->Settings();
    const std::string pairsSettings = FormatTournamentSettings(settings);
    const std::filesystem::path pairs = FilePathOf(path);
    const std::filesystem::path ratings = Beside(pairs, ".ratings.csv");
    const std::filesystem::path svg = Beside(pairs, ".svg");
    const std::filesystem::path png = Beside(pairs, ".png");
    const TournamentPicture picture = TournamentPictureOf(settings, *standings);
    // Holds the picture by reference, so it must not be used after this method returns.
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawTournament(painter, size, picture); };
    // These six paths are named twice, here and in the job below (the pairs' file on its own, then
    // the other five). A file added to the save has to go into both lists and into Finish.
    const bool saved = SaveArenaFiles({pairs, SettingsPathOf(pairs), ratings, SettingsPathOf(ratings), svg, png}, [&] {
        // As the sweep's: the job gives the files their locks and the set.
        BatchJob job(BatchJob::WriteOnly{}, pairsSettings, pairs,
                     {SettingsPathOf(pairs), ratings, SettingsPathOf(ratings), svg, png});
        job.Finish({BatchJob::TextOutput(ratings, FormatRatingsCsv(*standings)),
                    BatchJob::TextOutput(SettingsPathOf(ratings), FormatRatingsSettings(*standings, pairsSettings)),
                    PictureOutput(svg, TournamentPictureSize, draw), PictureOutput(png, TournamentPictureSize, draw)},
                   FormatPairsCsv(fmTournament->Rows()));
    });
    // A failed save leaves the remembered folder as it was.
    if (saved)
        RememberFolder(path);
}

} // namespace ormic
