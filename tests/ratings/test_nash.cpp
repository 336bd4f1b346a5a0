#include <QTest>

#include "ratings/nash.h"
#include "support/games.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <thread>

using namespace ormic;
using namespace ormic::testing;

Q_DECLARE_METATYPE(ormic::SquareMatrix)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// An equilibrium by its definition, checked apart from what the library
// says of itself: a distribution against which no strategy gains, with
// the ratings its payoffs and the linear program's value 0.
void VerifyEquilibrium(const SquareMatrix &a, const NashEquilibrium &nash)
{
    QCOMPARE(nash.Mass.size(), a.N);
    QVERIFY(std::all_of(nash.Mass.begin(), nash.Mass.end(), [](double p) { return p >= 0; }));
    QVERIFY(std::abs(std::accumulate(nash.Mass.begin(), nash.Mass.end(), 0.0) - 1) < 1e-12);
    const std::vector<double> payoffs = PayoffsAgainst(a, nash.Mass);
    for (std::size_t i = 0; i < a.N; ++i) {
        QVERIFY2(std::abs(nash.Rating[i] - payoffs[i]) < 1e-12, qPrintable(QString::number(i)));
        QVERIFY2(payoffs[i] < 1e-9, qPrintable(QStringLiteral("strategy %1 gains %2").arg(i).arg(payoffs[i])));
        if (nash.Mass[i] > 0)
            QVERIFY2(std::abs(payoffs[i]) < 1e-9, qPrintable(QStringLiteral("played strategy %1").arg(i)));
    }
    const double best = *std::max_element(payoffs.begin(), payoffs.end());
    QVERIFY(nash.Exploitability >= 0);
    QVERIFY(std::abs(nash.Exploitability - std::max(0.0, best)) < 1e-15);
    QVERIFY2(std::abs(nash.Value) < 1e-9, qPrintable(QString::number(nash.Value)));
}

} // namespace

class NashTest : public QObject {
    Q_OBJECT

private slots:
    void knownEquilibria_data()
    {
        QTest::addColumn<SquareMatrix>("payoff");
        QTest::addColumn<std::vector<double>>("mass");
        QTest::newRow("rock, paper, scissors") << RockPaperScissors() << std::vector<double>(3, 1.0 / 3);
        QTest::newRow("five-cycle") << FiveCycle() << std::vector<double>(5, 0.2);
        QTest::newRow("transitive") << Transitive({0.3, -0.2, 0.5, 0.1}) << std::vector<double>{0, 0, 1, 0};
        SquareMatrix order(4);  // i beats every j > i, by margins of no pattern
        const double margins[] = {0.3, 0.01, 2, 0.7, 0.2, 1.1};
        for (std::size_t i = 0, e = 0; i < 4; ++i) {
            for (std::size_t j = i + 1; j < 4; ++j, ++e) {
                order(i, j) = margins[e];
                order(j, i) = -margins[e];
            }
        }
        QTest::newRow("dominance order") << order << std::vector<double>{1, 0, 0, 0};
        // Every mixture is an equilibrium: the entropy alone decides.
        QTest::newRow("no payoffs") << SquareMatrix(4) << std::vector<double>(4, 0.25);
        // Rock (0) and a second rock (1) share all but their payoffs
        // against a fifth strategy, which no equilibrium plays and which
        // beats the second rock by 3 and loses to the first by 1. The
        // equilibria play paper and scissors a third each and the rocks
        // a third together, with the first rock at least 1/4 so that the
        // fifth gains nothing: the entropy wants the rocks even and stops
        // at that bound.
        SquareMatrix bounded(5);
        auto beat = [&bounded](std::size_t i, std::size_t j, double by) {
            bounded(i, j) = by;
            bounded(j, i) = -by;
        };
        beat(0, 3, 1);
        beat(1, 3, 1);
        beat(3, 2, 1);
        beat(2, 0, 1);
        beat(2, 1, 1);
        beat(0, 4, 1);
        beat(4, 1, 3);
        QTest::newRow("bounded by an unplayed strategy") << bounded << std::vector<double>{0.25, 1.0 / 12, 1.0 / 3, 1.0 / 3, 0};
    }

    void knownEquilibria()
    {
        QFETCH(SquareMatrix, payoff);
        QFETCH(std::vector<double>, mass);
        const NashEquilibrium nash = MaxEntropyNash(payoff);
        VerifyEquilibrium(payoff, nash);
        for (std::size_t i = 0; i < mass.size(); ++i)
            QVERIFY2(std::abs(nash.Mass[i] - mass[i]) < 1e-7,
                     qPrintable(QStringLiteral("strategy %1: %2, not %3").arg(i).arg(nash.Mass[i]).arg(mass[i])));
    }

    // Nash averaging's point: a copy of a strategy changes no other
    // strategy's rating, and a played strategy shares its mass with its copy.
    void copiesChangeNoRating_data()
    {
        QTest::addColumn<bool>("played");
        QTest::newRow("played") << true;
        QTest::newRow("unplayed") << false;
    }

    void copiesChangeNoRating()
    {
        QFETCH(bool, played);
        const SquareMatrix game = Random(8, 3);
        const NashEquilibrium original = MaxEntropyNash(game);
        const auto chosen = std::find_if(original.Mass.begin(), original.Mass.end(),
                                         [played](double p) { return played ? p > 0.01 : p == 0; });
        QVERIFY(chosen != original.Mass.end());
        const auto k = static_cast<std::size_t>(chosen - original.Mass.begin());

        for (const SquareMatrix &copied : {WithCopy(game, k), WithCopy(WithCopy(game, k), k)}) {
            const NashEquilibrium nash = MaxEntropyNash(copied);
            VerifyEquilibrium(copied, nash);
            const double copies = static_cast<double>(copied.N - game.N + 1);
            for (std::size_t i = 0; i < copied.N; ++i) {
                const std::size_t same = i < game.N ? i : k;
                QVERIFY2(std::abs(nash.Rating[i] - original.Rating[same]) < 1e-9, qPrintable(QString::number(i)));
                const double expected = same == k ? original.Mass[k] / copies : original.Mass[i];
                QVERIFY2(std::abs(nash.Mass[i] - expected) < 1e-7, qPrintable(QString::number(i)));
            }
        }
    }

    void aLargeRandomGameIsSolved()
    {
        const SquareMatrix game = Random(351, 1);
        const NashEquilibrium nash = MaxEntropyNash(game);
        VerifyEquilibrium(game, nash);
        // A random game's one equilibrium plays about half the strategies.
        const auto played = std::count_if(nash.Mass.begin(), nash.Mass.end(), [](double p) { return p > 0; });
        QVERIFY2(played > 100 && played < 250, qPrintable(QString::number(played)));
    }

    void badPayoffsAreRefused_data()
    {
        QTest::addColumn<SquareMatrix>("payoff");
        QTest::addColumn<QString>("message");
        SquareMatrix asymmetric = Random(4, 7);
        asymmetric(1, 2) += 1e-9;
        QTest::newRow("asymmetric") << asymmetric << "must be antisymmetric, but entry (1, 2)";
        SquareMatrix diagonal = RockPaperScissors();
        diagonal(2, 2) = 0.5;
        QTest::newRow("diagonal") << diagonal << "entry (2, 2)";
        SquareMatrix infinite = RockPaperScissors();
        infinite(0, 1) = HUGE_VAL;
        infinite(1, 0) = -HUGE_VAL;
        QTest::newRow("infinite") << infinite << "entry (0, 1) is inf, not a finite number";
        SquareMatrix truncated = RockPaperScissors();
        truncated.Values.pop_back();
        QTest::newRow("too few values") << truncated << "a 3 x 3 matrix needs 9 values, not 8";
    }

    void badPayoffsAreRefused()
    {
        QFETCH(SquareMatrix, payoff);
        QFETCH(QString, message);
        try {
            MaxEntropyNash(payoff);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).startsWith("Nash averaging: the payoffs: "), e.what());
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }

    // The worker threads that rate tournaments end; the solver's library
    // keeps an environment per thread, which must not outlive the call (the
    // sanitized build's leak check reports it at exit).
    void solvedOnAThreadThatEnds()
    {
        NashEquilibrium nash;
        std::thread([&] { nash = MaxEntropyNash(RockPaperScissors()); }).join();
        VerifyEquilibrium(RockPaperScissors(), nash);
    }

    void noStrategiesNoEquilibrium()
    {
        const NashEquilibrium nash = MaxEntropyNash(SquareMatrix(0));
        QVERIFY(nash.Mass.empty() && nash.Rating.empty());
        QCOMPARE(nash.Exploitability, 0.0);
    }
};

QTEST_GUILESS_MAIN(NashTest)
#include "test_nash.moc"
