#include <QTest>

#include "arena-cli/tables.h"

using namespace ormic;

namespace {

SweepSettings Settings(bool race)
{
    SweepSettings settings;
    settings.Scenario = "three-way.json";
    settings.Strain = 3;
    settings.Step = 10;
    settings.Runs = 40;
    settings.Seed = 1;
    settings.Race = race;
    return settings;
}

} // namespace

class SweepReportTest : public QObject {
    Q_OBJECT

private slots:
    // Whether the best split is ahead of the second is judged by the
    // intervals the sweep went by, and the report names them: a plain
    // sweep by the table's one-look intervals, a race by the wider ones
    // that hold over all its rounds at once, printed beside the verdict.
    // 40 of 40 against 23 of 40 are apart at one look (91.2 % ... 100 %
    // against 42.2 % ... 71.5 %) and not under the race's intervals for a
    // budget of 40 (76.0 % ... 100 % against 33.5 % ... 81.5 %); 40 of 40
    // against 10 of 40 are apart under both.
    void saysWhichIntervalsPartTheBestTwo_data()
    {
        QTest::addColumn<qint64>("secondWins");
        QTest::addColumn<bool>("race");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("close, one look") << 23ll << false
                                         << "The best split 10/40/50 is ahead of the second, 10/30/60, beyond their intervals.\n";
        QTest::newRow("close, a race") << 23ll << true
                                       << "The best split 10/40/50 is not clearly ahead of the second, 10/30/60: the race's "
                                          "intervals, 95% over all its rounds at once (76.0% - 100.0% against 33.5% - 81.5%) "
                                          "overlap.\n";
        QTest::newRow("far, one look") << 10ll << false
                                       << "The best split 10/40/50 is ahead of the second, 10/30/60, beyond their intervals.\n";
        QTest::newRow("far, a race") << 10ll << true
                                     << "The best split 10/40/50 is ahead of the second, 10/30/60, beyond the race's "
                                        "intervals, 95% over all its rounds at once (76.0% - 100.0% against 1.0% - 49.0%).\n";
    }
    void saysWhichIntervalsPartTheBestTwo()
    {
        QFETCH(qint64, secondWins);
        QFETCH(bool, race);
        QFETCH(QString, verdict);
        const std::vector<SweepRow> rows{{{0, 0, 100}, 11, 0, {}},
                                         {{10, 30, 60}, 40, secondWins, 212.0},
                                         {{10, 40, 50}, 40, 40, 192.5}};
        const QString report = QString::fromStdString(FormatSweepReport(rows, Settings(race), std::nullopt, 0));
        QVERIFY2(report.contains(verdict), qPrintable(report));
        QCOMPARE(report.contains("Runs played: 91 of the 120 a full sweep plays"), race);
    }
};

QTEST_APPLESS_MAIN(SweepReportTest)
#include "test_sweepreport.moc"
