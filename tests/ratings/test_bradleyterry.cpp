#include <QTest>

#include "ratings/bradleyterry.h"

#include "shared/testsize.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <stdexcept>

using namespace ormic;

Q_DECLARE_METATYPE(ormic::SquareMatrix)
Q_DECLARE_METATYPE(std::vector<ormic::Identified>)
Q_DECLARE_METATYPE(std::vector<std::size_t>)

namespace {

constexpr double EloPerNatural = 400 / std::numbers::ln10;

struct Tournament {
    SquareMatrix Score, Games;
};

// Every pair plays `games` games, i winning each with the model's probability.
Tournament Simulate(const std::vector<double> &elo, int games, std::uint64_t seed)
{
    const std::size_t n = elo.size();
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    Tournament t{SquareMatrix(n), SquareMatrix(n)};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const double win = 1 / (1 + std::pow(10.0, (elo[j] - elo[i]) / 400));
            for (int g = 0; g < games; ++g)
                (uniform(generator) < win ? t.Score(i, j) : t.Score(j, i)) += 1;
            t.Games(i, j) = t.Games(j, i) = games;
        }
    }
    return t;
}

double Mean(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The width the tests fit with; the arena's is its own.
constexpr double PriorElo = 400;

// Whether the intervals cover the true strengths measured as the fit
// measures them, from the core's mean, over many tournaments; the pairs
// that one side won entirely among them.
struct Coverage {
    int Intervals = 0, Covered = 0, Unrated = 0;
    long Pairs = 0, Saturated = 0;
    double Share() const { return static_cast<double>(Covered) / Intervals; }
};

Coverage Cover(const std::function<std::vector<double>(std::mt19937_64 &)> &draw, int tournaments, int games,
               std::uint64_t seed)
{
    std::mt19937_64 generator(seed);
    Coverage c;
    for (int k = 0; k < tournaments; ++k) {
        const std::vector<double> elo = draw(generator);
        const Tournament t = Simulate(elo, games, generator());
        const BradleyTerryFit fit = FitBradleyTerry(t.Score, t.Games, games, PriorElo);
        double core = 0;
        int members = 0;
        for (std::size_t i = 0; i < elo.size(); ++i)
            if (fit.Status[i] == Identified::Yes) {
                core += elo[i];
                ++members;
            }
        core /= members;
        for (std::size_t i = 0; i < elo.size(); ++i) {
            for (std::size_t j = i + 1; j < elo.size(); ++j) {
                ++c.Pairs;
                c.Saturated += t.Score(i, j) == 0 || t.Score(j, i) == 0;
            }
            if (fit.Status[i] != Identified::Yes) {
                ++c.Unrated;
                continue;
            }
            ++c.Intervals;
            c.Covered += fit.Low[i] <= elo[i] - core && elo[i] - core <= fit.High[i];
        }
    }
    return c;
}

} // namespace

class BradleyTerryTest : public QObject {
    Q_OBJECT

private slots:
    // Twelve strengths, 300 games a pair: the fit lands near them, its 95 %
    // intervals hold most of them, and its mean is 0 as theirs is.
    void knownStrengthsAreRecovered()
    {
        const std::vector<double> elo{-420, -300, -210, -150, -90, -30, 0, 40, 110, 190, 280, 580};
        QCOMPARE(Mean(elo), 0.0);
        const Tournament t = Simulate(elo, 300, 20240611);
        const BradleyTerryFit fit = FitBradleyTerry(t.Score, t.Games, 300, PriorElo);
        QCOMPARE(fit.Elo.size(), elo.size());
        QCOMPARE(fit.PriorElo, PriorElo);
        QVERIFY(std::abs(Mean(fit.Elo)) < 1e-9);
        int covered = 0;
        for (std::size_t i = 0; i < elo.size(); ++i) {
            QVERIFY(fit.Status[i] == Identified::Yes);
            const double half = (fit.High[i] - fit.Low[i]) / 2;
            QVERIFY(std::abs(fit.Low[i] + half - fit.Elo[i]) < 1e-9);
            // The information about one strength is about sum_j N p (1 - p)
            // over its pairs, plus the prior's; the mean takes away a little,
            // the rates' own variation moves it a little either way.
            double information = std::pow(EloPerNatural / PriorElo, 2);
            for (std::size_t j = 0; j < elo.size(); ++j) {
                const double win = 1 / (1 + std::pow(10.0, (elo[j] - elo[i]) / 400));
                information += j == i ? 0 : 300 * win * (1 - win);
            }
            const double expected = 1.959963984540054 * EloPerNatural / std::sqrt(information);
            QVERIFY2(half > 0.85 * expected && half < 1.1 * expected, qPrintable(QStringLiteral("%1: %2").arg(i).arg(half)));
            const double error = fit.Elo[i] - elo[i];
            QVERIFY2(std::abs(error) < 1.6 * half, qPrintable(QStringLiteral("%1: %2").arg(i).arg(error)));
            covered += std::abs(error) <= half;
        }
        QVERIFY2(covered >= 10, qPrintable(QString::number(covered)));
        // 580 stands clear of 280; -30 and 0 are not told apart.
        QCOMPARE(fit.RankBest[11], std::size_t(1));
        QCOMPARE(fit.RankWorst[11], std::size_t(1));
        QCOMPARE(fit.RankBest[5], std::size_t(6));
        QCOMPARE(fit.RankWorst[6], std::size_t(7));
        for (std::size_t i = 0; i < elo.size(); ++i)
            QVERIFY(fit.RankBest[i] <= 12 - i && 12 - i <= fit.RankWorst[i]);
    }

    // Two strategies, their rate r weighing as w games: the mode d = t_0 - t_1
    // solves w (r - p(d)) = P d / 2 (P the prior's precision in natural
    // units), each rating is d / 2 from the mean, and its variance is the
    // sandwich's along (1, -1): (2 v + P) / (2 (2 a + P)^2), a = w p (1 - p)
    // the curvature, v = w^2 m (1 - m) / N the rate's variation over its N
    // games, m smoothed. The same rate from fewer games gives the same
    // rating and a wider interval.
    void twoStrategiesHaveTheClosedForm_data()
    {
        QTest::addColumn<double>("wins");
        QTest::addColumn<double>("played");
        QTest::newRow("in full") << 70.0 << 100.0;  // say 60 wins and 20 draws
        QTest::newRow("stopped early") << 14.0 << 20.0;
    }

    void twoStrategiesHaveTheClosedForm()
    {
        QFETCH(double, wins);
        QFETCH(double, played);
        SquareMatrix score(2), games(2);
        score(0, 1) = wins;
        score(1, 0) = played - wins;
        games(0, 1) = games(1, 0) = played;
        const BradleyTerryFit fit = FitBradleyTerry(score, games, 100, PriorElo);
        const double d = (fit.Elo[0] - fit.Elo[1]) / EloPerNatural;
        const double precision = std::pow(EloPerNatural / PriorElo, 2);
        const double p = 1 / (1 + std::exp(-d));
        QVERIFY(std::abs(fit.Elo[0] + fit.Elo[1]) < 1e-9);
        QVERIFY2(std::abs(100 * (0.7 - p) - precision * d / 2) < 1e-9, qPrintable(QString::number(d)));
        // Below the likelihood's own maximum, the odds 70 : 30, by the prior's pull.
        QVERIFY(d < std::log(70.0 / 30) && d > 0.95 * std::log(70.0 / 30));
        const double a = 100 * p * (1 - p), m = (wins + 0.5) / (played + 1), v = 100 * 100 * m * (1 - m) / played;
        const double half = 1.959963984540054 * std::sqrt((2 * v + precision) / (2 * std::pow(2 * a + precision, 2)))
            * EloPerNatural;
        for (std::size_t i = 0; i < 2; ++i) {
            QVERIFY(std::abs(fit.High[i] - fit.Elo[i] - half) < 1e-9);
            QVERIFY(std::abs(fit.Elo[i] - fit.Low[i] - half) < 1e-9);
        }
    }

    // The strongest wins every game: the prior keeps it finite, and the fit
    // says that its number is the prior's. The others are measured from
    // their own mean.
    void anUnbeatenStrategyIsAboveTheData()
    {
        Tournament t = Simulate({-100, 0, 100, 200}, 200, 7);
        for (std::size_t j = 0; j < 3; ++j) {
            t.Score(3, j) = 200;
            t.Score(j, 3) = 0;
        }
        const BradleyTerryFit fit = FitBradleyTerry(t.Score, t.Games, 200, PriorElo);
        for (std::size_t i = 0; i < 4; ++i)
            QVERIFY(std::isfinite(fit.Elo[i]) && std::isfinite(fit.Low[i]) && std::isfinite(fit.High[i]));
        QCOMPARE(fit.Status, (std::vector<Identified>{Identified::Yes, Identified::Yes, Identified::Yes, Identified::Above}));
        QVERIFY(std::abs(fit.Elo[0] + fit.Elo[1] + fit.Elo[2]) < 1e-9);
        QVERIFY(fit.Elo[3] > fit.High[2]);
        // A wider prior puts it higher: the number is the prior's.
        const BradleyTerryFit wide = FitBradleyTerry(t.Score, t.Games, 200, 4 * PriorElo);
        QVERIFY(wide.Elo[3] > fit.Elo[3] + 200);
    }

    // Groups the games do not tie together: two strategies that only drew
    // each other and lost all else are below the core together, the one that
    // beat everyone above; the rest are the core. Without a core of more than
    // one, the first of the largest groups in the strategies' order is it.
    void groupsOutsideTheCore_data()
    {
        QTest::addColumn<SquareMatrix>("score");
        QTest::addColumn<std::vector<Identified>>("status");
        QTest::addColumn<std::vector<std::size_t>>("best");
        QTest::addColumn<std::vector<std::size_t>>("worst");
        using Places = std::vector<std::size_t>;
        const Tournament t = Simulate({0, 0, 0, 0, 0, 0}, 10, 3);
        SquareMatrix score = t.Score;
        auto win = [&score](std::size_t i, std::size_t j) {
            score(i, j) = 10;
            score(j, i) = 0;
        };
        for (std::size_t j : {0, 1, 2, 4, 5})
            win(3, j);
        for (std::size_t i : {0, 1, 2})
            for (std::size_t j : {4, 5})
                win(i, j);
        score(4, 5) = score(5, 4) = 5;
        using I = Identified;
        QTest::newRow("above, core, a drawn pair below")
            << score << std::vector<I>{I::Yes, I::Yes, I::Yes, I::Above, I::Below, I::Below}
            << Places{2, 2, 2, 1, 5, 5} << Places{4, 4, 4, 1, 6, 6};
        SquareMatrix chain(3);
        chain(0, 1) = chain(1, 2) = chain(0, 2) = 10;
        QTest::newRow("a chain") << chain << std::vector<I>{I::Yes, I::Below, I::Below}
                                 << Places{1, 2, 3} << Places{1, 2, 3};
        SquareMatrix reversed(3);
        reversed(2, 1) = reversed(1, 0) = reversed(2, 0) = 10;
        QTest::newRow("the chain reversed") << reversed << std::vector<I>{I::Yes, I::Above, I::Above}
                                    << Places{3, 2, 1} << Places{3, 2, 1};
    }

    void groupsOutsideTheCore()
    {
        QFETCH(SquareMatrix, score);
        QFETCH(std::vector<Identified>, status);
        QFETCH(std::vector<std::size_t>, best);
        QFETCH(std::vector<std::size_t>, worst);
        SquareMatrix games(score.N);
        for (std::size_t i = 0; i < score.N; ++i)
            for (std::size_t j = 0; j < score.N; ++j)
                games(i, j) = score(i, j) + score(j, i);
        const BradleyTerryFit fit = FitBradleyTerry(score, games, 10, PriorElo);
        QCOMPARE(fit.Status, status);
        QCOMPARE(fit.RankBest, best);
        QCOMPARE(fit.RankWorst, worst);
        double core = 0;
        for (std::size_t i = 0; i < score.N; ++i)
            core += status[i] == Identified::Yes ? fit.Elo[i] : 0;
        QVERIFY(std::abs(core) < 1e-9);
    }

    // What a 95 % posterior interval promises: strengths drawn from the
    // prior fall in their intervals 95 times in 100. Ten strategies, ten
    // games a pair, so that about a third of the pairs are won by one side
    // entirely.
    void intervalsCoverStrengthsDrawnFromThePrior()
    {
        std::normal_distribution<double> prior(0, PriorElo);
        const Coverage c = Cover(
            [&](std::mt19937_64 &g) {
                std::vector<double> elo(10);
                for (double &e : elo)
                    e = prior(g);
                return elo;
            },
            testing::SmallSizes() ? 20 : 600, 10, 42);
        const QString figures = QStringLiteral("%1 of %2 covered, %3 unrated, %4 of %5 pairs saturated")
                                    .arg(c.Covered).arg(c.Intervals).arg(c.Unrated).arg(c.Saturated).arg(c.Pairs);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(c.Saturated > c.Pairs / 4, qPrintable(figures));
        if (testing::SmallSizes())
            return;
        QVERIFY2(c.Share() > 0.94 && c.Share() < 0.975, qPrintable(figures));
    }

    // Fixed strengths as far apart as the duel's, the weakest and strongest
    // pairs always won by one side: the intervals still hold them about 95
    // times in 100, and widen as the runs go down.
    void intervalsCoverFixedStrengths()
    {
        const std::vector<double> elo{-700, -520, -330, -260, -100, -40, 60, 150, 310, 380, 500, 0};
        const Coverage many = Cover([&](std::mt19937_64 &) { return elo; }, testing::SmallSizes() ? 20 : 400, 40, 7);
        const QString figures = QStringLiteral("%1 of %2 covered, %3 unrated, %4 of %5 pairs saturated")
                                    .arg(many.Covered).arg(many.Intervals).arg(many.Unrated).arg(many.Saturated)
                                    .arg(many.Pairs);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(many.Saturated > many.Pairs / 10, qPrintable(figures));
        if (testing::SmallSizes())
            return;
        QVERIFY2(many.Share() > 0.94 && many.Share() < 0.975, qPrintable(figures));
    }

    // A game the model does not fit (a ring over a ranking, and a fortress
    // that draws every split), played in full and raced: the lopsided pairs
    // stop after 14 runs, the close ones play all 100. Each pair weighs
    // alike, so the two fits aim at the same strengths; every interval of
    // one overlaps the other's, the raced ones mostly wider.
    void racedAndFullAgreeWhereTheModelDoesNotFit()
    {
        const std::size_t n = 9;
        auto rate = [](std::size_t i, std::size_t j) {
            if (i == 8 || j == 8)
                return 0.5;
            const double ranking = (static_cast<double>(j) - static_cast<double>(i)) * 0.9;
            const double ring = (j - i) % 8 == 1 ? 1.5 : (j - i) % 8 == 7 ? -1.5 : 0;
            return 1 / (1 + std::exp(-(ranking + ring)));
        };
        std::mt19937_64 generator(11);
        int overlapping = 0, compared = 0, wider = 0;
        for (int round = 0; round < (testing::SmallSizes() ? 2 : 20); ++round) {
            Tournament full{SquareMatrix(n), SquareMatrix(n)}, raced{SquareMatrix(n), SquareMatrix(n)};
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = i + 1; j < n; ++j) {
                    const double p = rate(i, j);
                    std::binomial_distribution<int> hundred(100, p), fourteen(14, p);
                    const bool lopsided = std::abs(p - 0.5) > 0.4;
                    full.Score(i, j) = hundred(generator);
                    raced.Score(i, j) = lopsided ? fourteen(generator) : full.Score(i, j);
                    for (Tournament *t : {&full, &raced}) {
                        const double games = t == &raced && lopsided ? 14 : 100;
                        t->Games(i, j) = t->Games(j, i) = games;
                        t->Score(j, i) = games - t->Score(i, j);
                    }
                }
            const BradleyTerryFit a = FitBradleyTerry(full.Score, full.Games, 100, PriorElo);
            const BradleyTerryFit b = FitBradleyTerry(raced.Score, raced.Games, 100, PriorElo);
            for (std::size_t i = 0; i < n; ++i) {
                if (a.Status[i] != Identified::Yes || b.Status[i] != Identified::Yes)
                    continue;
                ++compared;
                overlapping += a.Low[i] <= b.High[i] && b.Low[i] <= a.High[i];
                wider += b.High[i] - b.Low[i] > a.High[i] - a.Low[i];
            }
        }
        QVERIFY2(overlapping == compared, qPrintable(QStringLiteral("%1 of %2").arg(overlapping).arg(compared)));
        QVERIFY(compared >= (testing::SmallSizes() ? 10 : 150));
        QVERIFY2(wider > compared / 2, qPrintable(QStringLiteral("%1 of %2 wider").arg(wider).arg(compared)));
    }

    void drawsAloneRateAllAlike()
    {
        SquareMatrix score(3, 5), games(3, 10);
        for (std::size_t i = 0; i < 3; ++i)
            score(i, i) = games(i, i) = 0;
        const BradleyTerryFit fit = FitBradleyTerry(score, games, 10, PriorElo);
        for (std::size_t i = 0; i < 3; ++i) {
            QVERIFY(std::abs(fit.Elo[i]) < 1e-9);
            QVERIFY(fit.Low[i] < -10 && fit.High[i] > 10);
        }
    }

    void badPriorsAreRefused_data()
    {
        QTest::addColumn<double>("width");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -400.0;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void badPriorsAreRefused()
    {
        QFETCH(double, width);
        const Tournament t = Simulate({0, 50, 100}, 10, 1);
        try {
            FitBradleyTerry(t.Score, t.Games, 10, width);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).contains("the prior's width must be a positive number"), e.what());
        }
    }

    void badTournamentsAreRefused_data()
    {
        QTest::addColumn<SquareMatrix>("score");
        QTest::addColumn<SquareMatrix>("games");
        QTest::addColumn<QString>("message");
        const Tournament good = Simulate({0, 50, 100}, 10, 1);
        QTest::newRow("sizes") << good.Score << SquareMatrix(2, 10) << "the scores are for 3 strategies but the games for 2";
        Tournament uneven = good;
        uneven.Score(0, 1) += 0.5;
        QTest::newRow("scores exceed games") << uneven.Score << uneven.Games << "strategies 0 and 1: their scores must add up";
        Tournament asymmetric = good;
        asymmetric.Games(2, 1) = 11;
        QTest::newRow("asymmetric games") << asymmetric.Score << asymmetric.Games << "strategies 1 and 2: their games";
        Tournament unmet = good;
        unmet.Games(0, 2) = unmet.Games(2, 0) = unmet.Score(0, 2) = unmet.Score(2, 0) = 0;
        QTest::newRow("never met") << unmet.Score << unmet.Games << "strategies 0 and 2: their games must be the same positive";
        Tournament negative = good;
        negative.Score(0, 2) = -1;
        negative.Score(2, 0) = 11;
        QTest::newRow("negative score") << negative.Score << negative.Games << "strategies 0 and 2: a score cannot be negative";
        Tournament self = good;
        self.Games(1, 1) = 4;
        QTest::newRow("games against itself") << self.Score << self.Games << "strategies 1 and 1: a strategy plays no games";
        Tournament missing = good;
        missing.Score(2, 1) = std::nan("");
        QTest::newRow("not a number") << missing.Score << missing.Games << "the scores: entry (2, 1) is nan";
    }

    void badTournamentsAreRefused()
    {
        QFETCH(SquareMatrix, score);
        QFETCH(SquareMatrix, games);
        QFETCH(QString, message);
        try {
            FitBradleyTerry(score, games, 10, PriorElo);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).startsWith("Bradley-Terry: "), e.what());
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(BradleyTerryTest)
#include "test_bradleyterry.moc"
