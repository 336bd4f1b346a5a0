#include <QTest>

#include "ratings/bradleyterry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <stdexcept>

using namespace ormic;

Q_DECLARE_METATYPE(ormic::SquareMatrix)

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
        const BradleyTerryFit fit = FitBradleyTerry(t.Score, t.Games);
        QCOMPARE(fit.Elo.size(), elo.size());
        QVERIFY(std::abs(Mean(fit.Elo)) < 1e-9);
        int covered = 0;
        for (std::size_t i = 0; i < elo.size(); ++i) {
            const double half = (fit.High[i] - fit.Low[i]) / 2;
            QVERIFY(std::abs(fit.Low[i] + half - fit.Elo[i]) < 1e-9);
            // The information about one strength is about sum_j N p (1 - p)
            // over its pairs; the constraint takes away a little.
            double information = 0;
            for (std::size_t j = 0; j < elo.size(); ++j) {
                const double win = 1 / (1 + std::pow(10.0, (elo[j] - elo[i]) / 400));
                information += j == i ? 0 : 301 * win * (1 - win);
            }
            const double expected = 1.959963984540054 * EloPerNatural / std::sqrt(information);
            QVERIFY2(half > 0.85 * expected && half < expected, qPrintable(QStringLiteral("%1: %2").arg(i).arg(half)));
            const double error = fit.Elo[i] - elo[i];
            QVERIFY2(std::abs(error) < 1.6 * half, qPrintable(QStringLiteral("%1: %2").arg(i).arg(error)));
            covered += std::abs(error) <= half;
        }
        QVERIFY2(covered >= 10, qPrintable(QString::number(covered)));
    }

    // Two strategies: the fit is the virtual draw's log-odds, and the
    // interval the inverse of the information N p (1 - p) split between the two.
    void twoStrategiesHaveTheClosedForm()
    {
        SquareMatrix score(2), games(2);
        score(0, 1) = 70;  // say 60 wins and 20 draws
        score(1, 0) = 30;
        games(0, 1) = games(1, 0) = 100;
        const BradleyTerryFit fit = FitBradleyTerry(score, games);
        const double p = 70.5 / 101;
        const double difference = std::log(p / (1 - p)) * EloPerNatural;
        QVERIFY(std::abs(fit.Elo[0] - difference / 2) < 1e-9);
        QVERIFY(std::abs(fit.Elo[1] + difference / 2) < 1e-9);
        const double half = 1.959963984540054 * std::sqrt(1 / (101 * p * (1 - p)) / 4) * EloPerNatural;
        for (std::size_t i = 0; i < 2; ++i) {
            QVERIFY(std::abs(fit.High[i] - fit.Elo[i] - half) < 1e-9);
            QVERIFY(std::abs(fit.Elo[i] - fit.Low[i] - half) < 1e-9);
        }
    }

    // Without the prior the strongest would run off to infinity.
    void anUnbeatenStrategyStaysFinite()
    {
        Tournament t = Simulate({-100, 0, 100, 200}, 200, 7);
        for (std::size_t j = 0; j < 3; ++j) {
            t.Score(3, j) = 200;
            t.Score(j, 3) = 0;
        }
        const BradleyTerryFit fit = FitBradleyTerry(t.Score, t.Games);
        for (std::size_t i = 0; i < 4; ++i)
            QVERIFY(std::isfinite(fit.Elo[i]) && std::isfinite(fit.Low[i]) && std::isfinite(fit.High[i]));
        QVERIFY(fit.Low[3] > fit.High[2]);
        QVERIFY(fit.Elo[3] < 2000);
        QVERIFY(std::abs(Mean(fit.Elo)) < 1e-9);
    }

    void drawsAloneRateAllAlike()
    {
        SquareMatrix score(3, 5), games(3, 10);
        for (std::size_t i = 0; i < 3; ++i)
            score(i, i) = games(i, i) = 0;
        const BradleyTerryFit fit = FitBradleyTerry(score, games);
        for (std::size_t i = 0; i < 3; ++i) {
            QVERIFY(std::abs(fit.Elo[i]) < 1e-9);
            QVERIFY(fit.Low[i] < -10 && fit.High[i] > 10);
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
            FitBradleyTerry(score, games);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).startsWith("Bradley-Terry: "), e.what());
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(BradleyTerryTest)
#include "test_bradleyterry.moc"
