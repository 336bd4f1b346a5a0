/*
 * Checks the plot helpers for axis ticks, Russian plural forms, fitting text into a width, and
 * number formatting. Qt Test runs each slot once for every row its `_data` partner adds, and
 * QFETCH reads the columns back by name, so names and types must agree in both. The language is
 * shared by the whole process: plural() selects Russian and leaves it selected.
 */
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

#include "language/language.h"
#include "paint/numbers.h"
#include "plots/plotstyle.h"

using namespace ormic;

class TestPlotStyle : public QObject {
    Q_OBJECT

private slots:
    void niceTicks_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("top");
        QTest::newRow("2500 cells in 5") << 2500.0 << 5 << 500.0 << 2500.0;
        // 1230 / 5 = 246 goes up to the round step 500, and the top is the first multiple of it
        // that covers 1230, so 1500 with three steps rather than five.
        QTest::newRow("1230 cells in 5") << 1230.0 << 5 << 500.0 << 1500.0;
        QTest::newRow("640 turns in 8") << 640.0 << 8 << 100.0 << 700.0;
        QTest::newRow("15 victories in 4") << 15.0 << 4 << 5.0 << 15.0;
        QTest::newRow("3 in 4") << 3.0 << 4 << 1.0 << 3.0;
        QTest::newRow("7 in 5") << 7.0 << 5 << 2.0 << 8.0;
        QTest::newRow("0.37 in 5") << 0.37 << 5 << 0.1 << 0.4;
        // A maximum of zero or less still gives a usable axis from 0 to 1, so no caller divides by
        // zero.
        QTest::newRow("nothing") << 0.0 << 5 << 1.0 << 1.0;
        QTest::newRow("negative") << -4.0 << 5 << 1.0 << 1.0;
        QTest::newRow("no steps wanted") << 40.0 << 0 << 50.0 << 50.0;
    }

    void niceTicks()
    {
        QFETCH(double, max);
        QFETCH(int, wanted);
        QFETCH(double, step);
        QFETCH(double, top);
        const plotstyle::Ticks ticks = plotstyle::NiceTicks(max, wanted);
        QCOMPARE(ticks.Step, step);
        QCOMPARE(ticks.Top, top);
    }

    void plural_data()
    {
        QTest::addColumn<long long>("count");
        QTest::addColumn<QString>("word");
        const long long one[] = {1, 21, 101, 1001, -1};
        const long long few[] = {2, 3, 4, 22, 34, 102};
        // 11 to 14 take this form despite their last digit, and so do 111, 112 and 114, while 21
        // and 22 go by the last digit.
        const long long many[] = {0, 5, 11, 12, 13, 14, 20, 25, 111, 112, 114, 1000};
        for (long long n : one)
            QTest::addRow("%lld", n) << n << "ход";
        for (long long n : few)
            QTest::addRow("%lld", n) << n << "хода";
        for (long long n : many)
            QTest::addRow("%lld", n) << n << "ходов";
    }

    // Counted words take Qt's plural forms, chosen by PluralCount whatever
    // the count's size.
    void plural()
    {
        QFETCH(long long, count);
        QFETCH(QString, word);
        UseLanguage(Language::Russian);
        QCOMPARE(QCoreApplication::translate("BatchPicture", "ходов", "after a count of turns", PluralCount(count)), word);
    }

    // A title too long for the picture shrinks, then ends in an ellipsis,
    // and leaves no ink past its width.
    void textWithin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("short") << QStringLiteral("Сценарий «duel»") << true;
        QTest::newRow("long") << QStringLiteral("Сценарий «three strains on a crowded field, the long evening variant»")
                              << false;
    }

    void textWithin()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(plotstyle::Font(20, true));
        painter.setPen(Qt::black);
        // Measured at full size, to confirm that this machine's font really makes the row short or
        // too long.
        const bool wide = QFontMetricsF(painter.font()).horizontalAdvance(text) > 200;
        plotstyle::DrawTextWithin(painter, QPointF(10, 20), Qt::AlignLeft | Qt::AlignVCenter, text, 200);
        painter.end();
        QCOMPARE(!wide, fits);
        // Columns are scanned left to right, so this ends as the rightmost dark one; -1, a blank
        // picture, fails the next check.
        int inkAt = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    inkAt = x;
        // The long text must pass x = 160, so cutting off far too much fails as well.
        QVERIFY(inkAt > 10 + (fits ? 50 : 150));
        // The text may reach x = 10 + 200 = 210; one more pixel is allowed.
        QVERIFY2(inkAt <= 211, qPrintable(QString::number(inkAt)));
    }

    void numbers()
    {
        QCOMPARE(plotstyle::Percent(0.625), QStringLiteral("62,5\u00A0%"));
        QCOMPARE(plotstyle::Percent(1.0, 0), QStringLiteral("100\u00A0%"));
        QCOMPARE(plotstyle::Number(2500), QStringLiteral("2\u00A0500"));
    }
};

QTEST_MAIN(TestPlotStyle)
#include "test_plotstyle.moc"
