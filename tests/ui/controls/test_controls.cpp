// Reading numbers from the edits.
#include <QTest>

#include "ui/controls/numberedit.h"

using namespace ormic;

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
};

QTEST_APPLESS_MAIN(ControlsTest)
#include "test_controls.moc"
