#include <QTest>

#include <cmath>
#include <optional>
#include <random>

#include "arena/statistics.h"
#include "arena/tally.h"

using namespace ormic;

namespace {

RunResult Victory(int winner, int turn)
{
    RunResult r;
    r.End = Outcome::Victory;
    r.Winner = winner;
    r.Turn = turn;
    return r;
}

RunResult Ended(Outcome end, int turn)
{
    RunResult r;
    r.End = end;
    r.Turn = turn;
    return r;
}

// Values drawn at random from a few, each with its chance: a seeded stream,
// the same on every machine (mt19937_64's output is fixed by the standard;
// the library's distributions are not).
struct Draws {
    std::vector<double> Values;
    std::vector<double> Chances;  // adding up to 1

    double Mean() const
    {
        double mean = 0;
        for (std::size_t i = 0; i < Values.size(); ++i)
            mean += Values[i] * Chances[i];
        return mean;
    }
    double Next(std::mt19937_64 &random) const
    {
        double u = static_cast<double>(random() >> 11) * 0x1p-53;
        for (std::size_t i = 0; i + 1 < Values.size(); ++i) {
            if (u < Chances[i])
                return Values[i];
            u -= Chances[i];
        }
        return Values.back();
    }
};

// How often, of `sequences` seeded sequences of `looks` values, an interval
// misses the true mean at one look or more: the confidence sequence tuned
// for `looks` values and, when the values are 0 or 1, Wilson's 95 % interval
// looked at after every value as if each look were the only one.
struct EverMissed {
    double Sequence = 0;
    std::optional<double> Wilson;  // for 0 or 1 values only
};

EverMissed EverMissedOver(const Draws &draws, int sequences, int looks, std::uint64_t seed)
{
    const bool counts = draws.Values == std::vector<double>{0, 1};
    const double mean = draws.Mean();
    const ConfidenceSequence sequence(looks);
    std::mt19937_64 random(seed);
    int missedSequence = 0, missedWilson = 0;
    for (int s = 0; s < sequences; ++s) {
        double sum = 0;
        bool sequenceMissed = false, wilsonMissed = false;
        for (std::int64_t n = 1; n <= looks; ++n) {
            sum += draws.Next(random);
            const Interval cs = sequence.At(sum, n);
            sequenceMissed = sequenceMissed || mean < cs.Low || mean > cs.High;
            if (counts) {
                const Interval wilson = WilsonInterval(static_cast<std::int64_t>(sum), n);
                wilsonMissed = wilsonMissed || mean < wilson.Low || mean > wilson.High;
            }
        }
        missedSequence += sequenceMissed;
        missedWilson += wilsonMissed;
    }
    EverMissed missed{static_cast<double>(missedSequence) / sequences, std::nullopt};
    if (counts)
        missed.Wilson = static_cast<double>(missedWilson) / sequences;
    return missed;
}

// The half-width of the sequence's interval at a mean of one half, where
// nothing is clipped once it is narrower than one.
double HalfWidth(const ConfidenceSequence &sequence, std::int64_t count)
{
    const Interval i = sequence.At(static_cast<double>(count) / 2, count);
    return (i.High - i.Low) / 2;
}

} // namespace

class StatisticsTest : public QObject {
    Q_OBJECT

private slots:
    // Worked by hand from p = k/n, c = (p + z²/2n) / (1 + z²/n) and
    // h = z / (1 + z²/n) · sqrt(p(1 - p)/n + z²/4n²); z = 2 keeps the roots plain.
    void wilson_data()
    {
        QTest::addColumn<qint64>("successes");
        QTest::addColumn<qint64>("trials");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("none of 4: c = h = 1/4") << 0ll << 4ll << 2.0 << 0.0 << 0.5;
        QTest::newRow("all of 4: c = 3/4, h = 1/4") << 4ll << 4ll << 2.0 << 0.5 << 1.0;
        QTest::newRow("1 of 4: c = 3/8, h = sqrt(0.109375)") << 1ll << 4ll << 2.0 << 0.375 - 0.33071891388307384
                                                             << 0.375 + 0.33071891388307384;
        QTest::newRow("5 of 10: c = 1/2, h = 2 sqrt(0.035)/1.4") << 5ll << 10ll << 2.0 << 0.5 - 0.13363062095621219 * 2
                                                              << 0.5 + 0.13363062095621219 * 2;
        // 1 of 1 at 95 %: the low end is 1 / (1 + z²) with z² = 3.841458820694124.
        QTest::newRow("1 of 1 at 95 %") << 1ll << 1ll << Z95 << 1 / 4.841458820694124 << 1.0;
        QTest::newRow("no trials: nothing known") << 0ll << 0ll << Z95 << 0.0 << 1.0;
    }
    void wilson()
    {
        QFETCH(qint64, successes);
        QFETCH(qint64, trials);
        QFETCH(double, z);
        QFETCH(double, low);
        QFETCH(double, high);
        const Interval i = WilsonInterval(successes, trials, z);
        QVERIFY2(std::abs(i.Low - low) < 1e-12, qPrintable(QString::number(i.Low, 'g', 17)));
        QVERIFY2(std::abs(i.High - high) < 1e-12, qPrintable(QString::number(i.High, 'g', 17)));
    }

    // A strain that never won has its interval start at 0, and one that won
    // every run has it end at 1, exactly: the summary prints these bounds, and
    // a bound of 1e-17 would tell the reader of a file that it won sometimes.
    void wilsonBoundsAreExactAtNoneAndAll()
    {
        for (const double z : {Z95, 1.0, 2.0, 3.0})
            for (qint64 n = 1; n <= 5000; n += n < 200 ? 1 : 97) {
                const Interval none = WilsonInterval(0, n, z);
                const Interval all = WilsonInterval(n, n, z);
                QVERIFY2(none.Low == 0.0, qPrintable(QStringLiteral("0 of %1, z %2: low %3").arg(n).arg(z).arg(none.Low, 0, 'g', 17)));
                QVERIFY2(all.High == 1.0, qPrintable(QStringLiteral("%1 of %1, z %2: high %3").arg(n).arg(z).arg(all.High, 0, 'g', 17)));
                // The other ends mirror each other: z²/(n + z²) and n/(n + z²).
                const double z2 = z * z, nd = static_cast<double>(n);
                QVERIFY(std::abs(none.High - z2 / (nd + z2)) < 1e-15);
                QVERIFY(std::abs(all.Low - nd / (nd + z2)) < 1e-15);
            }
    }

    // The sequence's promise, checked by simulation: of 2,000 seeded
    // sequences of 300 values, those whose interval misses the true mean at
    // any look are at most 5 %, give or take the simulation's own error
    // (three standard errors of 0.5 %). Wilson's 95 % interval, looked at
    // after every value in the same sequences, misses several times as
    // often: each look is another chance to miss, which is why a race that
    // looks after every round needs the sequence.
    void confidenceSequenceHoldsAtEveryLook_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("chances");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("a fair coin") << QList<double>{0, 1} << QList<double>{0.5, 0.5} << 1ull;
        QTest::newRow("a win in five") << QList<double>{0, 1} << QList<double>{0.8, 0.2} << 2ull;
        QTest::newRow("nine wins in ten") << QList<double>{0, 1} << QList<double>{0.1, 0.9} << 3ull;
        QTest::newRow("a win in twenty") << QList<double>{0, 1} << QList<double>{0.95, 0.05} << 4ull;
        QTest::newRow("halves, mean 1/2") << QList<double>{0, 0.5, 1} << QList<double>{0.4, 0.2, 0.4} << 5ull;
        QTest::newRow("halves, mean 0.75") << QList<double>{0, 0.5, 1} << QList<double>{0.1, 0.3, 0.6} << 6ull;
    }
    void confidenceSequenceHoldsAtEveryLook()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, chances);
        QFETCH(quint64, seed);
        const int sequences = 2000;
        const EverMissed missed =
            EverMissedOver({{values.begin(), values.end()}, {chances.begin(), chances.end()}}, sequences, 300, seed);
        const double margin = 3 * std::sqrt(0.05 * 0.95 / sequences);
        QVERIFY2(missed.Sequence <= 0.05 + margin, qPrintable(QString::number(missed.Sequence)));
        if (!missed.Wilson)
            return;
        qInfo("ever missed in %d sequences: the confidence sequence %.4f, Wilson's interval at every look %.4f",
              sequences, missed.Sequence, *missed.Wilson);
        // Four times the 5 % and more.
        QVERIFY2(*missed.Wilson >= 0.2, qPrintable(QString::number(*missed.Wilson)));
    }

    // Before any value nothing is known; a count below zero is no count.
    void confidenceSequenceOfNoValues()
    {
        const ConfidenceSequence sequence(200);
        QCOMPARE(sequence.At(0, 0), (Interval{0, 1}));
        QCOMPARE(sequence.At(3, 0), (Interval{0, 1}));
        QCOMPARE(sequence.At(0, -5), (Interval{0, 1}));
    }

    // The boundary is where the normal mixture's martingale,
    // sqrt(rho / (V + rho)) exp(S^2 / (2 (V + rho))) with V = n/4, reaches
    // 1/alpha (Ville's inequality then bounds the chance it ever does), and
    // rho makes the boundary narrowest at `tightAt`: log((V + rho) / (rho
    // alpha^2)) = V / rho there. One value worked apart in 30 digits: 200
    // values, alpha 0.05, 100 values of mean 1/2 give a half-width of
    // 0.153933126906775..., with rho = 6.08867443493284...
    void confidenceSequenceIsTheNormalMixtureBoundary_data()
    {
        QTest::addColumn<qint64>("tightAt");
        QTest::addColumn<double>("alpha");
        QTest::newRow("200 runs, 95 %") << 200ll << 0.05;
        QTest::newRow("40 runs, 95 %") << 40ll << 0.05;
        QTest::newRow("5,000 runs, 99 %") << 5000ll << 0.01;
        QTest::newRow("one run, 90 %") << 1ll << 0.1;
    }
    void confidenceSequenceIsTheNormalMixtureBoundary()
    {
        QFETCH(qint64, tightAt);
        QFETCH(double, alpha);
        const ConfidenceSequence sequence(tightAt, alpha);
        const double rho = sequence.Rho();
        const double tight = static_cast<double>(tightAt) / 4;
        QVERIFY(std::abs(std::log((tight + rho) / (rho * alpha * alpha)) - tight / rho) < 1e-9 * tight / rho);
        for (const std::int64_t n : {1, 2, 7, 40, 199, 200, 1000, 100000}) {
            const double half = HalfWidth(sequence, n);
            if (half >= 0.5)
                continue;  // clipped at 0 and 1
            const double v = static_cast<double>(n) / 4 + rho;
            const double s = static_cast<double>(n) * half;
            const double martingale = std::sqrt(rho / v) * std::exp(s * s / (2 * v));
            QVERIFY2(std::abs(martingale * alpha - 1) < 1e-9,
                     qPrintable(QStringLiteral("n %1: %2").arg(n).arg(martingale)));
        }
        if (tightAt == 200 && alpha == 0.05) {
            QVERIFY(std::abs(rho - 6.08867443493284) < 1e-12);
            QVERIFY(std::abs(HalfWidth(sequence, 100) - 0.153933126906775) < 1e-12);
        }
    }

    // Narrowest at the count it is tuned for: a sequence tuned for fewer or
    // more values is wider there.
    void confidenceSequenceIsNarrowestWhereTuned()
    {
        for (const std::int64_t tightAt : {10, 40, 200, 5000}) {
            const double here = HalfWidth(ConfidenceSequence(tightAt), tightAt);
            for (const std::int64_t other : {tightAt / 2, tightAt * 2, tightAt * 10})
                QVERIFY2(HalfWidth(ConfidenceSequence(other), tightAt) > here,
                         qPrintable(QStringLiteral("tuned for %1, looked at %2").arg(other).arg(tightAt)));
        }
    }

    // Symmetric about the mean, narrowing with every value, and clipped to
    // 0 ... 1 exactly: no value lies outside it.
    void confidenceSequenceNarrowsAboutTheMean()
    {
        const ConfidenceSequence sequence(200);
        double width = 1;
        for (std::int64_t n = 1; n <= 2000; ++n) {
            const double nd = static_cast<double>(n);
            const Interval none = sequence.At(0, n);
            const Interval all = sequence.At(nd, n);
            QCOMPARE(none.Low, 0.0);
            QCOMPARE(all.High, 1.0);
            QVERIFY(std::abs(none.High - (1 - all.Low)) < 1e-15);
            const Interval i = sequence.At(0.3 * nd, n);
            QVERIFY(i.Low >= 0 && i.High <= 1);
            if (i.Low > 0 && i.High < 1)
                QVERIFY(std::abs((0.3 - i.Low) - (i.High - 0.3)) < 1e-12);
            const double now = HalfWidth(sequence, n) * 2;
            QVERIFY2(now < width || width == 1,
                     qPrintable(QStringLiteral("n %1: %2 after %3").arg(n).arg(now).arg(width)));
            width = now;
        }
        // Wider than Wilson's one look, the price of holding at every one.
        QVERIFY(HalfWidth(sequence, 200) > (WilsonInterval(100, 200).High - WilsonInterval(100, 200).Low) / 2);
    }

    void quantiles_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("expected");
        QTest::newRow("median of an odd count, unsorted") << QList<double>{9, 1, 5} << 0.5 << 5.0;
        QTest::newRow("median of an even count: mean of the middle two") << QList<double>{10, 1, 7, 3} << 0.5 << 5.0;
        QTest::newRow("one value is every quantile") << QList<double>{42} << 0.9 << 42.0;
        QTest::newRow("lowest") << QList<double>{4, 2, 8} << 0.0 << 2.0;
        QTest::newRow("highest") << QList<double>{4, 2, 8} << 1.0 << 8.0;
        // h = 10 · 0.1 = 1 exactly: the second smallest; h = 9: the tenth.
        QTest::newRow("10th percentile of 0 ... 10") << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0} << 0.1 << 1.0;
        QTest::newRow("90th percentile of 0 ... 10") << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0} << 0.9 << 9.0;
        // h = 3 · 0.25 = 0.75: 10 + 0.75 · (20 - 10).
        QTest::newRow("between neighbours") << QList<double>{40, 30, 20, 10} << 0.25 << 17.5;
    }
    void quantiles()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, q);
        QFETCH(double, expected);
        const std::optional<double> got = Quantile({values.begin(), values.end()}, q);
        QVERIFY(got.has_value());
        QCOMPARE(*got, expected);
    }

    void emptyHasNoQuantileMedianOrMean()
    {
        QVERIFY(!Quantile({}, 0.5));
        QVERIFY(!Median({}));
        QVERIFY(!Mean({}));
        const std::vector<double> values{1, 2, 4, 9};
        QCOMPARE(*Mean(values), 4.0);
        QCOMPARE(*Median(values), 3.0);
    }

    void summaryCountsOutcomesAndVictoryTurns()
    {
        // Strain 1 wins at turns 10, 30, 20; strain 3 at 7; one extinction
        // at turn 4, one limit at turn 99 (a limit of 100 turns).
        const std::vector<RunResult> runs{Victory(0, 10), Victory(0, 30), Ended(Outcome::Extinct, 4),
                                          Victory(2, 7),  Victory(0, 20), Ended(Outcome::Limit, 99)};
        const BatchSummary s = Summarize(runs, 3);
        QCOMPARE(s.Runs, std::int64_t{6});
        QCOMPARE(s.Extinct, std::int64_t{1});
        QCOMPARE(s.Limit, std::int64_t{1});
        QCOMPARE(s.TurnsSimulated, std::int64_t{11 + 31 + 5 + 8 + 21 + 100});
        QCOMPARE(s.Strains.size(), std::size_t{3});

        QCOMPARE(s.Strains[0].Wins, std::int64_t{3});
        QCOMPARE(s.Strains[0].WinRate, 0.5);
        QCOMPARE(s.Strains[0].WinInterval, WilsonInterval(3, 6));
        QCOMPARE(*s.Strains[0].MedianTurn, 20.0);
        QCOMPARE(*s.Strains[0].MeanTurn, 20.0);

        QCOMPARE(s.Strains[1].Wins, std::int64_t{0});
        QCOMPARE(s.Strains[1].WinRate, 0.0);
        QVERIFY(!s.Strains[1].MedianTurn);
        QVERIFY(!s.Strains[1].MeanTurn);

        QCOMPARE(s.Strains[2].Wins, std::int64_t{1});
        QCOMPARE(*s.Strains[2].MedianTurn, 7.0);
    }
};

QTEST_GUILESS_MAIN(StatisticsTest)
#include "test_statistics.moc"
