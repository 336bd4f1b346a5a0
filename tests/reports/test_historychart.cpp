/*
 * Checks a population chart that gives each turn one pixel column and each virus one point in it,
 * and that widens as turns go on, along with two widgets that show images. Expected pixels are
 * either written out by hand or come from FixedBitmap, which paints the same marks and points
 * straight onto a 614 x 140 image. ShownChart supplies a chart whose frame, grid and label are
 * already drawn. Within a turn the order is MarkExtinction, DrawHistory, then GrowFor with the
 * next turn: later drawing covers earlier drawing, and the next column must exist before it is
 * drawn.
 */
#include <QtTest>

#include <QApplication>
#include <QPainter>

#include <limits>
#include <random>
#include <vector>

#include "reports/chartviews.h"
#include "reports/historychart.h"
#include "paint/canvas.h"

using namespace ormic;

namespace {

// TColor keeps blue in the high byte and red in the low one, so 0x0000FF is red and 0x808000 is
// teal. ToQRgb must be applied before comparing with QImage pixels.
constexpr TColor Green = 0x008000;
constexpr TColor Red = 0x0000FF;
constexpr TColor Teal = 0x808000;
const QRgb Black = ToQRgb(colors::Black);
const QRgb White = ToQRgb(colors::White);
const QColor ButtonFace(0xD4, 0xD0, 0xC8);
// Navy rather than black, so the label's pixels differ from the black grid lines and IsGlyph can
// tell them apart.
const QColor WindowText(0x00, 0x00, 0x80);

// A function rather than a constant, because QApplication::font() is wanted once the application
// exists and not during static initialisation. A size in pixels keeps the label's height
// independent of the screen's resolution.
QFont SurfaceFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

HistoryChart ShownChart()
{
    HistoryChart chart(ButtonFace, WindowText, SurfaceFont());
    chart.FormShow();
    return chart;
}

TVirus Virus(TColor color, int count)
{
    TVirus virus;
    virus.Color = color;
    virus.Count = count;
    return virus;
}

// The row of a point: the height is count * 140 / 2500 rounded up, measured from the bottom. 17
// cells give (2380 + 2499) / 2500 = 1, so row 139; 18 give 5019 / 2500 = 2, so row 138. A count of
// 0 gives 140 and 2600 gives -6, both outside rows 0 to 139.
int Row(int count) { return HistoryChart::Height - (count * HistoryChart::Height + 2499) / 2500; }

bool IsGlyph(QRgb pixel) { return pixel != White && pixel != Black; }

// The chart as one fixed 614 x 140 bitmap gets it: set-up, the first show,
// then every mark and point painted straight onto the pixels.
class FixedBitmap {
public:
    // Paints in layers, each over the one before: background, black frame with white inside, grid
    // lines, then the label on its own white box.
    FixedBitmap() : image_(614, 140, QImage::Format_RGB32)
    {
        DrawRect(image_, 0, 0, 614, 140, ButtonFace.rgb(), ButtonFace.rgb());
        DrawRect(image_, 0, 0, 614, 140, Black, White);
        // Horizontal lines, one pixel high since the bottom edge is exclusive: off = 0, 35, 70,
        // 105 gives rows 139, 104, 69 and 34.
        for (int off = 0; off < 140; off += 35)
            DrawRect(image_, 0, 139 - off, 614, 140 - off, Black, Black);
        DrawRect(image_, 250, 0, 251, 140, Black, Black);
        QPainter painter(&image_);
        painter.setFont(SurfaceFont());
        const QFontMetrics metrics = painter.fontMetrics();
        // The white box must come before the text, as it wipes the grid lines behind the digits.
        // Its left edge is the line at 250 less three pixels for each of the three digits: 250 - 9
        // = 241.
        painter.fillRect(241, 64, metrics.horizontalAdvance("250"), metrics.height(), Qt::white);
        painter.setPen(WindowText);
        // drawText takes the baseline, so adding the ascent puts the top of the text at row 64.
        painter.drawText(241, 64 + metrics.ascent(), "250");
    }
    // Fills the whole column, frame and grid rows included, so a mark has to be painted before the
    // points of its turn.
    void Mark(int turn, TColor color) { DrawRect(image_, turn, 0, turn + 1, 140, ToQRgb(color), ToQRgb(color)); }
    // Passes the row and column on unchecked: a count of 0 asks for row 140 and turn 650 lies past
    // the right edge. Clipping is left to SetPixel.
    void Point(int turn, const TVirus &virus) { SetPixel(image_, turn, Row(virus.Count), ToQRgb(virus.Color)); }
    const QImage &Image() const { return image_; }

private:
    QImage image_;
};

} // namespace

class TestHistoryChart : public QObject {
    Q_OBJECT

private slots:
    void startsButtonFace()
    {
        // No FormShow here: the chart already has its full width but holds nothing except the
        // background.
        HistoryChart chart(ButtonFace, WindowText, SurfaceFont());
        QCOMPARE(chart.Width(), 614);
        QImage expected(614, 140, QImage::Format_RGB32);
        expected.fill(ButtonFace);
        QCOMPARE(chart.Image(), expected);
    }

    void formShowDrawsTheChart()
    {
        const QImage image = ShownChart().Image();
        // The label starts at row 64 and its white box is as high as the font, so the line at 250
        // is broken from there down to this row.
        const int labelBottom = 64 + QFontMetrics(SurfaceFont()).height();
        for (int y = 0; y < 140; ++y) {
            QCOMPARE(image.pixel(0, y), Black);
            QCOMPARE(image.pixel(613, y), Black);
            // The label is written over the line.
            QCOMPARE(image.pixel(250, y) == Black, y < 64 || y >= labelBottom);
        }
        for (int row : {0, 34, 69, 104, 139})
            QCOMPARE(image.pixel(100, row), Black);
        for (int row : {1, 33, 35, 68, 70, 103, 105, 138})
            QCOMPARE(image.pixel(100, row), White);
        QCOMPARE(image.pixel(249, 10), White);
        QCOMPARE(image.pixel(251, 10), White);
        // Round(614 / 250) - 1 = 1: no line at 500.
        QCOMPARE(image.pixel(500, 10), White);
        // The label "250" at (241, 64), in the window-text colour.
        int glyphs = 0;
        // 21 columns by 16 rows around the label. A threshold is used instead of exact pixels
        // because glyph shapes depend on the installed font.
        for (int y = 64; y < 80; ++y)
            for (int x = 241; x < 262; ++x)
                glyphs += IsGlyph(image.pixel(x, y));
        QVERIFY(glyphs > 10);
        // One column left of the label box the grid line at row 69 is still there, so the box does
        // not reach too far.
        QCOMPARE(image.pixel(240, 69), Black);
    }

    void formShowCoversEarlierDrawing()
    {
        HistoryChart chart(ButtonFace, WindowText, SurfaceFont());
        // Drawn before the first show: 2500 cells fill the height, so the point lies at row 0, on
        // the plain background.
        chart.DrawHistory(5, std::vector{Virus(Green, 2500)});
        QCOMPARE(chart.Image().pixel(5, 0), ToQRgb(Green));
        QCOMPARE(chart.Image().pixel(6, 0), ButtonFace.rgb());
        chart.FormShow();
        // FormShow repaints everything, so the early point must leave no trace.
        QCOMPARE(chart.Image(), ShownChart().Image());
    }

    void pointRows_data()
    {
        // The rows stand at the edges of the rounding: 17 and 18 cells fall on either side of a
        // row boundary, while 2499 already rounds up to the top row.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row"); // -1: no point
        QTest::newRow("0 cells") << 0 << -1;
        QTest::newRow("1 cell") << 1 << 139;
        QTest::newRow("17 cells") << 17 << 139;
        QTest::newRow("18 cells") << 18 << 138;
        QTest::newRow("625 cells") << 625 << 105;
        QTest::newRow("2499 cells") << 2499 << 0;
        QTest::newRow("2500 cells") << 2500 << 0;
        QTest::newRow("more than the field") << 2600 << -1;
        QTest::newRow("negative") << -3 << -1;
    }
    void pointRows()
    {
        QFETCH(int, count);
        QFETCH(int, row);
        HistoryChart chart = ShownChart();
        const QImage before = chart.Image();
        chart.DrawHistory(10, std::vector{Virus(Teal, count)});
        const QImage after = chart.Image();
        // With row = -1 the comparison never matches, so the whole column has to stay as it was,
        // grid lines included.
        for (int y = 0; y < 140; ++y)
            QCOMPARE(after.pixel(10, y), y == row ? ToQRgb(Teal) : before.pixel(10, y));
        // The other columns to the right, 11 to 613, must be untouched by a point in column 10.
        QCOMPARE(after.copy(11, 0, 603, 140), before.copy(11, 0, 603, 140));
    }

    void laterIndexWins()
    {
        HistoryChart chart = ShownChart();
        // 40 and 41 cells both round up to a height of 3, so they share row 137 and the second
        // virus has to cover the first.
        chart.DrawHistory(3, std::vector{Virus(Green, 40), Virus(Red, 41), Virus(Teal, 625)});
        QCOMPARE(chart.Image().pixel(3, 137), ToQRgb(Red));
        QCOMPARE(chart.Image().pixel(3, 105), ToQRgb(Teal));
    }

    void extinctionLineUnderThePoints()
    {
        HistoryChart chart = ShownChart();
        chart.MarkExtinction(20, Red);
        // The red virus has a count of 0 and so draws no point. Only the green one at row 105 may
        // interrupt the line.
        chart.DrawHistory(20, std::vector{Virus(Green, 625), Virus(Red, 0)});
        const QImage image = chart.Image();
        for (int y = 0; y < 140; ++y)
            QCOMPARE(image.pixel(20, y), y == 105 ? ToQRgb(Green) : ToQRgb(Red));
        QCOMPARE(image.pixel(21, 50), White);
    }

    void oldPointsKeepTheirColour()
    {
        HistoryChart chart = ShownChart();
        TVirus virus = Virus(Green, 625);
        chart.DrawHistory(5, std::span(&virus, 1));
        // Changes the caller's virus between two turns: a colour must be fixed when its point is
        // drawn, not looked up later.
        virus.Color = Red;
        chart.DrawHistory(6, std::span(&virus, 1));
        QCOMPARE(chart.Image().pixel(5, 105), ToQRgb(Green));
        QCOMPARE(chart.Image().pixel(6, 105), ToQRgb(Red));
    }

    void manyColoursInOneColumn()
    {
        HistoryChart chart = ShownChart();
        FixedBitmap expected;
        for (int k = 0; k < 700; ++k) {
            // Each step brings a new colour value. Since 37 and 2501 share no factor, the 700
            // counts are all different and spread over the column's height, so rows are
            // overwritten again and again.
            const TVirus virus = Virus(static_cast<TColor>(0x010203 * k + 7), (k * 37) % 2501);
            chart.DrawHistory(30, std::span(&virus, 1));
            expected.Point(30, virus);
            if (k == 350) {
                // The mark comes after 351 points and must cover them all, while points drawn
                // later lie on top of it.
                chart.MarkExtinction(30, Teal);
                expected.Mark(30, Teal);
            }
        }
        QCOMPARE(chart.Image(), expected.Image());
    }

    // A random run of marks and points against the same run painted onto
    // one fixed bitmap: pixel for pixel alike while the chart is 614 wide,
    // points beyond it clipped alike.
    void sameAsOneFixedBitmap_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("grow");
        // The last call is GrowFor(594), the largest turn that still leaves the chart 614 wide.
        QTest::newRow("until the first scroll, growing") << 594 << true;
        // Turns 614 to 699 fall past the right edge and must be dropped on both sides.
        QTest::newRow("beyond the bitmap, not grown") << 700 << false;
    }
    void sameAsOneFixedBitmap()
    {
        QFETCH(int, turns);
        QFETCH(bool, grow);
        static constexpr TColor palette[] = {Green, Red, Teal, 0xFF0000, 0x000080, 0x800080, 0x00FFFF};
        // A fixed seed with plain remainders gives the same run on each platform, because the
        // standard fixes the numbers of mt19937 but not those of its distributions.
        std::mt19937 random(20240607);
        std::vector<TVirus> viruses(6);
        HistoryChart chart = ShownChart();
        FixedBitmap expected;
        for (int turn = 0; turn < turns; ++turn) {
            for (TVirus &virus : viruses) {
                if (random() % 50 == 0)
                    virus.Color = palette[random() % std::size(palette)];
                virus.Count = static_cast<int>(random() % 2501);
            }
            // The mark goes first on both sides, since the points of the same turn must stay
            // visible on it.
            if (random() % 40 == 0) {
                const TColor color = palette[random() % std::size(palette)];
                chart.MarkExtinction(turn, color);
                expected.Mark(turn, color);
            }
            chart.DrawHistory(turn, viruses);
            for (const TVirus &virus : viruses)
                expected.Point(turn, virus);
            if (grow)
                chart.GrowFor(turn + 1);
        }
        QCOMPARE(chart.Width(), 614);
        QCOMPARE(chart.Image(), expected.Image());
    }

    void growth_data()
    {
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("width");
        QTest::newRow("start") << 0 << 614;
        QTest::newRow("negative") << -5 << 614;
        // The width is the turn plus 20, but at least 614: 594 + 20 = 614 and 595 + 20 = 615.
        QTest::newRow("follow rule still at 0") << 594 << 614;
        QTest::newRow("first scroll") << 595 << 615;
        QTest::newRow("turn 1000") << 1000 << 1020;
        // Adding 20 to this turn would overflow an int, so the limit has to hold without that sum
        // wrapping round.
        QTest::newRow("absurd turn") << std::numeric_limits<int>::max() << HistoryChart::MaxWidth;
    }
    void growth()
    {
        QFETCH(int, turn);
        QFETCH(int, width);
        HistoryChart chart = ShownChart();
        chart.GrowFor(turn);
        QCOMPARE(chart.Width(), width);
        // Growing is one-way: a smaller turn later must not shrink the chart and lose columns.
        chart.GrowFor(0);
        QCOMPARE(chart.Width(), width);
    }

    void keepsEveryTurnPast614()
    {
        HistoryChart chart = ShownChart();
        for (int turn = 0; turn <= 1200; ++turn) {
            chart.DrawHistory(turn, std::vector{Virus(Green, 625)});
            chart.GrowFor(turn + 1);
        }
        // The last call was GrowFor(1201), and 1201 + 20 = 1221.
        QCOMPARE(chart.Width(), 1221);
        const QImage image = chart.Image();
        QCOMPARE(image.width(), 1221);
        QCOMPARE(image.pixel(10, 105), ToQRgb(Green));
        QCOMPARE(image.pixel(1200, 105), ToQRgb(Green));
        QCOMPARE(image.pixel(1201, 105), White);
        // Round(1221 / 250) - 1 = 4 lines, each with its label.
        for (int line : {250, 500, 750, 1000}) {
            QCOMPARE(image.pixel(line, 10), Black);
            QCOMPARE(image.pixel(line, 120), Black);
            const QString label = QString::number(line);
            int glyphs = 0;
            for (int y = 64; y < 80; ++y)
                for (int x = line - 3 * int(label.size()); x < line + 20; ++x)
                    glyphs += IsGlyph(image.pixel(x, y));
            QVERIFY2(glyphs > 10, qPrintable(label));
        }
        QCOMPARE(image.pixel(1125, 10), White);
        // The frame's right edge moved along; the old one is chart inside.
        QCOMPARE(image.pixel(1220, 50), Black);
        QCOMPARE(image.pixel(613, 50), White);
        QCOMPARE(image.pixel(613, 69), Black);
    }

    void renderShowsAWindowOfTheBitmap_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::newRow("the newest 614 columns") << 1221 - 614 << 614;
        QTest::newRow("across a label") << 700 << 614;
        QTest::newRow("left of the bitmap") << -10 << 30;
        QTest::newRow("right of the bitmap") << 1000 << 614;
        QTest::newRow("wholly outside") << 5000 << 20;
        QTest::newRow("empty") << 30 << 0;
    }
    void renderShowsAWindowOfTheBitmap()
    {
        QFETCH(int, left);
        QFETCH(int, width);
        HistoryChart chart = ShownChart();
        for (int turn = 0; turn <= 1200; ++turn) {
            // Marking each turn gives column after column a solid colour, with red at multiples of
            // 97, so a window shifted by one pixel would show up.
            chart.MarkExtinction(turn, turn % 97 == 0 ? Red : Teal);
            chart.DrawHistory(turn, std::vector{Virus(Green, turn % 2500)});
            chart.GrowFor(turn + 1);
        }
        QImage expected(std::max(width, 0), 140, QImage::Format_RGB32);
        expected.fill(ButtonFace);
        // An image of width 0 is null and cannot be painted on, so the painter is left out for the
        // empty window.
        if (width > 0) {
            QPainter painter(&expected);
            // Shifting the full picture by -left puts column left at x = 0. Where the picture does
            // not reach, the background stays, as Render must also do on both sides.
            painter.drawImage(-left, 0, chart.Image());
        }
        QCOMPARE(chart.Render(left, width), expected);
    }

    // A hundred viruses in the thirteen colours a virus can have.
    void memoryPerTurnStaysSmall()
    {
        HistoryChart chart = ShownChart();
        std::vector<TVirus> viruses;
        for (int i = 0; i < 100; ++i)
            viruses.push_back(Virus(static_cast<TColor>(0x30507 * (i % 13)), 25 * i));
        for (int turn = 0; turn < 3000; ++turn) {
            chart.DrawHistory(turn, viruses);
            chart.GrowFor(turn + 1);
        }
        // For scale, one column of 140 pixels at 32 bits takes 560 bytes, so the limit rules out
        // keeping the chart as a plain 32-bit bitmap.
        QVERIFY2(chart.BytesPerColumn() < 300, qPrintable(QString::number(chart.BytesPerColumn())));
    }

    void viewShowsTheChartFromItsLeft()
    {
        HistoryChart chart = ShownChart();
        for (int turn = 0; turn <= 900; ++turn) {
            chart.DrawHistory(turn, std::vector{Virus(Red, 2000 - turn)});
            chart.GrowFor(turn + 1);
        }
        HistoryView view(chart);
        QCOMPARE(view.size(), QSize(614, 140));
        // After GrowFor(901) the chart is 921 wide, so the view moves to column 307 and shows the
        // newest 614.
        view.setLeft(chart.Width() - 614);
        QCOMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32),
                 chart.Render(chart.Width() - 614, 614));
        view.grab().save("/tmp/historyview.png");
    }

    void bitmapViewCopiesItsImage()
    {
        QImage image(199, 88, QImage::Format_RGB32);
        image.fill(Qt::white);
        BitmapView view(image);
        QCOMPARE(view.size(), QSize(199, 88));
        // Set after the view was built, yet expected in the grab: the view has to read the
        // caller's image when it paints. A QImage copy held by the view would keep the old white
        // pixel, since setPixel detaches shared data.
        image.setPixel(5, 6, ToQRgb(Red));
        QCOMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32), image);
    }
};

// Supplies main with a QApplication and runs the private slots. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestHistoryChart)
#include "test_historychart.moc"
