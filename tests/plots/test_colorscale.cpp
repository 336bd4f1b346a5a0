/*
 * Checks the colour scale through its lightness. Lightness is first tested alone against known
 * colours, and the later tests then use it to measure how evenly ViridisColor brightens from 0 to
 * 1. The remaining tests fix the colours at the ends, the handling of values outside the range,
 * and the choice of black or white text on a background.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "plots/colorscale.h"

using namespace ormic;

class TestColorScale : public QObject {
    Q_OBJECT

private slots:
    void lightness_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("lightness");
        // The scale runs from 0 to 100 and follows the eye, not the channel values: grey 119 is
        // already at 50, and full green is far lighter than full blue.
        QTest::newRow("black") << QColor(Qt::black) << 0.0;
        QTest::newRow("white") << QColor(Qt::white) << 100.0;
        QTest::newRow("middle grey") << QColor(119, 119, 119) << 50.0;
        QTest::newRow("pure green") << QColor(0, 255, 0) << 87.7;
        QTest::newRow("pure blue") << QColor(0, 0, 255) << 32.3;
    }

    void lightness()
    {
        QFETCH(QColor, color);
        QFETCH(double, lightness);
        QVERIFY2(std::abs(Lightness(color) - lightness) < 0.3, qPrintable(QString::number(Lightness(color))));
    }

    // Equal steps of the value are steps of lightness of about equal size,
    // never a step back, from dark violet to yellow.
    void viridisLightnessRisesEvenly()
    {
        constexpr int Steps = 1000;
        double previous = Lightness(ViridisColor(0));
        QVERIFY(previous < 20);
        for (int i = 1; i <= Steps; ++i) {
            const double l = Lightness(ViridisColor(double(i) / Steps));
            // The small slack is for rounding; a real step back is larger.
            QVERIFY2(l >= previous - 0.001, qPrintable(QStringLiteral("at %1: %2 after %3").arg(i).arg(l).arg(previous)));
            previous = l;
        }
        QVERIFY(previous > 85);
        for (int tenth = 0; tenth < 10; ++tenth) {
            const double rise = Lightness(ViridisColor((tenth + 1) / 10.0)) - Lightness(ViridisColor(tenth / 10.0));
            // Ten tenths share the whole rise, so each has to take about a tenth of it. A flat
            // stretch or a jump fails here even though the lightness never falls.
            QVERIFY2(rise > 6 && rise < 9, qPrintable(QStringLiteral("tenth %1 rises by %2").arg(tenth).arg(rise)));
        }
    }

    void viridisEnds_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0") << 0.0 << QColor(0x44, 0x01, 0x54);
        QTest::newRow("1") << 1.0 << QColor(0xfd, 0xe7, 0x25);
        QTest::newRow("middle") << 0.5 << QColor(0x21, 0x91, 0x8c);
        QTest::newRow("below 0 clamps") << -3.0 << QColor(0x44, 0x01, 0x54);
        QTest::newRow("above 1 clamps") << 1.7 << QColor(0xfd, 0xe7, 0x25);
        // NaN compares false with everything, so it gets a row apart from the clamped values.
        QTest::newRow("not a number is 0") << std::numeric_limits<double>::quiet_NaN() << QColor(0x44, 0x01, 0x54);
        QTest::newRow("infinity is 1") << std::numeric_limits<double>::infinity() << QColor(0xfd, 0xe7, 0x25);
    }

    void viridisEnds()
    {
        QFETCH(double, x);
        QFETCH(QColor, color);
        QCOMPARE(ViridisColor(x), color);
    }

    void textColor()
    {
        QCOMPARE(TextColorOn(ViridisColor(0)), QColor(Qt::white));
        QCOMPARE(TextColorOn(ViridisColor(1)), QColor(Qt::black));
        // A light grey, lightness about 81, checks a background that is not from the scale.
        QCOMPARE(TextColorOn(QColor(0xC8, 0xC8, 0xC8)), QColor(Qt::black));
    }
};

QTEST_MAIN(TestColorScale)
#include "test_colorscale.moc"
