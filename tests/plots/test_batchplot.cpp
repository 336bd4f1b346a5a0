/*
 * Draws a small made-up batch into an image and reads single pixels back, at points computed from
 * the same layout that the drawing uses. Batch supplies the data, LayOutBatch the plot areas and
 * axis ranges, and the helpers Population and Victories turn a turn and a count into the pixel to
 * look at. Tests of wording draw into an SVG instead and search its text. A changed size or margin
 * therefore moves the probes along with the picture, while a changed colour, stacking order or
 * axis rule fails.
 */
#include <QImage>
#include <QTest>

#include <cmath>

#include "plots/batchplot.h"
#include "plots/colorscale.h"
#include "support/drawntext.h"

using namespace ormic;

namespace {

// These carry red in the low byte, so 0x0000FF is red and 0x00FFFF is red plus green; the QColor
// values below are what the pixels should show.
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Yellow = 0x00FFFF;
const QColor QRed(255, 0, 0), QBlue(0, 0, 255);
const QColor Unknown(0x90, 0x90, 0x90);

// Two strains level at 1000 and 300 cells over turns 0 to 400 in steps of 4,
// with bands of +-200 and +-100; 10 victories of strain 1 and 5 of strain 2
// at turn 100, 3 of strain 1 at turn 300.
BatchPicture Batch()
{
    BatchPicture batch{"duel", 30, {}, {}, {}};
    for (int turn = 0; turn <= 400; turn += 4)
        batch.Turns.push_back(turn);
    const std::size_t n = batch.Turns.size();
    // The three series are the mean, the lower and the upper edge of the band, one value for each
    // of the 101 turns.
    batch.Strains.push_back({1, Red, std::vector(n, 1000.0), std::vector(n, 800.0), std::vector(n, 1200.0)});
    batch.Strains.push_back({2, Blue, std::vector(n, 300.0), std::vector(n, 200.0), std::vector(n, 400.0)});
    for (int i = 0; i < 10; ++i)
        batch.Victories.push_back({100, 1, 1});
    for (int i = 0; i < 5; ++i)
        batch.Victories.push_back({100, 2, 1});
    for (int i = 0; i < 3; ++i)
        batch.Victories.push_back({300, 1, 1});
    return batch;
}

QImage Draw(const BatchPicture &batch)
{
    QImage image(BatchPictureSize, QImage::Format_RGB32);
    // Magenta is in no expected colour, so a spot that DrawBatch leaves unpainted cannot pass for
    // white paper.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DrawBatch(painter, image.size(), batch);
    return image;
}

// The pixel that contains a point.
QPoint Pixel(QPointF p)
{
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

QPoint Population(const BatchLayout &l, double turn, double cells)
{
    const QRectF &a = l.Population;
    // Both axes start at 0 and are linear, and y grows downwards, so the height is taken off the
    // bottom. Turn 200 of 400 lies half way across; 1000 of 1500 cells lies two thirds up.
    return Pixel(QPointF(a.left() + a.width() * turn / l.LastTurn, a.bottom() - a.height() * cells / l.MostCells));
}

// The middle of a histogram bar's bin at a height of `victories`.
QPoint Victories(const BatchLayout &l, int turn, double victories)
{
    const QRectF &a = l.Victories;
    // A bar covers its whole bin, so the probe goes to the middle, away from the edges: with bins
    // of 10 turns, turn 100 is looked up at 105.
    const double middle = (turn / l.BinTurns + 0.5) * l.BinTurns;
    return Pixel(QPointF(a.left() + a.width() * middle / l.LastTurn, a.bottom() - a.height() * victories / l.MostVictories));
}

// Each channel may differ a little on its own, which leaves room for rounding when colours are
// blended.
bool Near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// White paper seen through a strain's band.
QColor Band(const QColor &c)
{
    // The band has an opacity of 0.22: a channel of 255 stays 255 and a channel of 0 becomes 199,
    // so the red band is (255, 199, 199) on white.
    auto mix = [](int channel) { return static_cast<int>(std::lround(255 + (channel - 255) * 0.22)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

} // namespace

// addColumn and QFETCH pass the batch through Qt's type system, which needs this declaration. It
// has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(BatchPicture)

class TestBatchPlot : public QObject {
    Q_OBJECT

private slots:
    // A batch of millions of runs hands the picture its victories as counts
    // per turn and winner; one entry of a count draws what as many single
    // victories draw.
    void victoriesCountedDrawAsListed()
    {
        BatchPicture counted = Batch();
        counted.Victories = {{100, 1, 10}, {100, 2, 5}, {300, 1, 3}};
        QCOMPARE(Draw(counted), Draw(Batch()));
    }

    void layout()
    {
        const BatchLayout l = LayOutBatch(BatchPictureSize, Batch());
        QCOMPARE(l.LastTurn, 400.0);
        // The highest band edge is 1200, so the axis has to reach past it and end at 1500. The
        // victories axis ends at the tallest stack, 10 + 5 at turn 100.
        QCOMPARE(l.MostCells, 1500.0);
        QCOMPARE(l.MostVictories, 15.0);
        QVERIFY(l.BinTurns >= 1 && l.BinTurns <= 10);
        QVERIFY(l.Population.bottom() < l.Victories.top());
        QVERIFY(QRectF(QPointF(), QSizeF(BatchPictureSize)).contains(l.Population | l.Victories));
        QVERIFY(l.Population.height() > l.Victories.height());
    }

    // Victories past the last sampled turn widen the turn axis.
    void lateVictoryWidensTheAxis()
    {
        BatchPicture batch = Batch();
        batch.Victories.push_back({987, 2, 1});
        const BatchLayout l = LayOutBatch(BatchPictureSize, batch);
        // Strictly greater, so that the victory at turn 987 lies inside the axis and not on its
        // end.
        QVERIFY(l.LastTurn > 987);
    }

    void populations()
    {
        const BatchPicture batch = Batch();
        const QImage image = Draw(batch);
        const BatchLayout l = LayOutBatch(image.size(), batch);
        // The probes at turn 200 go through each zone: both mean lines, a point in each band away
        // from its line, the gap between the bands (400 to 800), and the paper above 1200.
        QVERIFY(Near(image.pixelColor(Population(l, 200, 1000)), QRed));
        QVERIFY(Near(image.pixelColor(Population(l, 200, 300)), QBlue));
        QVERIFY(Near(image.pixelColor(Population(l, 200, 1100)), Band(QRed)));
        QVERIFY(Near(image.pixelColor(Population(l, 200, 250)), Band(QBlue)));
        QVERIFY(Near(image.pixelColor(Population(l, 200, 600)), Qt::white));
        QVERIFY(Near(image.pixelColor(Population(l, 200, 1300)), Qt::white));
    }

    // Bars stack the winners in the order of the strains.
    void victories()
    {
        const BatchPicture batch = Batch();
        const QImage image = Draw(batch);
        const BatchLayout l = LayOutBatch(image.size(), batch);
        // At turn 100 red fills 0 to 10 and blue 10 to 15, so 5 and 12.5 are the middles of the
        // two parts and 15.5 is just above the bar. At turn 300 the bar ends at 3.
        QVERIFY(Near(image.pixelColor(Victories(l, 100, 5)), QRed));
        QVERIFY(Near(image.pixelColor(Victories(l, 100, 12.5)), QBlue));
        QVERIFY(Near(image.pixelColor(Victories(l, 100, 15.5)), Qt::white));
        QVERIFY(Near(image.pixelColor(Victories(l, 300, 1.5)), QRed));
        QVERIFY(Near(image.pixelColor(Victories(l, 300, 4)), Qt::white));
        QVERIFY(Near(image.pixelColor(Victories(l, 200, 1)), Qt::white));
    }

    // The histogram's caption says that its bars stack the strains' wins.
    void histogramSaysItIsStacked()
    {
        const BatchPicture batch = Batch();
        const QString words =
            testing::DrawnText(BatchPictureSize, [&](QPainter &p, QSizeF size) { DrawBatch(p, size, batch); });
        QVERIFY2(words.contains(QStringLiteral("столбцы сложены по штаммам-победителям")), qPrintable(words));
    }

    void unknownWinnerIsGrey()
    {
        BatchPicture batch = Batch();
        // Strain 9 is not in the batch. Its four wins go on top of the three red ones and fill 3
        // to 7, so a probe at 5 hits them; they are neither dropped nor given a strain's colour.
        for (int i = 0; i < 4; ++i)
            batch.Victories.push_back({300, 9, 1});
        const QImage image = Draw(batch);
        const BatchLayout l = LayOutBatch(image.size(), batch);
        QVERIFY(Near(image.pixelColor(Victories(l, 300, 1.5)), QRed));
        QVERIFY(Near(image.pixelColor(Victories(l, 300, 5)), Unknown));
    }

    // A pale strain's line gets a dark rim to stand out from the paper.
    void paleLineHasARim()
    {
        BatchPicture batch = Batch();
        batch.Strains[1].Color = Yellow;
        const QImage image = Draw(batch);
        const BatchLayout l = LayOutBatch(image.size(), batch);
        const QPoint line = Population(l, 200, 300);
        QVERIFY(Near(image.pixelColor(line), QColor(255, 255, 0)));
        // Yellow, its pale band and white are all far lighter than 70, so only a rim can give a
        // dark pixel. The darker side counts, as rounding to whole pixels may shift the line.
        const int darkest = std::min(Lightness(image.pixelColor(line + QPoint(0, -2))),
                                     Lightness(image.pixelColor(line + QPoint(0, 2))));
        QVERIFY(darkest < 70);
    }

    void badInput_data()
    {
        QTest::addColumn<BatchPicture>("batch");
        BatchPicture shortSeries = Batch();
        // Three means for 101 turns, and no upper edge at all for the other strain.
        shortSeries.Strains[0].Mean.resize(3);
        shortSeries.Strains[1].P90.clear();
        BatchPicture noTurns = Batch();
        noTurns.Turns.clear();
        BatchPicture negative = Batch();
        negative.Victories.push_back({-50, 1, 1});
        negative.Runs = -3;
        QTest::newRow("series shorter than the turns") << shortSeries;
        QTest::newRow("no turns") << noTurns;
        QTest::newRow("negative turn and runs") << negative;
        QTest::newRow("nothing at all") << BatchPicture{};
    }

    void badInput()
    {
        QFETCH(BatchPicture, batch);
        const QImage image = Draw(batch);
        // The background must be painted whatever the data, or the magenta would still be there.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        const BatchLayout l = LayOutBatch(image.size(), batch);
        // Points are placed by dividing by these values, so none may fall to zero even for an
        // empty batch.
        QVERIFY(l.LastTurn >= 1 && l.MostCells >= 1 && l.MostVictories >= 1 && l.BinTurns >= 1);
    }

    // An English batch picture has no Russian letter left in it; choosing
    // Russian again draws exactly the words drawn before any choice.
    void english()
    {
        // A batch without turns and victories is drawn as well, so that its wording is checked
        // too; the caption of the histogram is expected in both.
        BatchPicture empty = Batch();
        empty.Turns.clear();
        empty.Victories.clear();
        for (const BatchPicture &batch : {Batch(), empty}) {
            // This leaves Russian chosen, which the second pass relies on for its `Before` text.
            const testing::WordsSpoken spoken = testing::InEachLanguage([&] {
                return testing::DrawnText(BatchPictureSize, [&](QPainter &p, QSizeF size) { DrawBatch(p, size, batch); });
            });
            QVERIFY2(testing::CyrillicIn(spoken.English).isEmpty(), qPrintable(testing::CyrillicIn(spoken.English)));
            QVERIFY2(spoken.English.contains(QStringLiteral("Turn of victory")), qPrintable(spoken.English));
            QCOMPARE(spoken.Russian, spoken.Before);
        }
    }
};

// Text is drawn with fonts, which need the application object that this macro creates.
QTEST_MAIN(TestBatchPlot)
#include "test_batchplot.moc"
