/*
 * Plays batches of arena runs on one or more threads and checks what reaches the caller: the order
 * of delivery, the number of jobs in flight, and how stops, errors, traces and summaries behave.
 * Most tests build a plan with PlanOf, hand PlayBatch a sink that records what it is given, and
 * compare the record once the call has returned. PlayJobs is driven directly where only the
 * scheduling matters, with jobs that play nothing.
 */
#include <QTest>

#include "shared/threadchecks.h"

#include "arena/batch.h"
#include "arena/tally.h"
#include "support/scenarios.h"

#include <atomic>
#include <stdexcept>

using namespace ormic;
using namespace ormic::testing;

namespace {

// The seed is fixed, so two plays of one plan can be compared result by result.
BatchPlan PlanOf(Scenario setup, std::int32_t turnLimit)
{
    BatchPlan plan;
    plan.Setup = std::move(setup);
    plan.File = "test.json";
    plan.Seed = 11;
    plan.TurnLimit = turnLimit;
    return plan;
}

} // namespace

// Qt Test runs each private slot as a test. The class has no fields, so a test can run alone or in
// any order.
class BatchTest : public QObject {
    Q_OBJECT

private slots:
    // Runs reach the sink in run order, one at a time, as PlayRun plays them alone.
    void runsArriveInOrderWhateverTheThreads()
    {
        const BatchPlan plan = PlanOf(ThreeWay(), 80);
        const RunSequence runs{3, 2, 15};
        // PlayRun gives the expected results without the batch code, so every thread count is held
        // to the same list.
        std::vector<RunResult> alone;
        for (std::int64_t k = 0; k < runs.Count; ++k)
            alone.push_back(PlayRun(plan, runs.At(k)));
        for (const int threads : {1, 2, 4}) {
            std::vector<RunResult> got;
            std::atomic<int> inside{0};
            bool overlapped = false;
            const std::int64_t done = PlayBatch(plan, runs, {.Threads = threads}, [&](const RunResult &r, const PopulationTrace *trace) {
                // fetch_add returns the count before this call, so anything but 0 means another
                // sink call is still inside. The flag stays set once raised. A trace counts as a
                // failure too, since this batch asks for none.
                overlapped = overlapped || inside.fetch_add(1) != 0 || trace != nullptr;
                got.push_back(r);
                inside.fetch_sub(1);
            });
            QCOMPARE(done, runs.Count);
            QVERIFY(!overlapped);
            QCOMPARE(got, alone);
        }
    }

    // However many runs, only a few per thread are ever in flight.
    void fewJobsInFlight()
    {
        for (const int threads : {1, 2, 3}) {
            std::atomic<std::int64_t> started{0};
            std::int64_t mostAhead = 0;
            ThreadChecks checks;
            PlayJobs(
                500, {.Threads = threads},
                [&](std::int64_t job, JobResult &r, std::stop_token) {
                    started.fetch_add(1);
                    // The job's number goes into its result, so the sink can tell when a result
                    // arrives under another job's number.
                    r.Run.Run = job;
                    return true;
                },
                [&](std::int64_t job, const JobResult &r) {
                    checks.Expect(r.Run.Run == job, QStringLiteral("job %1 delivered as %2").arg(job).arg(r.Run.Run));
                    // Counts the jobs started but not yet delivered, this one included: if job 10
                    // arrives when 16 have started, the lead is 6, within the 8 allowed for two
                    // threads.
                    mostAhead = std::max(mostAhead, started.load() - job);
                });
            QVERIFY2(checks.Failures().isEmpty(), qPrintable(checks.Failures()));
            QVERIFY2(mostAhead <= 4 * threads, qPrintable(QString::number(mostAhead)));
        }
    }

    // A stop ends the batch at once: no run starts after it, and what was
    // delivered is the batch's first runs, in order.
    void aStopKeepsTheFirstRuns()
    {
        const BatchPlan plan = PlanOf(Duel(), 400);
        for (const int threads : {1, 2}) {
            std::stop_source stop;
            std::vector<std::int64_t> got;
            const std::int64_t done = PlayBatch(plan, {0, 1, 1000}, {.Threads = threads, .Stop = stop.get_token()},
                                                [&](const RunResult &r, const PopulationTrace *) {
                                                    got.push_back(r.Run);
                                                    if (got.size() == 5)
                                                        stop.request_stop();
                                                });
            QCOMPARE(done, static_cast<std::int64_t>(got.size()));
            // Runs already under way may still be delivered after the fifth, so the count is a
            // range: 5 to 8 with one thread, 5 to 12 with two.
            QVERIFY(done >= 5 && done < 5 + 4 * threads);
            for (std::size_t k = 0; k < got.size(); ++k)
                QCOMPARE(got[k], static_cast<std::int64_t>(k));
        }
        std::stop_source early;
        early.request_stop();
        // The stop comes before the call, so no run is due and the sink can be left empty.
        QCOMPARE(PlayBatch(plan, {0, 1, 10}, {.Threads = 2, .Stop = early.get_token()}, {}), std::int64_t{0});
    }

    // A run in flight is dropped at the stop, not played to its end.
    void aStopDropsTheRunsInFlight()
    {
        std::stop_source stop;
        stop.request_stop();
        RunResult r;
        QVERIFY(!PlayRunUnlessStopped(PlanOf(Duel(), 1'000'000), 0, r, {}, stop.get_token()));
    }

    // The sink's failure ends the batch with the runs before it delivered.
    void aFailingSinkEndsTheBatch()
    {
        std::vector<std::int64_t> got;
        try {
            PlayBatch(PlanOf(Duel(), 30), {0, 1, 50}, {.Threads = 2}, [&](const RunResult &r, const PopulationTrace *) {
                // Run 3 throws before it is recorded, so only 0, 1 and 2 may be in the list. The
                // exception has to come out of PlayBatch with its type and message intact.
                if (r.Run == 3)
                    throw std::runtime_error("disk full");
                got.push_back(r.Run);
            });
            QFAIL("no error");
        } catch (const std::runtime_error &e) {
            QCOMPARE(std::string(e.what()), std::string("disk full"));
        }
        QCOMPARE(got, (std::vector<std::int64_t>{0, 1, 2}));
    }

    // The setup error must reach the caller as a ScenarioError, and the sink must not be called
    // even once.
    void aRunThatCannotBeSetUpEndsTheBatch()
    {
        Scenario crowded = Duel();
        crowded.Cells.push_back(ScenarioRandom{0, CellCount});
        std::int64_t delivered = 0;
        QVERIFY_THROWS_EXCEPTION(ScenarioError,
                                 PlayBatch(PlanOf(crowded, 30), {0, 1, 5}, {.Threads = 2},
                                           [&](const RunResult &, const PopulationTrace *) { ++delivered; }));
        QCOMPARE(delivered, std::int64_t{0});
    }

    // Traces come with their runs when asked for, each its own run's.
    void tracesComeWithTheirRuns()
    {
        const BatchPlan plan = PlanOf(ThreeWay(), 50);
        // Failures are gathered here and verified after the batch, because a QVERIFY inside the
        // sink would return from the lambda only.
        ThreadChecks checks;
        PlayBatch(plan, {0, 1, 6}, {.Threads = 2, .Traces = true}, [&](const RunResult &r, const PopulationTrace *trace) {
            checks.Expect(trace != nullptr, QStringLiteral("run %1 without its trace").arg(r.Run));
            // Expect records a failure without leaving the sink, so a null trace has to be turned
            // away before it is read.
            if (!trace)
                return;
            checks.Expect(trace->LastTurn() == r.Turn, QStringLiteral("run %1 traced to another turn").arg(r.Run));
            for (int s = 0; s < 3; ++s)
                checks.Expect(trace->CountAt(r.Turn, s) == r.Counts[static_cast<std::size_t>(s)],
                              QStringLiteral("run %1, strain %2: the trace's count differs").arg(r.Run).arg(s + 1));
        });
        QVERIFY2(checks.Failures().isEmpty(), qPrintable(checks.Failures()));
    }

    // The summary of counts, in any order of the runs, is that of the runs.
    void tallyIsExactInAnyOrder()
    {
        const BatchPlan plan = PlanOf(Duel(), 600);
        std::vector<RunResult> runs = PlayRuns(plan, {0, 1, 24}, 2);
        const BatchSummary summary = Summarize(runs, 2);
        std::reverse(runs.begin(), runs.end());
        QCOMPARE(Summarize(runs, 2), summary);
        std::int64_t wins = 0;
        for (const StrainSummary &s : summary.Strains)
            wins += s.Wins;
        // Every run must be counted exactly once, as a win, an extinction or a limit: 20 wins, 1
        // extinction and 3 limits would make 24.
        QCOMPARE(wins + summary.Extinct + summary.Limit, std::int64_t{24});
    }
};

// This main needs no display. The moc file is included because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_GUILESS_MAIN(BatchTest)
#include "test_batch.moc"
