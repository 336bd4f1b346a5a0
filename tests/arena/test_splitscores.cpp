/*
 * Checks how the results of split-against-split pairs become one score per split and then a
 * ranking. Each table row lists pair results by split position, which a helper turns into real
 * rows. The scores come back in the order of the step's splits, and the ranking is a list of
 * positions in that score list, so the expected columns share the same numbering.
 */
#include <QTest>

#include "arena/splitscores.h"
#include "arena/sweep.h"

using namespace ormic;

namespace {

// A row of a step-100 tournament: splits by their positions among the
// three, then runs, A's wins, B's wins, draws.
PairRow RowOf(const QList<int> &r)
{
    // Step 100 gives just three splits, so the positions in a row must be 0, 1 or 2.
    const std::vector<Split> splits = SweepSplits(100);
    return {{splits[static_cast<std::size_t>(r[0])], splits[static_cast<std::size_t>(r[1])]}, r[2], r[3], r[4], r[5]};
}

} // namespace

class SplitScoresTest : public QObject {
    Q_OBJECT

private slots:
    // Splits of step 100: 0 is (0, 0, 100), 1 is (0, 100, 0), 2 is (100, 0, 0).
    void meansAndRanks_data()
    {
        QTest::addColumn<QList<QList<int>>>("rows");
        QTest::addColumn<QList<int>>("pairs");    // per split
        QTest::addColumn<QList<double>>("means"); // per split
        QTest::addColumn<QList<int>>("ranked");
        // A split without a pair has mean 0 but is left out of the ranking, so here the ranking is
        // empty.
        QTest::newRow("no pair yet") << QList<QList<int>>{} << QList<int>{0, 0, 0} << QList<double>{0, 0, 0}
                                     << QList<int>{};
        // Split 0 wins all 4 runs for a mean of 1. Split 1 lost them all and is still ranked,
        // unlike split 2, which has the same mean of 0 but no pair.
        QTest::newRow("A wins all") << QList<QList<int>>{{0, 1, 4, 4, 0, 0}} << QList<int>{1, 1, 0}
                                    << QList<double>{1, 0, 0} << QList<int>{0, 1};
        QTest::newRow("B wins all") << QList<QList<int>>{{0, 2, 4, 0, 4, 0}} << QList<int>{1, 0, 1}
                                    << QList<double>{0, 0, 1} << QList<int>{2, 0};
        // Split 1 gets (2 + 2/2) / 4 = 0.75 and split 2 gets (0 + 2/2) / 4 = 0.25.
        QTest::newRow("a draw counts half") << QList<QList<int>>{{1, 2, 4, 2, 0, 2}} << QList<int>{0, 1, 1}
                                            << QList<double>{0, 0.75, 0.25} << QList<int>{1, 2};
        // Pooled over runs split 0 would have 2 of 12; every opponent weighs alike.
        QTest::newRow("each opponent alike") << QList<QList<int>>{{0, 1, 2, 2, 0, 0}, {0, 2, 10, 0, 10, 0}}
                                             << QList<int>{2, 1, 1} << QList<double>{0.5, 0, 1}
                                             << QList<int>{2, 0, 1};
        // All three means are 0.5. Split 1 played two pairs and comes first; splits 0 and 2 have
        // one each and keep their own order.
        QTest::newRow("a tie goes to more pairs") << QList<QList<int>>{{0, 1, 2, 1, 1, 0}, {1, 2, 2, 1, 1, 0}}
                                                  << QList<int>{1, 2, 1} << QList<double>{0.5, 0.5, 0.5}
                                                  << QList<int>{1, 0, 2};
        QTest::newRow("then to the earlier split") << QList<QList<int>>{{0, 1, 2, 0, 0, 2}} << QList<int>{1, 1, 0}
                                                   << QList<double>{0.5, 0.5, 0} << QList<int>{0, 1};
    }
    void meansAndRanks()
    {
        QFETCH(QList<QList<int>>, rows);
        QFETCH(QList<int>, pairs);
        QFETCH(QList<double>, means);
        QFETCH(QList<int>, ranked);
        std::vector<PairRow> given;
        for (const QList<int> &r : rows)
            given.push_back(RowOf(r));
        const std::vector<SplitScore> scores = SplitScores(100, given);
        QCOMPARE(scores.size(), std::size_t(3));
        for (std::size_t i = 0; i < scores.size(); ++i) {
            QCOMPARE(scores[i].Point, SweepSplits(100)[i]);
            QCOMPARE(scores[i].Pairs, std::size_t(pairs[qsizetype(i)]));
            QCOMPARE(scores[i].Mean, means[qsizetype(i)]);
        }
        QList<int> order;
        for (const std::size_t k : RankScores(scores))
            order << int(k);
        QCOMPARE(order, ranked);
    }

    // A row of another step's split, or one without runs, counts for no split.
    void rowsThatCountForNone()
    {
        // The second split adds up to 100 but is not made of steps of 100, so it has no score of
        // its own.
        const Split s0{0, 0, 100}, off{50, 0, 50};
        // The first row still counts for s0, which won all 4 runs as B. The second has no runs, so
        // it adds no pair to either side and leaves no division by zero in a mean.
        const std::vector<PairRow> rows = {{{off, s0}, 4, 0, 4, 0}, {{s0, {0, 100, 0}}, 0, 0, 0, 0}};
        const std::vector<SplitScore> scores = SplitScores(100, rows);
        QCOMPARE(scores[0].Pairs, std::size_t(1));
        QCOMPARE(scores[0].Mean, 1.0);
        QCOMPARE(scores[1].Pairs, std::size_t(0));
        // Only s0 has a pair, so it alone is ranked.
        QCOMPARE(RankScores(scores), std::vector<std::size_t>{0});
    }
};

QTEST_MAIN(SplitScoresTest)
#include "test_splitscores.moc"
