/*
 * Checks the tallies that keep counts of values in place of the values themselves. TurnCounts and
 * CellCounts must give the quantiles and means that the plain list gives. BandsTally gathers
 * population traces one by one, and must end with the bands BandsOf finds from all traces at once,
 * even when it is saved and loaded halfway.
 */
#include <QTest>

#include "arena/bands.h"
#include "arena/error.h"
#include "arena/tally.h"

#include <random>

using namespace ormic;

namespace {

// A run of one strain whose count at turn t is counts[t].
PopulationTrace Trace(const std::vector<std::int32_t> &counts)
{
    PopulationTrace trace(1);
    // No turn is played with this model. Its turn and count are set by hand, so the seed has no
    // effect on the trace.
    Model model{RandomSource(1)};
    model.Viruses.resize(1);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        model.Turn = static_cast<std::int32_t>(t) + 1;  // as a turn leaves it
        model.Viruses[0].Count = counts[t];
        trace.Record(model);
    }
    return trace;
}

} // namespace

class TallyTest : public QObject {
    Q_OBJECT

private slots:
    // Counts give the very quantiles and means of the values one by one.
    void countsAreTheValues_data()
    {
        QTest::addColumn<QVector<int>>("values");
        QTest::newRow("one") << QVector<int>{7};
        QTest::newRow("odd") << QVector<int>{5, 1, 9};
        QTest::newRow("even, the middle two differ") << QVector<int>{4, 1, 9, 2};
        QTest::newRow("repeats") << QVector<int>{3, 3, 3, 8, 8, 0};
        QVector<int> many;
        // A fixed seed, and a remainder instead of a distribution, give the same values with every
        // standard library. With 1001 values below 300 there are many repeats, which is where
        // counting could go astray.
        std::mt19937 random(5);
        for (int i = 0; i < 1001; ++i)
            many.push_back(static_cast<int>(random() % 300));
        QTest::newRow("many") << many;
    }
    void countsAreTheValues()
    {
        QFETCH(QVector<int>, values);
        TurnCounts turns;
        CellCounts cells;
        std::vector<double> plain;
        for (const int v : values) {
            turns.Add(v);
            cells.Add(v);
            plain.push_back(v);
        }
        // 0.0 and 1.0 ask for the least and the greatest value, the ends where an index could slip
        // out of range.
        for (const double q : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
            QCOMPARE(*turns.Quantile(q), *Quantile(plain, q));
            QCOMPARE(cells.Quantile(q), *Quantile(plain, q));
        }
        std::sort(plain.begin(), plain.end());
        QCOMPARE(*turns.Median(), *Median(plain));
        QCOMPARE(*turns.Mean(), *Mean(plain));
        QCOMPARE(cells.Mean(), *Mean(plain));
        // The total counts repeats, unlike the number of entries: six values for the row
        // "repeats", though only 0, 3 and 8 occur.
        QCOMPARE(turns.Total(), static_cast<std::int64_t>(values.size()));
    }

    void noCountsNoQuantile()
    {
        QVERIFY(!TurnCounts().Median());
        QVERIFY(!TurnCounts().Mean());
    }

    // However many runs are counted, the counts hold one entry per value.
    void countsDoNotGrowWithTheRuns()
    {
        TurnCounts turns;
        for (int i = 0; i < 100000; ++i)
            turns.Add(i % 17);
        QCOMPARE(turns.Counts().size(), std::size_t{17});
    }

    // The bands gathered run by run, in any order, are those of all traces at once;
    // saved and loaded, they go on as if never stopped.
    void bandsGoOnAfterASave()
    {
        std::vector<PopulationTrace> traces;
        std::mt19937 random(3);
        // The traces run from 10 to 909 turns, so the later turns are reached by only some of the
        // runs, and the bands must treat those alike in both ways of gathering.
        for (int r = 0; r < 12; ++r) {
            std::vector<std::int32_t> counts(static_cast<std::size_t>(10 + random() % 900));
            for (std::int32_t &c : counts)
                c = static_cast<std::int32_t>(random() % 2501);
            traces.push_back(Trace(counts));
        }
        const PopulationBands all = BandsOf(traces, 1);
        BandsTally first(1);
        for (int r = 0; r < 6; ++r)
            first.Add(traces[static_cast<std::size_t>(r)]);
        // Saved after 6 of the 12 runs. The loaded tally must equal the one it came from before
        // the other 6 are added to it.
        BandsTally resumed = BandsTally::Load(first.Save(), 1, "b");
        QCOMPARE(resumed, first);
        for (int r = 6; r < 12; ++r)
            resumed.Add(traces[static_cast<std::size_t>(r)]);
        const PopulationBands again = resumed.Bands();
        QCOMPARE(again.Turns, all.Turns);
        QCOMPARE(again.Strains[0].Mean, all.Strains[0].Mean);
        QCOMPARE(again.Strains[0].P10, all.Strains[0].P10);
        QCOMPARE(again.Strains[0].P90, all.Strains[0].P90);
        QVERIFY(static_cast<int>(all.Turns.size()) <= PopulationTrace::MaxSamples + 1);
    }

    void anEmptyTallyLoads()
    {
        QCOMPARE(BandsTally::Load(BandsTally(3).Save(), 3, "b"), BandsTally(3));
        QVERIFY(BandsTally(3).Bands().Turns.empty());
    }

    void loadRefusesWhatIsNotATally()
    {
        QVERIFY_THROWS_EXCEPTION(ArenaError, BandsTally::Load("", 1, "b"));
        // A tally saved for two strains must not load where one is expected.
        QVERIFY_THROWS_EXCEPTION(ArenaError, BandsTally::Load(BandsTally(2).Save(), 1, "b"));
        BandsTally one(1);
        one.Add(Trace({5, 6, 7}));
        std::string text = one.Save();
        // The entry "5:1" is the count 5, seen once, from the trace above. Should the saved form
        // change so that it is not found, replace throws std::out_of_range and the test fails
        // instead of passing on an unspoilt text.
        text.replace(text.find("5:1"), 3, "5:x");
        QVERIFY_THROWS_EXCEPTION(ArenaError, BandsTally::Load(text, 1, "b"));
    }
};

QTEST_GUILESS_MAIN(TallyTest)
#include "test_tally.moc"
