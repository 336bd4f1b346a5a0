/*
 * Checks the text that FormatProgress puts after its bar, one table row per case. The test cuts
 * the bar off and compares the rest exactly. The expected pace is (done - before) / seconds and
 * the time left is (total - done) / pace; both turn to dashes when no run was played or no time
 * has passed.
 */
#include <QTest>

#include "arena-cli/progress.h"

using namespace ormic;

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    // The pace and the time left come from this session's runs alone: a
    // resumed batch's kept runs were not played in its seconds.
    void paceCountsThisSessionsRuns_data()
    {
        // QFETCH needs the stored type to match the column's, hence the qint64{...} around the
        // literals below.
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("tail");  // the line after the bar

        QTest::newRow("fresh") << qint64{0} << qint64{50} << qint64{100} << 10.0 << "50/100 runs  5.0 runs/s  0:10 left";
        // 10 runs in 2 s make 5.0 runs/s, and the 54 to go take 10.8 s, shown as 0:11. Counting
        // the 36 kept runs would give 23.0 runs/s.
        QTest::newRow("resumed, some played") << qint64{36} << qint64{46} << qint64{100} << 2.0
                                              << "46/100 runs  5.0 runs/s  0:11 left";
        QTest::newRow("resumed, none played yet") << qint64{36} << qint64{36} << qint64{100} << 0.001
                                                  << "36/100 runs  -- runs/s  --:-- left";
        // One run in 0.5 s with 9 to go leaves 4.5 s, shown as 0:05.
        QTest::newRow("resumed near the end") << qint64{9990} << qint64{9991} << qint64{10000} << 0.5
                                              << "9991/10000 runs  2.0 runs/s  0:05 left";
        QTest::newRow("zero seconds") << qint64{0} << qint64{10} << qint64{100} << 0.0
                                      << "10/100 runs  -- runs/s  --:-- left";
        QTest::newRow("resumed, zero seconds") << qint64{10} << qint64{20} << qint64{100} << 0.0
                                               << "20/100 runs  -- runs/s  --:-- left";
        QTest::newRow("done") << qint64{0} << qint64{100} << qint64{100} << 4.0 << "100/100 runs  25.0 runs/s  0:00 left";
        QTest::newRow("resumed and done") << qint64{90} << qint64{100} << qint64{100} << 4.0
                                          << "100/100 runs  2.5 runs/s  0:00 left";
        // Nothing is left to play, yet without a pace the time stays dashes, not 0:00.
        QTest::newRow("resumed when all was kept") << qint64{100} << qint64{100} << qint64{100} << 0.001
                                                   << "100/100 runs  -- runs/s  --:-- left";
    }
    void paceCountsThisSessionsRuns()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(double, seconds);
        QFETCH(QString, tail);

        const std::string line = FormatProgress(done, total, seconds, before);
        // Only the closing bracket is searched for, so the bar's width and fill can change without
        // breaking the rows.
        const std::size_t bar = line.find("] ");
        QVERIFY2(line.starts_with('[') && bar != std::string::npos, line.c_str());
        QCOMPARE(QString::fromStdString(line.substr(bar + 2)), tail);
    }
};

QTEST_GUILESS_MAIN(ProgressTest)
#include "test_progress.moc"
