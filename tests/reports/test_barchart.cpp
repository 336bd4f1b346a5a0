/*
 * Draws bar charts into small images and compares single pixels, or whole images, with positions
 * worked out by hand. The chart is 199 columns by 88 rows inside a black frame, and each virus
 * gets a bar with a black outline filled in its own colour. Bar edges and heights come from
 * integer divisions rounded half to even, so that rounding is tested by itself as well. The other
 * tables place bars on the halves, where another rounding rule would shift an edge by one pixel.
 */
#include <QtTest>

#include <vector>

#include "reports/barchart.h"
#include "model/rounding.h"
#include "paint/canvas.h"

using namespace ormic;

namespace {

// TColor keeps red in the low byte and blue in the high one, so 0x0000FF is red. Image pixels are
// QRgb, the other way round, and are compared only after ToQRgb.
constexpr TColor Green = 0x008000;
constexpr TColor Red = 0x0000FF;
const QRgb Black = ToQRgb(colors::Black);
const QRgb White = ToQRgb(colors::White);

std::vector<TVirus> VirusesWithCounts(const std::vector<int> &counts)
{
    // The first two entries equal Green and Red, which the tests expect for viruses 0 and 1. From
    // the sixth virus on the colours repeat.
    static constexpr TColor palette[] = {0x008000, 0x0000FF, 0x808000, 0xFF0000, 0x000080};
    std::vector<TVirus> viruses(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        viruses[i].Color = palette[i % std::size(palette)];
        viruses[i].Count = counts[i];
    }
    return viruses;
}

// The expected empty chart, set pixel by pixel without the drawing code under test. The format
// matters too: QImage counts images of different formats as unequal.
QImage Blank()
{
    QImage image(BarGraphWidth, BarGraphHeight, QImage::Format_RGB32);
    image.fill(White);
    for (int x = 0; x < BarGraphWidth; ++x)
        image.setPixel(x, 0, Black), image.setPixel(x, BarGraphHeight - 1, Black);
    for (int y = 0; y < BarGraphHeight; ++y)
        image.setPixel(0, y, Black), image.setPixel(BarGraphWidth - 1, y, Black);
    return image;
}

} // namespace

class TestBarChart : public QObject {
    Q_OBJECT

private slots:
    void rounding_data()
    {
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        QTest::addColumn<qint64>("rounded");
        QTest::addColumn<qint64>("ceiled");
        // The LL suffixes are needed, because a value streamed into a row must have exactly the
        // column's type, here qint64.
        QTest::newRow("0.5 to even 0") << 1LL << 2LL << 0LL << 1LL;
        QTest::newRow("1.5 to even 2") << 3LL << 2LL << 2LL << 2LL;
        QTest::newRow("2.5 to even 2") << 5LL << 2LL << 2LL << 3LL;
        QTest::newRow("98.5 to 98") << 197LL << 2LL << 98LL << 99LL;
        QTest::newRow("99.5 to 100") << 199LL << 2LL << 100LL << 100LL;
        QTest::newRow("-0.5 to 0") << -1LL << 2LL << 0LL << 0LL;
        QTest::newRow("-1.5 to -2") << -3LL << 2LL << -2LL << -1LL;
        QTest::newRow("2.33") << 7LL << 3LL << 2LL << 3LL;
        QTest::newRow("2.67") << 8LL << 3LL << 3LL << 3LL;
        QTest::newRow("-2.33") << -7LL << 3LL << -2LL << -2LL;
        QTest::newRow("exact 2") << 6LL << 3LL << 2LL << 2LL;
        // 17 * 140 / 2500 = 0.952 gives 1 either way, while 18 * 140 / 2500 = 1.008 rounds to 1
        // but has ceiling 2.
        QTest::newRow("17 cells of 140 rows") << 17LL * 140 << 2500LL << 1LL << 1LL;
        QTest::newRow("18 cells of 140 rows") << 18LL * 140 << 2500LL << 1LL << 2LL;
    }
    void rounding()
    {
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        QFETCH(qint64, rounded);
        QFETCH(qint64, ceiled);
        QCOMPARE(RoundDiv(num, den), rounded);
        QCOMPARE(CeilDiv(num, den), ceiled);
    }

    void blankChart()
    {
        QImage image(BarGraphWidth, BarGraphHeight, QImage::Format_RGB32);
        // Starting from red makes any pixel that the clearing misses differ from the expected
        // image.
        image.fill(Qt::red);
        ClearBarGraph(image);
        QCOMPARE(image, Blank());
        QCOMPARE(NewBarGraph(), Blank());
    }

    void nothingToDraw_data()
    {
        QTest::addColumn<std::vector<int>>("counts");
        QTest::addColumn<int>("scale");
        // Heights divide by the scale and widths by the number of bars, so a scale of 0 and an
        // empty table have to be turned away before any division. The chart stays blank.
        QTest::newRow("scale 0") << std::vector<int>{0, 0} << 0;
        QTest::newRow("negative scale") << std::vector<int>{5} << -5;
        QTest::newRow("empty table") << std::vector<int>{} << 10;
    }
    void nothingToDraw()
    {
        QFETCH(std::vector<int>, counts);
        QFETCH(int, scale);
        QImage image = NewBarGraph();
        DrawBarGraph(image, VirusesWithCounts(counts), scale);
        QCOMPARE(image, Blank());
    }

    void singleVirusFillsTheChart()
    {
        // The bar ends before column Round(199 - 1) = 198, so its right outline is column 197,
        // next to the frame's own. That leaves columns 1 ... 196 and rows 1 ... 86 for the colour.
        QImage image = NewBarGraph();
        DrawBarGraph(image, VirusesWithCounts({40}), 40);
        for (int y = 0; y < BarGraphHeight; ++y) {
            QCOMPARE(image.pixel(0, y), Black);
            QCOMPARE(image.pixel(197, y), Black);
            QCOMPARE(image.pixel(198, y), Black); // the frame
        }
        for (int x = 0; x < 198; ++x) {
            QCOMPARE(image.pixel(x, 0), Black);
            QCOMPARE(image.pixel(x, 87), Black);
        }
        for (int y = 1; y < 87; ++y)
            for (int x = 1; x < 197; ++x)
                QCOMPARE(image.pixel(x, y), ToQRgb(Green));
    }

    void twoViruses()
    {
        QImage image = NewBarGraph();
        // The heights are 100 * 88 / 100 = 88 and 50 * 88 / 100 = 44 rows.
        DrawBarGraph(image, VirusesWithCounts({100, 50}), 100);
        // Bar 0: columns 0 ... 97 (X2 = Round(98.5) = 98), full height.
        QCOMPARE(image.pixel(97, 0), Black);
        QCOMPARE(image.pixel(96, 1), ToQRgb(Green));
        // X1 of bar 1 = Round(99.5) = 100: two white columns between.
        QCOMPARE(image.pixel(98, 44), White);
        QCOMPARE(image.pixel(99, 44), White);
        // Bar 1: columns 100 ... 197, topped at row 88 - 44.
        QCOMPARE(image.pixel(100, 44), Black);
        QCOMPARE(image.pixel(150, 43), White);
        QCOMPARE(image.pixel(150, 44), Black);
        QCOMPARE(image.pixel(150, 45), ToQRgb(Red));
        QCOMPARE(image.pixel(196, 86), ToQRgb(Red));
        QCOMPARE(image.pixel(197, 86), Black);
    }

    // Virus 0 holds the largest count; virus 1's bar (columns 100 ... 197)
    // rises to the height under test.
    void barHeights_data()
    {
        // The height is count * 88 / scale, halves to even: with scale 176, counts 1, 3, 5 and 7
        // give 0.5, 1.5, 2.5 and 3.5, hence 0, 2, 2 and 4. A height of 1 changes nothing to be
        // seen, as the frame already blackens the bottom row.
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("height 0: nothing") << 2500 << 1 << 0;
        QTest::newRow("height 1: the bottom row") << 88 << 1 << 1;
        QTest::newRow("height 2: one black row more") << 88 << 2 << 2;
        QTest::newRow("height 3: colour shows") << 88 << 3 << 3;
        QTest::newRow("0.5 rounds to 0") << 176 << 1 << 0;
        QTest::newRow("1.5 rounds to 2") << 176 << 3 << 2;
        QTest::newRow("2.5 rounds to 2") << 176 << 5 << 2;
        QTest::newRow("3.5 rounds to 4") << 176 << 7 << 4;
        QTest::newRow("44") << 100 << 50 << 44;
        QTest::newRow("the full height") << 100 << 100 << 88;
    }
    void barHeights()
    {
        QFETCH(int, scale);
        QFETCH(int, count);
        QFETCH(int, height);
        QImage image = NewBarGraph();
        DrawBarGraph(image, VirusesWithCounts({scale, count}), scale);
        const int top = BarGraphHeight - height;
        // The first and last rows are left out, since the frame makes them black at any height. At
        // height 0 the top lies at row 88, below the image, so every row tested is white.
        for (int y = 1; y < BarGraphHeight - 1; ++y) {
            const QRgb expected = y < top ? White : (y == top ? Black : ToQRgb(Red));
            QCOMPARE(image.pixel(150, y), expected);
        }
        QCOMPARE(image.pixel(150, 87), Black);
    }

    void barEdges_data()
    {
        // Bar i of n starts at Round(199 * i / n) and its last column is Round(199 * (i + 1) / n -
        // 1) - 1. For the third of 4 that is Round(99.5) = 100 and Round(148.25) - 1 = 147.
        QTest::addColumn<int>("viruses");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("1 of 1") << 1 << 0 << 0 << 197;
        QTest::newRow("1 of 2") << 2 << 0 << 0 << 97;
        QTest::newRow("2 of 2") << 2 << 1 << 100 << 197;
        QTest::newRow("1 of 3") << 3 << 0 << 0 << 64;
        QTest::newRow("2 of 3") << 3 << 1 << 66 << 131;
        QTest::newRow("3 of 3") << 3 << 2 << 133 << 197;
        QTest::newRow("1 of 4, 48.75 up") << 4 << 0 << 0 << 48;
        QTest::newRow("2 of 4, 98.5 down") << 4 << 1 << 50 << 97;
        QTest::newRow("3 of 4, 99.5 up") << 4 << 2 << 100 << 147;
        QTest::newRow("4 of 4") << 4 << 3 << 149 << 197;
        // Three columns wide, so a single column of colour, 196, remains between the outlines, and
        // both inner checks read it.
        QTest::newRow("49 of 49") << 49 << 48 << 195 << 197;
    }
    void barEdges()
    {
        QFETCH(int, viruses);
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, last);
        QImage image = NewBarGraph();
        // Every count equals the scale, so all bars have full height and row 44 crosses each one
        // well away from its top and bottom outlines.
        const auto table = VirusesWithCounts(std::vector<int>(static_cast<std::size_t>(viruses), 10));
        DrawBarGraph(image, table, 10);
        const QRgb inside = ToQRgb(table[static_cast<std::size_t>(index)].Color);
        QCOMPARE(image.pixel(first, 44), Black);
        QCOMPARE(image.pixel(first + 1, 44), inside);
        QCOMPARE(image.pixel(last - 1, 44), inside);
        QCOMPARE(image.pixel(last, 44), Black);
    }

    void countsOutsideTheScale()
    {
        QImage image = NewBarGraph();
        // A count of 500 on a scale of 100 gives 440 rows, which puts the top at row 88 - 440 =
        // -352.
        DrawBarGraph(image, VirusesWithCounts({-7, 500}), 100);
        // A negative count draws nothing; a count above the scale is cut
        // off at the top, its outline above the bitmap.
        QCOMPARE(image.copy(0, 0, 99, 88), Blank().copy(0, 0, 99, 88));
        // The colour reaches row 0 and covers the frame there, while the left outline still runs
        // up to the edge.
        QCOMPARE(image.pixel(150, 0), ToQRgb(Red));
        QCOMPARE(image.pixel(100, 0), Black);
    }
};

QTEST_MAIN(TestBarChart)
#include "test_barchart.moc"
