/*
 * Tests how population counts are sampled during a run and combined into bands over many runs.
 * PopulationTrace records one run's censuses at a stride that grows with its length; BandsOf turns
 * a set of traces into a mean, P10 and P90 per strain and turn, and BandsTally does so for traces
 * added one by one. Most cases use made-up traces whose counts can be worked out by hand, and the
 * last one plays a real batch on one and on two threads.
 */
#include <QTest>

#include "arena/bands.h"
#include "arena/batch.h"
#include "support/scenarios.h"

using namespace ormic;
using namespace ormic::testing;

namespace {

// Strain s's cells at `turn` in the made-up runs below.
std::int32_t Made(std::int32_t turn, int strain)
{
    // 7 and 2501 share no factor, so a strain's count repeats only after 2501 turns and a sample
    // taken from a nearby turn shows up as a wrong value.
    return (turn * 7 + strain * 13) % 2501;
}

// A run of `turns` censuses (turns 0 ... turns - 1) of two strains.
PopulationTrace MadeRun(std::int32_t turns)
{
    PopulationTrace trace(2);
    // No turn is played on this model, so the seed has no effect; it only carries Turn and the
    // counts to Record.
    Model model{RandomSource(1)};
    model.Viruses.resize(2);
    for (std::int32_t t = 0; t < turns; ++t) {
        model.Turn = t + 1;  // as a turn leaves it
        for (int s = 0; s < 2; ++s)
            model.Viruses[static_cast<std::size_t>(s)].Count = Made(t, s);
        trace.Record(model);
    }
    return trace;
}

// A run of one strain with the given count at turns 0, 1, ...
PopulationTrace Counted(std::initializer_list<std::int32_t> counts)
{
    PopulationTrace trace(1);
    Model model{RandomSource(1)};
    model.Viruses.resize(1);
    for (const std::int32_t c : counts) {
        model.Viruses[0].Count = c;
        // Raised before Record for the same reason as in MadeRun: the census belongs to the turn
        // before the model's Turn.
        ++model.Turn;
        trace.Record(model);
    }
    return trace;
}

} // namespace

class BandsTest : public QObject {
    Q_OBJECT

private slots:
    void traceKeepsABoundedSample_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("stride");
        // The stride is the smallest power of two that keeps the samples within 256: 600 censuses
        // give 300 samples at stride 2, still too many, and 150 at stride 4.
        QTest::newRow("one census") << 1 << 1;
        QTest::newRow("as many as the samples") << 256 << 1;
        QTest::newRow("one more") << 257 << 2;
        QTest::newRow("six hundred") << 600 << 4;
        QTest::newRow("five thousand") << 5000 << 32;
        QTest::newRow("a hundred thousand") << 100000 << 512;
    }

    void traceKeepsABoundedSample()
    {
        QFETCH(int, turns);
        QFETCH(int, stride);
        const PopulationTrace trace = MadeRun(turns);
        QCOMPARE(trace.Stride(), stride);
        // The last turn is exact even off the stride, as with 600 censuses, where turn 599 is no
        // multiple of 4.
        QCOMPARE(trace.LastTurn(), turns - 1);
        QVERIFY((turns - 1) / stride + 1 <= PopulationTrace::MaxSamples);
        for (std::int32_t t = 0; t < turns; t += stride)
            for (int s = 0; s < 2; ++s)
                QCOMPARE(trace.CountAt(t, s), Made(t, s));
        // After its end a run stays as it ended.
        QCOMPARE(trace.CountAt(turns + 1000, 1), Made(turns - 1, 1));
    }

    void bandsOfRunsThatEndApart()
    {
        // Worked by hand: at turn 2 the counts are 30, 5 (the second run
        // ended at turn 1 with 5) and 3; at turn 5, 40, 5 and 6.
        const std::vector<PopulationTrace> traces{Counted({10, 20, 30, 40}), Counted({0, 5}),
                                                  Counted({1, 2, 3, 4, 5, 6}), PopulationTrace(1)};
        // The trace without a census adds nothing, so the means divide by 3, not 4.
        const PopulationBands bands = BandsOf(traces, 1);
        QCOMPARE(bands.Turns, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(bands.Strains.size(), std::size_t{1});
        const PopulationBands::Band &band = bands.Strains[0];
        QCOMPARE(band.Mean[2], 38.0 / 3);
        // Percentiles interpolate between sorted counts. For 3, 5, 30 the 10% point lies at
        // position 0.1 * 2 = 0.2, giving 3 + 0.2 * 2 = 3.4; the 90% point at 1.8 gives 5 + 0.8 *
        // 25 = 25.
        QCOMPARE(band.P10[2], 3.4);
        QCOMPARE(band.P90[2], 25.0);
        QCOMPARE(band.Mean[5], 17.0);
        QCOMPARE(band.P10[5], 5.2);
        QCOMPARE(band.P90[5], 33.2);

        // The order of the traces must not matter. Whole vectors are compared with ==, without the
        // tolerance QCOMPARE gives single doubles.
        const std::vector<PopulationTrace> shuffled{traces[2], traces[3], traces[0], traces[1]};
        const PopulationBands again = BandsOf(shuffled, 1);
        QCOMPARE(again.Turns, bands.Turns);
        QCOMPARE(again.Strains[0].Mean, band.Mean);
        QCOMPARE(again.Strains[0].P10, band.P10);
        QCOMPARE(again.Strains[0].P90, band.P90);
    }

    void bandsFollowTheLongestRunsSpacing()
    {
        // The short run has stride 1 and the long one stride 4, which the bands take over. Turn
        // 999 is no multiple of 4, so it is added as an extra point, hence the + 1 in the size
        // limit.
        const std::vector<PopulationTrace> traces{MadeRun(40), MadeRun(1000)};
        const PopulationBands bands = BandsOf(traces, 2);
        QCOMPARE(bands.Turns.front(), 0);
        QCOMPARE(bands.Turns[1], 4);
        QCOMPARE(bands.Turns.back(), 999);
        QVERIFY(static_cast<int>(bands.Turns.size()) <= PopulationTrace::MaxSamples + 1);
        // The short run still counts with its last census: (286 + 2004) / 2 = 1145.
        QCOMPARE(bands.Strains[1].Mean.back(), (Made(39, 1) + Made(999, 1)) / 2.0);
    }

    void noCensusNoBands()
    {
        const std::vector<PopulationTrace> traces{PopulationTrace(2)};
        QVERIFY(BandsOf(traces, 2).Turns.empty());
    }

    void bandsOfABatchEndWhereItsRunsEnd()
    {
        BatchPlan plan;
        plan.Setup = ThreeWay();
        plan.Seed = 5;
        plan.TurnLimit = 60;
        const RunSequence runs{0, 1, 8};
        PopulationBands byThreads[2];
        for (int threads : {1, 2}) {
            std::vector<RunResult> results;
            BandsTally tally(3);
            // Traces must be on, since the callback dereferences its trace. It also fills results
            // and tally without a lock, so it relies on PlayBatch making one call at a time.
            PlayBatch(plan, runs, {.Threads = threads, .Traces = true},
                      [&](const RunResult &r, const PopulationTrace *trace) {
                          results.push_back(r);
                          tally.Add(*trace);
                      });
            const PopulationBands bands = tally.Bands();
            // The last point of each mean must equal the average of the runs' final counts,
            // including runs that ended before the longest one.
            for (int s = 0; s < 3; ++s) {
                double sum = 0;
                for (const RunResult &r : results)
                    sum += r.Counts[static_cast<std::size_t>(s)];
                QCOMPARE(bands.Strains[static_cast<std::size_t>(s)].Mean.back(), sum / static_cast<double>(runs.Count));
            }
            byThreads[threads - 1] = bands;
        }
        // The thread count may change the timing of the runs but not the bands, down to exact
        // equality.
        QCOMPARE(byThreads[0].Turns, byThreads[1].Turns);
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(byThreads[0].Strains[s].Mean, byThreads[1].Strains[s].Mean);
            QCOMPARE(byThreads[0].Strains[s].P90, byThreads[1].Strains[s].P90);
        }
    }
};

QTEST_APPLESS_MAIN(BandsTest)
#include "test_bands.moc"
