#include "ui/arena/arenaworker.h"
#include "ui/arena/failuretext.h"

#include "arena/runscsv.h"
#include "arena/settingsfile.h"
#include "arena/shards.h"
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
        const int strains = static_cast<int>(plan.Setup.Viruses.size());
        const auto start = Clock::now();
        BatchEnd end;
        end.Tally = BatchTally(strains);
        end.Bands = BandsTally(strains);
        std::vector<RunResult> fresh;
        std::int64_t delivered = 0;
        const auto snapshot = [&] {
            BatchSnapshot s;
            s.Done = delivered;
            s.Seconds = SecondsSince(start);
            s.Summary = end.Tally.Summary();
            s.Runs = std::exchange(fresh, {});
            return s;
        };
        try {
            const BatchIdentity identity{FormatSettings(SettingsOf(plan, runs)), RunsHeader(strains), true};
            auto job = std::make_shared<BatchJob>(identity, runsFile, std::vector<std::filesystem::path>{}, false, stop);
            job->ReadRows([](std::string_view) { return false; });
            ormic::PlayBatch(
                plan, RunSequence{0, 1, runs}, {.Threads = Threads(), .Stop = job->Token(), .Traces = true},
                [&](const RunResult &r, const PopulationTrace *trace) {
                    // Kept first: a run that cannot be kept is not counted.
                    job->Append(FormatRunLine(r));
                    end.Tally.Add(r);
                    if (trace)
                        end.Bands.Add(*trace);
                    if (r.Run < listed)
                        fresh.push_back(r);
                    ++delivered;
                },
                [&](std::int64_t) { emit BatchProgress(snapshot()); });
            job->Sync();  // a write that failed, also the one that stopped the batch
            end.Complete = delivered == runs;
            end.Job = std::move(job);
        } catch (const FileError &) {
            // The files library's reasons are the arena program's, in English.
            end.Error = QStringLiteral("Не удалось записать прогоны во временную папку: на диске нет места или "
                                       "нет доступа. Серия остановлена.");
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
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
        std::vector<SweepRow> fresh;
        SweepEnd end;
        try {
            const BatchOptions options{.Threads = Threads(), .Stop = stop};
            SweepCallbacks callbacks;
            if (plan.Race) {
                // The standing is told as it changes, so a stopped race
                // keeps every step it finished.
                RaceStanding race(plan);
                callbacks.Progress = [&](const SweepProgress &progress) {
                    emit SweepProgressed({progress, SecondsSince(start), race.Rows()});
                };
                end.Result = PlayRace(race, options, callbacks);
                end.Rows = race.Rows();
            } else {
                callbacks.Row = [&](std::size_t, const SweepRow &row) { fresh.push_back(row); };
                callbacks.Progress = [&](const SweepProgress &progress) {
                    emit SweepProgressed({progress, SecondsSince(start), std::exchange(fresh, {})});
                };
                end.Result = PlaySweep(plan, options, callbacks);
                end.Rows = end.Result.Rows;
            }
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
        // With racing the pairs finish out of order; the end gives them in it.
        std::vector<std::optional<PairRow>> finished(ShardPairs(plan).size());
        std::vector<PairRow> fresh;
        TournamentEnd end;
        try {
            const TournamentCallbacks callbacks{
                .Row =
                    [&](std::size_t k, const PairRow &row) {
                        finished[k] = row;
                        fresh.push_back(row);
                    },
                .Progress =
                    [&](const TournamentProgress &progress) {
                        end.Played = progress.Played;
                        emit TournamentProgressed({progress, SecondsSince(start), std::exchange(fresh, {})});
                    }};
            end.Complete = PlayTournament(plan, {.Threads = Threads(), .Stop = stop}, callbacks).Complete;
        } catch (const std::exception &e) {
            end.Error = ArenaFailureText(e);
        }
        for (const std::optional<PairRow> &row : finished)
            if (row)
                end.Rows.push_back(*row);
        try {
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
