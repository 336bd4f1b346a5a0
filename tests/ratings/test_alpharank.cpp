/*
 * Checks AlphaRank on games whose masses follow from symmetry or dominance, and against a chain
 * rebuilt independently from fixation sums. Slots ending in _data fill the rows that the slot of
 * the same name fetches by column name. An alpha of 0 in a row leaves the choice to AlphaRank.
 */
#include <QTest>

#include "ratings/alpharank.h"
#include "support/games.h"

#include <cmath>
#include <numeric>
#include <stdexcept>

using namespace ormic;
using namespace ormic::testing;

// Lets a matrix be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ormic::SquareMatrix)

namespace {

// The Fermi process as the paper writes it, for any symmetric game: in a
// population of m, k of them the mutant tau among residents sigma, the
// probability is 1 / (1 + sum over l < m of the product over k <= l of
// e^-(alpha (mutant's fitness - resident's))).
double FixationBySum(const SquareMatrix &a, std::size_t tau, std::size_t sigma, int m, double alpha)
{
    double sum = 1, product = 1;
    for (int k = 1; k < m; ++k) {
        // Nobody plays itself: a mutant meets k - 1 other mutants and m - k residents, m - 1
        // opponents in all.
        const double mutant = ((k - 1) * a(tau, tau) + (m - k) * a(tau, sigma)) / (m - 1);
        const double resident = (k * a(sigma, tau) + (m - k - 1) * a(sigma, sigma)) / (m - 1);
        // For strengths 0.05 and 0, m = 30 and alpha = 2, the fitness gap is 30 * 0.05 / 29 at
        // every k, so each factor is about 0.902 and the result about 0.103.
        product *= std::exp(-alpha * (mutant - resident));
        sum += product;
    }
    return 1 / sum;
}

double Total(const std::vector<double> &mass)
{
    // The start must be 0.0: an int 0 would truncate every partial sum.
    return std::accumulate(mass.begin(), mass.end(), 0.0);
}

} // namespace

class AlphaRankTest : public QObject {
    Q_OBJECT

private slots:
    void cyclesAreUniform_data()
    {
        QTest::addColumn<SquareMatrix>("payoff");
        QTest::addColumn<double>("alpha");
        QTest::newRow("rock, paper, scissors, alpha chosen") << RockPaperScissors() << 0.0;
        QTest::newRow("rock, paper, scissors, alpha 3") << RockPaperScissors() << 3.0;
        QTest::newRow("five-cycle, alpha chosen") << FiveCycle() << 0.0;
        QTest::newRow("five-cycle, alpha 0.05") << FiveCycle() << 0.05;
        QTest::newRow("no payoffs") << SquareMatrix(4) << 0.0;
    }

    void cyclesAreUniform()
    {
        QFETCH(SquareMatrix, payoff);
        QFETCH(double, alpha);
        const AlphaRankResult rank = AlphaRank(payoff, 50, alpha);
        QCOMPARE(rank.Population, 50);
        QVERIFY(rank.Alpha > 0);
        // A given alpha must come back unchanged; a chosen one is only known to be positive.
        if (alpha > 0)
            QCOMPARE(rank.Alpha, alpha);
        QCOMPARE(rank.Mass.size(), payoff.N);
        for (double mass : rank.Mass)
            QVERIFY2(std::abs(mass - 1.0 / static_cast<double>(payoff.N)) < 1e-12, qPrintable(QString::number(mass)));
    }

    // The chosen alpha is large: a strategy that beats every other, even
    // by a small margin, takes all the mass, and alpha stays where the
    // chain's probabilities do not underflow.
    void aDominantStrategyTakesAll_data()
    {
        QTest::addColumn<SquareMatrix>("payoff");
        QTest::addColumn<std::size_t>("dominant");
        QTest::newRow("transitive") << Transitive({0.1, 0.3, -0.2, 0.25}) << std::size_t(1);
        SquareMatrix narrow = Random(6, 5);
        // Strategy 4 earns 0.02 against each other strategy, whose mutual payoffs stay random.
        // Both halves are written to keep the matrix antisymmetric.
        for (std::size_t j = 0; j < 6; ++j) {
            if (j != 4) {
                narrow(4, j) = 0.02;
                narrow(j, 4) = -0.02;
            }
        }
        QTest::newRow("narrowly dominant among a random game") << narrow << std::size_t(4);
    }

    void aDominantStrategyTakesAll()
    {
        QFETCH(SquareMatrix, payoff);
        QFETCH(std::size_t, dominant);
        const int m = 50;
        const AlphaRankResult rank = AlphaRank(payoff, m);
        QVERIFY2(rank.Mass[dominant] > 1 - 1e-9, qPrintable(QString::number(rank.Mass[dominant])));
        QVERIFY(std::abs(Total(rank.Mass) - 1) < 1e-12);
        double largest = 0;
        for (double value : payoff.Values)
            largest = std::max(largest, std::abs(value));
        // The exponent alpha * m * largest is capped because e^-690, about 1e-300, is still a
        // normal double. In the transitive row largest is 0.5, so alpha is at most 27.6. The
        // factor past 1 allows for rounding.
        QVERIFY2(rank.Alpha > 0 && rank.Alpha * m * largest <= 690 * (1 + 1e-12), qPrintable(QString::number(rank.Alpha)));
    }

    // Two strategies: the chain's stationary odds are the two fixation
    // probabilities' ratio.
    void twoStrategiesFollowTheFermiProcess()
    {
        const SquareMatrix payoff = Transitive({0.05, 0});
        const double alpha = 2;
        const AlphaRankResult rank = AlphaRank(payoff, 30, alpha);
        // up is strategy 0 taking over residents 1, so it feeds the mass of 0. Here up / down =
        // e^3, giving masses of about 0.953 and 0.047.
        const double up = FixationBySum(payoff, 0, 1, 30, alpha), down = FixationBySum(payoff, 1, 0, 30, alpha);
        QVERIFY(std::abs(rank.Mass[0] - up / (up + down)) < 1e-12);
        QVERIFY(std::abs(rank.Mass[1] - down / (up + down)) < 1e-12);
    }

    // The masses are stationary for the chain built from the paper's sums.
    void theMassIsStationary()
    {
        const SquareMatrix payoff = Random(5, 11);
        const int m = 20;
        const double alpha = 4;
        const AlphaRankResult rank = AlphaRank(payoff, m, alpha);
        for (std::size_t t = 0; t < 5; ++t) {
            double flow = 0;  // into t minus out of t
            for (std::size_t s = 0; s < 5; ++s) {
                if (s == t)
                    continue;
                // The mutant comes first: s turns into t when t fixes among s. The 4 is the number
                // of other strategies, each equally likely to be the mutant.
                flow += rank.Mass[s] * FixationBySum(payoff, t, s, m, alpha) / 4;
                flow -= rank.Mass[t] * FixationBySum(payoff, s, t, m, alpha) / 4;
            }
            QVERIFY2(std::abs(flow) < 1e-14, qPrintable(QString::number(flow)));
        }
        QVERIFY(std::abs(Total(rank.Mass) - 1) < 1e-12);
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<SquareMatrix>("payoff");
        QTest::addColumn<int>("population");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<QString>("message");
        SquareMatrix asymmetric = RockPaperScissors();
        // Only one half changes, so (0, 1) and (1, 0) add up to -0.5 instead of 0.
        asymmetric(0, 1) = 0.5;
        QTest::newRow("asymmetric") << asymmetric << 50 << 0.0 << "the payoffs: the matrix must be antisymmetric";
        QTest::newRow("population 1") << RockPaperScissors() << 1 << 0.0 << "at least 2 players, not 1";
        QTest::newRow("alpha infinite") << RockPaperScissors() << 50 << HUGE_VAL << "alpha must be a finite number";
    }

    void badArgumentsAreRefused()
    {
        QFETCH(SquareMatrix, payoff);
        QFETCH(int, population);
        QFETCH(double, alpha);
        QFETCH(QString, message);
        try {
            AlphaRank(payoff, population, alpha);
            // Reached only if nothing was thrown; QFAIL records the failure and returns. An
            // exception of another type is not caught here, so it fails the test too.
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).startsWith("alpha-Rank: "), e.what());
            // The rows hold fragments, so the wording around them may change without breaking the
            // test.
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }
};

// Runs the slots without a GUI application. The moc include below is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(AlphaRankTest)
#include "test_alpharank.moc"
