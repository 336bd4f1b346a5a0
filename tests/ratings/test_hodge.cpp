/*
 * Checks the split of pairwise payoffs into a potential and a cyclic rest, the count of circular
 * triads and the search for the strongest three-cycles. The helpers build payoffs or game tallies
 * whose answers follow by arithmetic, so results are compared with closed forms and not with
 * stored output. Each slot ending in _data fills a table, and the slot of the same name runs once
 * per row, fetching the columns by name. Games drawn at random use fixed seeds. Malformed input
 * has to end in std::invalid_argument with a message that names the fault.
 */
#include <QTest>

#include "ratings/hodge.h"
#include "ratings/triads.h"
#include "shared/testsize.h"
#include "support/games.h"

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

using namespace ormic;
using namespace ormic::testing;

// The declaration lets the type travel in a QVariant, which is how a data row reaches QFETCH.
Q_DECLARE_METATYPE(ormic::SquareMatrix)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

using Beats = std::vector<std::vector<bool>>;

// A true entry (i, j) makes the payoff a floor instead of an exact value. With all false, every
// payoff has to be matched exactly. Each row has n entries, as the split refuses other shapes.
Beats NoBounds(std::size_t n)
{
    return Beats(n, std::vector<bool>(n, false));
}

// Score(i, j) is what i took from j and Played(i, j) the games of the pair, so Score(i, j) +
// Score(j, i) = Played(i, j) off the diagonal. Played is symmetric, Score is not.
struct Games {
    SquareMatrix Score, Played;
};

// `runs` games a pair; i takes share(i, j) of them.
Games Played(std::size_t n, int runs, const std::function<double(std::size_t, std::size_t)> &share)
{
    // The diagonals are never written. Each pair is visited once, with i < j, so `share` is asked
    // once per pair and may be a random draw.
    Games g{SquareMatrix(n), SquareMatrix(n)};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // Rounding keeps scores whole: 1 - 0.7 is not exactly 0.3 in binary, so 100 times it
            // may miss 30. The other side is then found by subtraction, so the two add up to
            // `runs` exactly.
            g.Score(i, j) = std::round(runs * share(i, j));
            g.Score(j, i) = runs - g.Score(i, j);
            g.Played(i, j) = g.Played(j, i) = runs;
        }
    return g;
}

// The stronger, the earlier, wins every game.
Games Ranking(std::size_t n)
{
    // Since `share` sees only i < j, a constant 1 gives the lower index all 100 games and the
    // higher one none.
    return Played(n, 100, [](std::size_t, std::size_t) { return 1.0; });
}

// Each beats the next (n - 1) / 2 round the ring, n odd, by `margin`.
Games Ring(std::size_t n, double margin)
{
    // j > i here, so the unsigned difference cannot wrap. For n = 5 the reach is 2: 0 beats 1 and
    // 2, while 3 and 4 lie too far ahead and beat 0 round the ring. Everyone thus wins against
    // exactly (n - 1) / 2 others, which needs n odd.
    return Played(n, 100, [n, margin](std::size_t i, std::size_t j) { return j - i <= (n - 1) / 2 ? margin : 1 - margin; });
}

// Bradley-Terry strengths drawn normal, `spread` in natural units, each
// game played.
Games BradleyTerryGame(std::size_t n, double spread, std::uint64_t seed)
{
    // One generator serves the strengths and then the games, so changing the order of the draws
    // changes every game after it.
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> normal(0, spread);
    std::vector<double> strength(n);
    for (double &t : strength)
        t = normal(generator);
    Games g{SquareMatrix(n), SquareMatrix(n)};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // The chance that i wins a game depends on the difference of strengths alone: 1/2 when
            // equal, 1 / (1 + e^-2), about 0.88, when i is ahead by 2.
            std::binomial_distribution<int> wins(100, 1 / (1 + std::exp(strength[j] - strength[i])));
            g.Score(i, j) = wins(generator);
            g.Score(j, i) = 100 - g.Score(i, j);
            g.Played(i, j) = g.Played(j, i) = 100;
        }
    return g;
}

// Turns margins into wins. The comparison is strict, so ties and a zero diagonal count as no win,
// and an antisymmetric matrix never has both members of a pair beating each other.
Beats PositiveEntries(const SquareMatrix &a)
{
    Beats beats(a.N, std::vector<bool>(a.N));
    for (std::size_t i = 0; i < a.N; ++i)
        for (std::size_t j = 0; j < a.N; ++j)
            beats[i][j] = a(i, j) > 0;
    return beats;
}

} // namespace

// The macro has to stand at global scope, outside the unnamed namespace, and before the class,
// whose data slots use Games as a column type.
Q_DECLARE_METATYPE(Games)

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
        // Payoffs fix a potential only up to a constant, and the split returns the one with mean
        // 0: the ratings 0.4, -0.1, 0.3 have mean 0.2, which leaves 0.2, -0.3, 0.1.
        QTest::newRow("transitive") << Transitive({0.4, -0.1, 0.3}) << std::vector<double>{0.2, -0.3, 0.1} << 0.0;
        // With nothing to divide, the share would be 0 / 0. It is expected to be 0.
        QTest::newRow("no payoffs") << SquareMatrix(3) << std::vector<double>(3, 0.0) << 0.0;
        // The cyclic component is orthogonal to every gradient, so the squared
        // norms add: 2 * (0.3^2 + 0.3^2 + 0^2) = 0.36 and 6 * 0.5^2 = 1.5.
        SquareMatrix mixed = Transitive({0.4, 0.1, 0.1});
        // Each row of the cycle sums to 0, so adding half of it leaves the potential as it was:
        // 0.4, 0.1, 0.1 less their mean 0.2. The share becomes 1.5 / 1.86, about 0.81.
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
        const HodgeSplit split = SplitHodge(payoff, NoBounds(payoff.N));
        // The sizes are compared first because a failed QCOMPARE leaves the slot, so the loop
        // below cannot index past a shorter result.
        QCOMPARE(split.Potential.size(), potential.size());
        for (std::size_t i = 0; i < potential.size(); ++i)
            QVERIFY2(std::abs(split.Potential[i] - potential[i]) < 1e-14, qPrintable(QString::number(split.Potential[i])));
        QVERIFY2(std::abs(split.CyclicShare - cyclicShare) < 1e-14, qPrintable(QString::number(split.CyclicShare)));
    }

    // Bounds met leave nothing; bounds a ring cannot meet leave it whole.
    void boundsAreFloors()
    {
        SquareMatrix chain = Transitive({2, 1, 0});
        chain(0, 2) = 1;  // a floor of 1 where the chain has 2
        // Both entries of the pair change together, otherwise the payoffs would be refused as not
        // antisymmetric.
        chain(2, 0) = -1;
        Beats atLeast = NoBounds(3);
        atLeast[0][2] = true;
        QVERIFY(SplitHodge(chain, atLeast).CyclicShare < 1e-12);
        // Taken as exact, 1 + 1 along the chain disagrees with 1 across it. The best potential is
        // 2/3, 0, -2/3, each pair is missed by 1/3, and the share is (3/9) / 3 = 1/9.
        QVERIFY(SplitHodge(chain, NoBounds(3)).CyclicShare > 0.05);
        Beats ring = NoBounds(3);
        // Floors of 1 on all three wins would need potential differences round the ring that are
        // each at least 1 and yet sum to 0, so no potential meets them.
        ring[0][1] = ring[1][2] = ring[2][0] = true;
        QVERIFY(std::abs(SplitHodge(RockPaperScissors(), ring).CyclicShare - 1) < 1e-12);
    }

    void badSplitsAreRefused_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("asymmetric") << 0 << "must be antisymmetric";
        QTest::newRow("bounds' rows") << 1 << "the values are for 2 strategies but the bounds for 3";
        QTest::newRow("bounds' columns") << 2 << "row 1 of the bounds has 1 entries, not 2";
        QTest::newRow("both ways") << 3 << "strategies 0 and 1 cannot be bounded both ways";
    }

    void badSplitsAreRefused()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        // Two strategies with valid bounds. Each fault damages one property only, so the message
        // has to come from the check for that property.
        SquareMatrix payoff = Transitive({0, 1});
        Beats bounds = NoBounds(2);
        if (fault == 0)
            payoff(1, 0) = 0.5;
        else if (fault == 1)
            bounds.push_back({false, false});
        else if (fault == 2)
            bounds[1].pop_back();
        else
            bounds[0][1] = bounds[1][0] = true;
        // QFAIL leaves the slot when the call returns normally. An exception of another type is
        // not caught here and fails the test as well.
        try {
            SplitHodge(payoff, bounds);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }

    // The share of the log-odds' cyclic part and the circular triads: 0 for
    // a ranking won in every game (whose payoffs' share is not 0), 1 for a
    // ring won in every game or by a margin, near 0 for a Bradley-Terry game
    // played out, with pairs won entirely among its pairs.
    void cyclicityOfKnownGames_data()
    {
        QTest::addColumn<Games>("games");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("triadsHigh");
        QTest::newRow("ranking of 15") << Ranking(15) << 0.0 << 1e-12 << 0.0;
        QTest::newRow("ranking of 66") << Ranking(66) << 0.0 << 1e-12 << 0.0;
        // A regular ring has the most circular triads its size allows: for 15 players, C(15, 3) -
        // 15 * C(7, 2) = 455 - 315 = 140. Hence a triad share of exactly 1.
        QTest::newRow("ring of 15, every game") << Ring(15, 1) << 1 - 1e-12 << 1.0 << 1.0;
        QTest::newRow("ring of 21, 70 of 100") << Ring(21, 0.7) << 1 - 1e-12 << 1.0 << 1.0;
        QTest::newRow("Bradley-Terry game of 66") << BradleyTerryGame(66, 2, 5) << 0.0 << 0.05 << 0.05;
        QTest::newRow("close Bradley-Terry game of 21") << BradleyTerryGame(21, 0.5, 6) << 0.0 << 0.1 << 0.2;
    }

    void cyclicityOfKnownGames()
    {
        QFETCH(Games, games);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, triadsHigh);
        const HodgeSplit split = SplitLogOdds(games.Score, games.Played);
        const CircularTriads triads = CountCircularTriads(games.Score, games.Played);
        qInfo("cyclic share %g, circular triads %g of %g", split.CyclicShare, triads.Count, triads.Most);
        QVERIFY2(split.CyclicShare >= low && split.CyclicShare <= high, qPrintable(QString::number(split.CyclicShare)));
        // Below 1, `triadsHigh` is an upper limit. At 1, which would limit nothing, the share has
        // to equal 1.
        QVERIFY2(triads.Share <= triadsHigh && (triadsHigh < 1 || triads.Share == 1),
                 qPrintable(QString::number(triads.Share)));
        QCOMPARE(triads.Share, triads.Count / triads.Most);
    }

    // The payoffs' plain split, what the tournament reported before, is
    // not 0 for a ranking won in every game.
    void aRankingsPayoffsLookCyclic()
    {
        const Games g = Ranking(15);
        SquareMatrix payoff(15);
        // A win in all 100 games becomes (200 - 100) / 100 = 1, a loss -1, and the diagonal stays
        // 0.
        for (std::size_t k = 0; k < payoff.Values.size(); ++k)
            payoff.Values[k] = (2 * g.Score.Values[k] - g.Played.Values[k]) / 100;
        // Equal payoffs of 1 cannot be differences of a potential, since first against last would
        // have to exceed first against second. For n players the cyclic share is (n - 2) / (3n),
        // here 13/45 or about 0.29.
        QVERIFY(SplitHodge(payoff, NoBounds(15)).CyclicShare > 0.25);
        QVERIFY(SplitLogOdds(g.Score, g.Played).CyclicShare < 1e-12);
    }

    // The chance of so few circular triads: exactly n! / 2^C(n, 2) for a
    // ranking of up to seven (each order is one tournament without any);
    // Kendall's approximation above, tiny for a ranking, near one half for
    // as many as chance gives on average, C(n, 3) / 4.
    void triadsChance_data()
    {
        QTest::addColumn<Games>("games");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("ranking of 3") << Ranking(3) << 0.75 << 0.75;
        // Three players allow one circular triad at most, so having that many or fewer is certain.
        QTest::newRow("ring of 3") << Ring(3, 1) << 1.0 << 1.0;
        QTest::newRow("ranking of 5") << Ranking(5) << 120.0 / 1024 << 120.0 / 1024;
        QTest::newRow("ranking of 6") << Ranking(6) << 720.0 / 32768 << 720.0 / 32768;
        QTest::newRow("ranking of 15") << Ranking(15) << 0.0 << 1e-9;
        QTest::newRow("ring of 15") << Ring(15, 1) << 0.999 << 1.0;
    }

    void triadsChance()
    {
        QFETCH(Games, games);
        QFETCH(double, low);
        QFETCH(double, high);
        const double chance = CountCircularTriads(games.Score, games.Played).Chance;
        // The slack is for rows whose low and high are the same number, where rounding could
        // otherwise miss.
        QVERIFY2(chance >= low - 1e-15 && chance <= high + 1e-15, qPrintable(QString::number(chance, 'g', 17)));
    }

    // Coin tosses: the chance is about uniform, so its mean over many is
    // near one half, by the exact count and by the approximation alike.
    void triadsChanceOfCoinTosses_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("exact, 7") << 7;
        QTest::newRow("approximated, 21") << 21;
    }

    void triadsChanceOfCoinTosses()
    {
        QFETCH(int, n);
        std::mt19937_64 generator(static_cast<std::uint64_t>(n));
        std::bernoulli_distribution toss(0.5);
        double sum = 0;
        const int tournaments = testing::SmallSizes() ? 5 : 400;
        // The generator lives outside the loop, so each tournament goes on with the stream and
        // differs from the last. With small sizes five tournaments merely run, as so few give no
        // usable mean.
        for (int k = 0; k < tournaments; ++k)
            sum += CountCircularTriads(Played(static_cast<std::size_t>(n), 1, [&](std::size_t, std::size_t) {
                                           // One game a pair and a share of 0 or 1 mean that no
                                           // pair is tied.
                                           return toss(generator) ? 1.0 : 0.0;
                                       }).Score,
                                       Played(static_cast<std::size_t>(n), 1, [](std::size_t, std::size_t) { return 1.0; })
                                           .Played)
                       .Chance;
        if (!testing::SmallSizes())
            QVERIFY2(std::abs(sum / tournaments - 0.5) < 0.06, qPrintable(QString::number(sum / tournaments)));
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
        // A cycle is as strong as its weakest win: 0, 1, 3 has min(0.5, 0.3, 0.6) = 0.3 and 0, 1,
        // 2 has min(0.5, 0.2, 0.4) = 0.2. Asking for five returns just the two there are.
        const std::vector<Cycle> cycles = StrongestCycles(margin, PositiveEntries(margin), 5);
        QCOMPARE(cycles.size(), std::size_t(2));
        QCOMPARE(cycles[0].Members, (std::array<std::size_t, 3>{0, 1, 3}));
        QCOMPARE(cycles[0].Strength, 0.3);
        QCOMPARE(cycles[1].Members, (std::array<std::size_t, 3>{0, 1, 2}));
        QCOMPARE(cycles[1].Strength, 0.2);
        // A limit has to keep the strongest cycle, not the first one met in index order, which
        // would be 0, 1, 2.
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
        // The count starts at all C(40, 3) = 9880 triples and loses each transitive one once,
        // through its top member, so it cannot fall below 0. This needs a winner in every pair,
        // hence margins without zeros.
        std::size_t expected = n * (n - 1) * (n - 2) / 6;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t out = 0;
            for (std::size_t j = 0; j < n; ++j)
                out += beats[i][j];
            expected -= out * (out - 1) / 2;
        }
        // The limit of n^3 exceeds the number of triples, so nothing is cut off.
        const std::vector<Cycle> all = StrongestCycles(margin, beats, n * n * n);
        QCOMPARE(all.size(), expected);
        std::set<std::array<std::size_t, 3>> seen;
        for (std::size_t k = 0; k < all.size(); ++k) {
            const auto [a, b, c] = all[k].Members;
            // Starting at the smallest member leaves one spelling per cycle, so the set below
            // detects repeats. The other two stay unsorted, because their order tells who beats
            // whom.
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
        // In the valid wins 0 beats 1, 1 beats 2 and 2 beats 0. Fault 1 adds the reverse of the
        // first.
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
