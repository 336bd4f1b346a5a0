#include <QTest>

#include "model/model.h"

using namespace ormic;

namespace {
const std::array<TColor, 3> Palette{0x000080, 0x008000, 0x008080};
}

class ModelTest : public QObject {
    Q_OBJECT

private slots:
    void splitWorkedValues_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("toxic");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("vitality");
        QTest::newRow("1 1 0") << 1 << 1 << 0 << 35 << 45 << 20;
        QTest::newRow("1 2 1: 17.5 to even") << 1 << 2 << 1 << 18 << 45 << 37;
        QTest::newRow("3 0 1: 52.5 to even") << 3 << 0 << 1 << 52 << 10 << 38;
        QTest::newRow("10 10 10") << 10 << 10 << 10 << 23 << 33 << 44;
        QTest::newRow("0 0 1") << 0 << 0 << 1 << 0 << 10 << 90;
        QTest::newRow("99 0 0") << 99 << 0 << 0 << 70 << 10 << 20;
        QTest::newRow("0 3 9: just below 17.5") << 0 << 3 << 9 << 0 << 27 << 73;
        QTest::newRow("all zero: even split") << 0 << 0 << 0 << 23 << 33 << 44;
    }
    void splitWorkedValues()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, toxic);
        QFETCH(int, speed);
        QFETCH(int, vitality);
        const Split s = SplitPoints(a, b, c);
        QCOMPARE(s.Toxic, toxic);
        QCOMPARE(s.Speed, speed);
        QCOMPARE(s.Vitality, vitality);
    }

    void splitKeepsItsRangesForEveryDraw()
    {
        for (int a = 0; a < 100; ++a)
            for (int b = 0; b < 100; ++b)
                for (int c = 0; c < 100; ++c) {
                    const Split s = SplitPoints(a, b, c);
                    if (s.Toxic < 0 || s.Toxic > 70 || s.Speed < 10 || s.Speed > 80 || s.Vitality < 19
                        || s.Vitality > 90 || s.Toxic + s.Speed + s.Vitality != 100)
                        QFAIL(qPrintable(QStringLiteral("draw %1 %2 %3 gives %4/%5/%6")
                                             .arg(a).arg(b).arg(c).arg(s.Toxic).arg(s.Speed).arg(s.Vitality)));
                }
    }
};

QTEST_APPLESS_MAIN(ModelTest)
#include "test_model.moc"
