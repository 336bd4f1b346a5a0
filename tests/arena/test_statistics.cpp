#include <QTest>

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
