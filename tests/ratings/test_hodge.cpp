#include <QTest>

#include "ratings/hodge.h"
#include "support/games.h"

#include <cmath>
#include <random>
#include <set>
#include <stdexcept>

using namespace ormic;
using namespace ormic::testing;

Q_DECLARE_METATYPE(ormic::SquareMatrix)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

using Beats = std::vector<std::vector<bool>>;

Beats PositiveEntries(const SquareMatrix &a)
{
    Beats beats(a.N, std::vector<bool>(a.N));
    for (std::size_t i = 0; i < a.N; ++i)
        for (std::size_t j = 0; j < a.N; ++j)
            beats[i][j] = a(i, j) > 0;
    return beats;
}

} // namespace

class HodgeTest : public QObject {
    Q_OBJECT

private slots:
    void splits_data()
    {
        QTest::addColumn<SquareMatrix>("payoff");
        QTest::addColumn<std::vector<double>>("potential");
        QTest::addColumn<double>("cyclicShare");
        QTest::newRow("rock, paper, scissors") << RockPaperScissors() << std::vector<double>(3, 0.0) << 1.0;
        QTest::newRow("five-cycle") << FiveCycle() << std::vector<double>(5, 0.0) << 1.0;
        QTest::newRow("transitive") << Transitive({0.4, -0.1, 0.3}) << std::vector<double>{0.2, -0.3, 0.1} << 0.0;
        QTest::newRow("no payoffs") << SquareMatrix(3) << std::vector<double>(3, 0.0) << 0.0;
        // The cyclic component is orthogonal to every gradient, so the squared
        // norms add: 2 * (0.3^2 + 0.3^2 + 0^2) = 0.36 and 6 * 0.5^2 = 1.5.
        SquareMatrix mixed = Transitive({0.4, 0.1, 0.1});
        const SquareMatrix cycle = RockPaperScissors();
        for (std::size_t k = 0; k < mixed.Values.size(); ++k)
            mixed.Values[k] += 0.5 * cycle.Values[k];
        QTest::newRow("both") << mixed << std::vector<double>{0.2, -0.1, -0.1} << 1.5 / (0.36 + 1.5);
    }

    void splits()
    {
        QFETCH(SquareMatrix, payoff);
        QFETCH(std::vector<double>, potential);
        QFETCH(double, cyclicShare);
        const HodgeSplit split = SplitHodge(payoff);
        QCOMPARE(split.Potential.size(), potential.size());
        for (std::size_t i = 0; i < potential.size(); ++i)
            QVERIFY2(std::abs(split.Potential[i] - potential[i]) < 1e-14, qPrintable(QString::number(split.Potential[i])));
        QVERIFY2(std::abs(split.CyclicShare - cyclicShare) < 1e-14, qPrintable(QString::number(split.CyclicShare)));
    }

    void asymmetricPayoffsAreRefused()
    {
        SquareMatrix payoff = Transitive({0, 1});
        payoff(1, 0) = 0.5;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SplitHodge(payoff));
    }

    // 0 -> 1 -> 2 -> 0 and 0 -> 1 -> 3 -> 0; 1, 2, 3 and 0, 2, 3 are transitive.
    void cyclesAreFoundStrongestFirst()
    {
        SquareMatrix margin(4);
        auto beat = [&margin](std::size_t i, std::size_t j, double by) {
            margin(i, j) = by;
            margin(j, i) = -by;
        };
        beat(0, 1, 0.5);
        beat(1, 2, 0.2);
        beat(2, 0, 0.4);
        beat(1, 3, 0.3);
        beat(3, 0, 0.6);
        beat(2, 3, 0.1);
        const std::vector<Cycle> cycles = StrongestCycles(margin, PositiveEntries(margin), 5);
        QCOMPARE(cycles.size(), std::size_t(2));
        QCOMPARE(cycles[0].Members, (std::array<std::size_t, 3>{0, 1, 3}));
        QCOMPARE(cycles[0].Strength, 0.3);
        QCOMPARE(cycles[1].Members, (std::array<std::size_t, 3>{0, 1, 2}));
        QCOMPARE(cycles[1].Strength, 0.2);
        const std::vector<Cycle> strongest = StrongestCycles(margin, PositiveEntries(margin), 1);
        QCOMPARE(strongest.size(), std::size_t(1));
        QCOMPARE(strongest[0].Members, cycles[0].Members);
        QVERIFY(StrongestCycles(margin, PositiveEntries(margin), 0).empty());
    }

    // A tournament has C(n, 3) - sum_i C(out_i, 2) three-cycles: every
    // other triple has one member beating both others.
    void everyCycleOfATournamentOnce()
    {
        const std::size_t n = 40;
        const SquareMatrix margin = Random(n, 21);
        const Beats beats = PositiveEntries(margin);
        std::size_t expected = n * (n - 1) * (n - 2) / 6;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t out = 0;
            for (std::size_t j = 0; j < n; ++j)
                out += beats[i][j];
            expected -= out * (out - 1) / 2;
        }
        const std::vector<Cycle> all = StrongestCycles(margin, beats, n * n * n);
        QCOMPARE(all.size(), expected);
        std::set<std::array<std::size_t, 3>> seen;
        for (std::size_t k = 0; k < all.size(); ++k) {
            const auto [a, b, c] = all[k].Members;
            QVERIFY(a < b && a < c);
            QVERIFY(beats[a][b] && beats[b][c] && beats[c][a]);
            QCOMPARE(all[k].Strength, std::min({margin(a, b), margin(b, c), margin(c, a)}));
            QVERIFY(seen.insert(all[k].Members).second);
            if (k > 0)
                QVERIFY(all[k - 1].Strength >= all[k].Strength);
        }
        const std::vector<Cycle> top = StrongestCycles(margin, beats, 25);
        QCOMPARE(top.size(), std::size_t(25));
        for (std::size_t k = 0; k < top.size(); ++k)
            QCOMPARE(top[k].Members, all[k].Members);
    }

    void badWinsAreRefused_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("beats itself") << 0 << "strategy 2 cannot beat itself";
        QTest::newRow("beat each other") << 1 << "strategies 0 and 1 cannot beat each other";
        QTest::newRow("rows") << 2 << "the margins are for 3 strategies but the wins for 2";
        QTest::newRow("columns") << 3 << "row 1 of the wins has 4 entries, not 3";
    }

    void badWinsAreRefused()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        const SquareMatrix margin = RockPaperScissors();
        Beats beats = PositiveEntries(margin);
        if (fault == 0)
            beats[2][2] = true;
        else if (fault == 1)
            beats[1][0] = true;
        else if (fault == 2)
            beats.pop_back();
        else
            beats[1].push_back(false);
        try {
            StrongestCycles(margin, beats, 3);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(HodgeTest)
#include "test_hodge.moc"
