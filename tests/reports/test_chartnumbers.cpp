// The numbers behind the charts: the counts the history keeps per turn,
// which bar a column belongs to, and the words that tell them.
#include "reports/barchart.h"
#include "reports/chartnumbers.h"
#include "reports/historychart.h"
#include "reports/historycounts.h"
#include "language/language.h"
#include "model/rounding.h"

#include <QTest>

using namespace ormic;

namespace {

std::vector<TVirus> table(std::initializer_list<int> counts)
{
    std::vector<TVirus> viruses;
    for (const int count : counts)
        viruses.push_back({.Color = 0x0000FF, .Count = count});
    return viruses;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class ChartNumbersTest : public QObject {
    Q_OBJECT

private slots:
    void cellsInWords_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0 клеток";
        QTest::newRow("1") << 1 << "1 клетка";
        QTest::newRow("2") << 2 << "2 клетки";
        QTest::newRow("4") << 4 << "4 клетки";
        QTest::newRow("5") << 5 << "5 клеток";
        QTest::newRow("11") << 11 << "11 клеток";
        QTest::newRow("12") << 12 << "12 клеток";
        QTest::newRow("14") << 14 << "14 клеток";
        QTest::newRow("21") << 21 << "21 клетка";
        QTest::newRow("111") << 111 << "111 клеток";
        QTest::newRow("1222") << 1222 << "1\u00A0222 клетки";
        QTest::newRow("2500") << 2500 << "2\u00A0500 клеток";
    }

    void cellsInWords()
    {
        QFETCH(int, cells);
        QFETCH(QString, text);
        QCOMPARE(CellsText(cells), text);
    }

    // English counts cells by its own two forms and writes a share with a
    // decimal point; Russian chosen again is as before.
    void englishWords_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("0") << 0 << "0 cells" << "Virus #4: 0 cells, 0.0% of the field";
        QTest::newRow("1") << 1 << "1 cell" << "Virus #4: 1 cell, 0.0% of the field";
        QTest::newRow("2") << 2 << "2 cells" << "Virus #4: 2 cells, 0.1% of the field";
        QTest::newRow("21") << 21 << "21 cells" << "Virus #4: 21 cells, 0.8% of the field";
        QTest::newRow("2500") << 2500 << "2,500 cells" << "Virus #4: 2,500 cells, 100.0% of the field";
    }

    void englishWords()
    {
        QFETCH(int, cells);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        const QString russian = BarToolTip(4, cells);
        UseLanguage(Language::English);
        const QString english = CellsText(cells), englishTip = BarToolTip(4, cells);
        UseLanguage(Language::Russian);
        QCOMPARE(english, text);
        QCOMPARE(englishTip, tooltip);
        QCOMPARE(BarToolTip(4, cells), russian);
    }

    // Tenths of a percent of 2,500 cells, halves to even.
    void shareOfTheField_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0,0 %";
        QTest::newRow("one cell, 0.04 %") << 1 << "0,0 %";
        QTest::newRow("two cells, 0.08 %") << 2 << "0,1 %";
        QTest::newRow("a quarter") << 625 << "25,0 %";
        QTest::newRow("1234 cells, 49.36 %") << 1234 << "49,4 %";
        QTest::newRow("all") << 2500 << "100,0 %";
    }

    void shareOfTheField()
    {
        QFETCH(int, cells);
        QFETCH(QString, text);
        QCOMPARE(FieldShareText(cells), text);
    }

    // Each column of the chart belongs to the bar standing on it or to the
    // gap right of it; the edges are those the bars are drawn with.
    void barUnderAColumn_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<std::vector<int>>("columns");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("no bars") << 0 << std::vector{0, 100} << std::vector{-1, -1};
        QTest::newRow("one bar") << 1 << std::vector{-1, 0, 198, 199} << std::vector{-1, 0, 0, -1};
        // Two bars: 0 ... 98 with the gap at 99, then 100 ... 197.
        QTest::newRow("two bars") << 2 << std::vector{98, 99, 100, 198} << std::vector{0, 0, 1, 1};
        // Three bars start at 0, 66 and 133.
        QTest::newRow("three bars") << 3 << std::vector{65, 66, 132, 133} << std::vector{0, 1, 1, 2};
        QTest::newRow("a hundred bars") << 100 << std::vector{0, 1, 2, 198} << std::vector{0, 0, 1, 99};
    }

    void barUnderAColumn()
    {
        QFETCH(int, bars);
        QFETCH(std::vector<int>, columns);
        QFETCH(std::vector<int>, expected);
        for (std::size_t k = 0; k < columns.size(); ++k)
            QCOMPARE(BarAt(columns[k], bars, BarGraphWidth), expected[k]);
        // Every bar's own columns answer with that bar, as the chart draws them.
        for (int i = 0; i < bars; ++i)
            for (int x = static_cast<int>(RoundDiv(std::int64_t{i} * BarGraphWidth, bars));
                 x < RoundDiv(std::int64_t{i + 1} * BarGraphWidth - bars, bars); ++x)
                QCOMPARE(BarAt(x, bars, BarGraphWidth), i);
    }

    void countsKeptPerTurn()
    {
        HistoryCounts counts;
        QCOMPARE(counts.Last(), -1);
        QVERIFY(!counts.At(0));
        counts.Record(0, table({3, 0, 2500}));
        counts.Record(1, table({300, 0, 0, 7}));  // a fourth strain, counts past one byte
        counts.Record(4, table({0, 0}));          // turns 2 and 3 plotted nothing
        counts.Record(4, table({9, 9}));          // a turn comes once
        counts.Record(3, table({9, 9}));          // and never back
        counts.Record(5, {});                     // an empty table records nothing
        QCOMPARE(counts.Last(), 4);
        QCOMPARE(*counts.At(0), (HistoryTurn{3, {{1, 3}, {3, 2500}}}));
        QCOMPARE(*counts.At(1), (HistoryTurn{4, {{1, 300}, {4, 7}}}));
        QVERIFY(!counts.At(2));
        QVERIFY(!counts.At(3));
        QCOMPARE(*counts.At(4), (HistoryTurn{2, {}}));
        QVERIFY(!counts.At(5));
        QVERIFY(!counts.At(-1));
        counts.Clear();
        QCOMPARE(counts.Last(), -1);
    }

    // The chart keeps the counts of what it plots, from its first show on.
    void chartKeepsTheCountsOfItsPoints()
    {
        HistoryChart chart(Qt::gray, Qt::black, QFont());
        chart.DrawHistory(0, table({5}));
        chart.FormShow();  // covers what was drawn before
        QCOMPARE(chart.Counts().Last(), -1);
        chart.DrawHistory(0, table({5, 6}));
        chart.DrawHistory(1, table({0, 6}));
        QCOMPARE(*chart.Counts().At(1), (HistoryTurn{2, {{2, 6}}}));
    }

    // A duel costs 11 bytes a turn while both strains live; a hundred
    // living strains 305.
    void memoryPerTurn_data()
    {
        QTest::addColumn<int>("strains");
        QTest::addColumn<int>("bytes");
        QTest::newRow("duel") << 2 << 11;
        QTest::newRow("a hundred") << 100 << 305;
    }

    void memoryPerTurn()
    {
        QFETCH(int, strains);
        QFETCH(int, bytes);
        std::vector<TVirus> viruses(static_cast<std::size_t>(strains), TVirus{.Count = 20});
        HistoryCounts counts;
        const std::size_t empty = counts.Bytes();
        constexpr int Turns = 100'000;
        for (int turn = 0; turn < Turns; ++turn)
            counts.Record(turn, viruses);
        const double perTurn = double(counts.Bytes() - empty) / Turns;
        QVERIFY2(perTurn >= bytes && perTurn < bytes + 0.01, qPrintable(QString::number(perTurn)));
    }

    void words()
    {
        HistoryCounts counts;
        QCOMPARE(HistoryDescription(counts), QStringLiteral("На графике ещё нет ни одного хода."));
        QCOMPARE(HistoryToolTip(0, counts), QString());
        counts.Record(0, table({1200, 0, 21}));
        counts.Record(2, table({1, 0}));
        QCOMPARE(HistoryToolTip(0, counts),
                 QStringLiteral("Ход 0\nVirus #1: 1\u00A0200 клеток\nVirus #3: 21 клетка\nВирусов без клеток: 1"));
        QCOMPARE(HistoryToolTip(1, counts), QStringLiteral("Ход 1: вирусов не было"));
        QCOMPARE(HistoryToolTip(3, counts), QString());
        QCOMPARE(HistoryDescription(counts),
                 QStringLiteral("Последний ход на графике: 2. Virus #1: 1 клетка; вирусов без клеток: 1."));
        QCOMPARE(BarToolTip(2, 1234), QStringLiteral("Virus #2: 1\u00A0234 клетки, 49,4 % поля"));
        const std::vector<int> bars{1200, 0};
        QCOMPARE(BarChartDescription(7, bars),
                 QStringLiteral("Ход 7. Virus #1: 1\u00A0200 клеток, 48,0 % поля; Virus #2: 0 клеток, 0,0 % поля."));
        QCOMPARE(BarChartDescription(0, {}), QStringLiteral("Столбцов нет: ни одного хода с вирусами ещё не сделано."));
        QCOMPARE(TurnText(12), QStringLiteral("Сделано ходов: 12"));
    }

    // Many strains share the lines of a tooltip, four to a line.
    void manyStrainsShareLines()
    {
        HistoryCounts counts;
        std::vector<TVirus> viruses(12, TVirus{.Count = 2});
        counts.Record(0, viruses);
        const QStringList lines = HistoryToolTip(0, counts).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1 + 3 + 1);
        QCOMPARE(lines[1], QStringLiteral("Virus #1: 2 клетки; Virus #2: 2 клетки; Virus #3: 2 клетки; Virus #4: 2 клетки"));
        QCOMPARE(lines[4], QStringLiteral("Вирусов без клеток: 0"));
    }
};

QTEST_MAIN(ChartNumbersTest)
#include "test_chartnumbers.moc"
