#include "ui/arena/arenaworker.h"
#include "ui/arena/failuretext.h"

#include "arena/batchdriver.h"
#include "arena/runswork.h"
#include "arena/sweepwork.h"
#include "arena/tournamentwork.h"
#include "files/files.h"

#include <algorithm>
#include <chrono>
#include <exception>

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ormic {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Named, so that a look at the process's threads shows whether one is
// left; and a little less urgent than the window's thread, which wins a
// core the two contend for, so the window keeps its pace.
void NameThisThread()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "ormic-arena");
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
}

} // namespace

ArenaWorker::ArenaWorker(QObject *parent) : QObject(parent)
{
    // Each end is the thread's last word: joining costs no wait, and the
    // window's own handlers, queued after this one, find the worker idle.
    connect(this, &ArenaWorker::BatchEnded, this, &ArenaWorker::Join);
    connect(this, &ArenaWorker::SweepEnded, this, &ArenaWorker::Join);
    connect(this, &ArenaWorker::TournamentEnded, this, &ArenaWorker::Join);
}

ArenaWorker::~ArenaWorker()
{
    Stop();
    Join();
}

int ArenaWorker::Threads()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, cores - 1);
}

void ArenaWorker::Stop()
{
    thread_.request_stop();
}

void ArenaWorker::Join()
{
    if (thread_.joinable())
        thread_.join();
}

void ArenaWorker::StartBatch(BatchPlan plan, std::int64_t runs, std::filesystem::path runsFile, std::int64_t listed)
{
    if (Busy())
        return;
    thread_ = std::jthread([this, plan = std::move(plan), runs, runsFile = std::move(runsFile),
                            listed](std::stop_token stop) {
        NameThisThread();
        const auto start = Clock::now();
        BatchEnd end;
        RunsWork work(plan, SettingsOf(plan, runs), RunSequence{0, 1, runs}, true);
        std::vector<RunResult> fresh;
        const auto snapshot = [&] {
            BatchSnapshot s;
            s.Done = work.Delivered();
            s.Seconds = SecondsSince(start);
            s.Summary = work.Tally().Summary();
            s.Runs = std::exchange(fresh, {});
            return s;
        };
        work.OnRun = [&](const RunResult &r) {
            if (r.Run < listed)
                fresh.push_back(r);
        };
        work.OnProgress = [&](std::int64_t) { emit BatchProgress(snapshot()); };
        try {
            BatchDriver driver(work, {runsFile, {}, false}, stop);
            end.Complete = driver.Play(Threads());
            end.Job = driver.ReleaseJob();
        } catch (const FileError &) {
            // The files library's reasons are the arena program's, in English.
            end.Error = QStringLiteral("Не удалось записать прогоны во временную папку: на диске нет места или "
                                       "нет доступа. Серия остановлена.");
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        end.Tally = work.Tally();
        end.Bands = work.Bands();
        end.Last = snapshot();
        emit BatchEnded(end);
    });
}

void ArenaWorker::StartSweep(SweepPlan plan)
{
    if (Busy())
        return;
    thread_ = std::jthread([this, plan = std::move(plan)](std::stop_token stop) {
        NameThisThread();
        const auto start = Clock::now();
        SweepEnd end;
        try {
            SweepWork work(plan);
            std::vector<SweepRow> fresh;
            work.OnRow = [&](const SweepRow &row) { fresh.push_back(row); };
            // A race's standing is told as it changes, so a stopped race
            // keeps every step it finished.
            work.OnProgress = [&](const SweepProgress &progress) {
                emit SweepProgressed(
                    {progress, SecondsSince(start), work.Race() ? work.Race()->Rows() : std::exchange(fresh, {})});
            };
            BatchDriver driver(work, {}, stop);
            driver.Play(Threads());
            end.Result = work.Result();
            end.Rows = work.Race() ? work.Race()->Rows() : work.Rows();
            end.Played = end.Result.RunsPlayed;
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        end.Seconds = SecondsSince(start);
        emit SweepEnded(end);
    });
}

void ArenaWorker::StartTournament(TournamentPlan plan)
{
    if (Busy())
        return;
    thread_ = std::jthread([this, plan = std::move(plan)](std::stop_token stop) {
        NameThisThread();
        const auto start = Clock::now();
        TournamentEnd end;
        try {
            TournamentWork work(plan);
            std::vector<PairRow> fresh;
            work.OnRow = [&](const PairRow &row) { fresh.push_back(row); };
            work.OnProgress = [&](const TournamentProgress &progress) {
                end.Played = progress.Played;
                emit TournamentProgressed({progress, SecondsSince(start), std::exchange(fresh, {})});
            };
            BatchDriver driver(work, {}, stop);
            end.Complete = driver.Play(Threads());
            // With racing the pairs finish out of order; the end gives them in it.
            end.Rows = work.Finished();
            if (end.Complete)
                end.Standings = RateTournament(plan, end.Rows);
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        end.Seconds = SecondsSince(start);
        emit TournamentEnded(end);
    });
}

} // namespace ormic
