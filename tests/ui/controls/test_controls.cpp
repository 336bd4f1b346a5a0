// Reading numbers from the edits; where a window opens beside the main one.
#include <QTest>

#include "ui/controls/numberedit.h"
#include "ui/controls/placement.h"

using namespace ormic;

// Checks two free functions from tables of cases: ParseInt32 has to take plain digits up to
// 2147483647 and refuse signs, spaces and larger numbers, and PlaceBeside has to put a second
// window next to the main one where there is room. Qt Test runs a test slot once for each row of
// the _data slot of the same name, and QFETCH finds a value by its column's name. The main at the
// end creates no application object, so the code under test must do without one.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void parseInt32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");  // -1: refused
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("largest") << "2147483647" << qint64(2147483647);
        QTest::newRow("one more") << "2147483648" << qint64(-1);
        QTest::newRow("twelve digits") << "123456789012" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("minus") << "-1" << qint64(-1);
        QTest::newRow("plus") << "+3" << qint64(-1);
        QTest::newRow("space") << " 7" << qint64(-1);
        QTest::newRow("exponent") << "1e3" << qint64(-1);
        QTest::newRow("arabic-indic") << QString::fromUtf8("\u0663") << qint64(-1);
    }
    void parseInt32()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const auto parsed = ParseInt32(text);
        QCOMPARE(parsed.has_value(), value >= 0);
        if (parsed)
            QCOMPARE(qint64(*parsed), value);
    }

    // On a 1366 x 768 screen with the main window (630 x 630 with its frame)
    // where a user keeps it.
    void placeBeside_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right of it") << QRect(0, 20, 630, 630) << QSize(448, 560) << QPoint(630, 20);
        // The main window ends at 736 + 630 = 1366, the screen's edge, so the window goes left:
        // 736 - 448 = 288.
        QTest::newRow("left of it") << QRect(736, 20, 630, 630) << QSize(448, 560) << QPoint(288, 20);
        // 300 + 560 = 860 is past 768, so the top moves up to 768 - 560 = 208.
        QTest::newRow("too tall there: up") << QRect(0, 300, 630, 630) << QSize(448, 560) << QPoint(630, 208);
        // Both sides have 368 px free, too few for 1008; on this tie the left edge is expected.
        QTest::newRow("no room beside: the far edge") << QRect(368, 69, 630, 630) << QSize(1008, 736)
                                                      << QPoint(0, 0);
        // The right edge gives x = 1366 - 1008 = 358.
        QTest::newRow("main on the left: the right edge") << QRect(0, 69, 630, 630) << QSize(1008, 736)
                                                          << QPoint(358, 0);
        QTest::newRow("larger than the screen") << QRect(0, 0, 630, 630) << QSize(1500, 900) << QPoint(0, 0);
    }
    void placeBeside()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        QCOMPARE(PlaceBeside(QRect(0, 0, 1366, 768), main, size), at);
    }
};

QTEST_APPLESS_MAIN(ControlsTest)
#include "test_controls.moc"
