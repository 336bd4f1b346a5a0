#include <QImage>
#include <QTest>

#include <cmath>

#include "plots/colorscale.h"
#include "plots/sweepplot.h"

using namespace ormic;

namespace {

constexpr int Step = 10;

SweepSplit Played(int toxic, int speed, double rate, double ciLow = 0, int runs = 100)
{
    const int wins = static_cast<int>(std::lround(rate * runs));
    return {toxic, speed, 100 - toxic - speed, runs, wins, rate, ciLow, std::min(1.0, rate + 0.05)};
}

// Every split of step 10 winning `rate`, then the given ones in their place.
SweepPicture Sweep(double rate, const std::vector<SweepSplit> &special)
{
    SweepPicture sweep{"duel", 2, 0x0000FF, "Red", Step, {}};
    for (int toxic = 0; toxic <= 100; toxic += Step)
        for (int speed = 0; toxic + speed <= 100; speed += Step) {
            SweepSplit split = Played(toxic, speed, rate, rate - 0.05);
            for (const SweepSplit &s : special)
                if (s.Toxic == toxic && s.Speed == speed)
                    split = s;
            sweep.Splits.push_back(split);
        }
    return sweep;
}

QImage Draw(const SweepPicture &sweep)
{
    QImage image(SweepPictureSize, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DrawSweep(painter, image.size(), sweep);
    return image;
}

// A point of a cell above its centre, clear of the number written there and
// of the outline.
QColor CellColor(const QImage &image, int toxic, int speed)
{
    const QPointF centre = SweepCellCentre(image.size(), Step, toxic, speed, 100 - toxic - speed);
    const QPointF above = SweepCellCentre(image.size(), Step, toxic + Step, speed, 100 - toxic - speed - Step);
    return image.pixelColor((centre + (above - centre) * 0.35).toPoint());
}

bool Near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The share of near-black pixels in a square around a cell's centre.
double DarkShare(const QImage &image, int toxic, int speed)
{
    const QPoint centre = SweepCellCentre(image.size(), Step, toxic, speed, 100 - toxic - speed).toPoint();
    int dark = 0, all = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx, ++all)
            dark += Lightness(image.pixelColor(centre + QPoint(dx, dy))) < 20;
    return double(dark) / all;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<SweepSplit>)

class TestSweepPlot : public QObject {
    Q_OBJECT

private slots:
    void best_data()
    {
        QTest::addColumn<std::vector<SweepSplit>>("splits");
        QTest::addColumn<int>("best");
        QTest::newRow("nothing") << std::vector<SweepSplit>{} << -1;
        QTest::newRow("highest rate") << std::vector{Played(10, 10, 0.4), Played(20, 10, 0.6), Played(30, 10, 0.5)} << 1;
        QTest::newRow("tie to the higher lower bound")
            << std::vector{Played(10, 10, 0.6, 0.40), Played(20, 10, 0.6, 0.45), Played(30, 10, 0.6, 0.42)} << 1;
        QTest::newRow("full tie to the earlier")
            << std::vector{Played(10, 10, 0.2), Played(20, 10, 0.6, 0.5), Played(30, 10, 0.6, 0.5)} << 1;
        QTest::newRow("never played is no candidate")
            << std::vector{Played(10, 10, 0.3), Played(20, 10, 1.0, 0.9, 0)} << 0;
        QTest::newRow("only unplayed") << std::vector{Played(10, 10, 0.0, 0.0, 0)} << -1;
        QTest::newRow("not a split of 100")
            << std::vector{Played(10, 10, 0.3), SweepSplit{50, 50, 50, 10, 10, 1.0, 0.7, 1.0}} << 0;
        QTest::newRow("negative value")
            << std::vector{SweepSplit{-10, 60, 50, 10, 10, 1.0, 0.7, 1.0}, Played(10, 10, 0.3)} << 1;
    }

    void best()
    {
        QFETCH(std::vector<SweepSplit>, splits);
        QFETCH(int, best);
        const std::optional<std::size_t> found = BestSplit(splits);
        QCOMPARE(found ? static_cast<int>(*found) : -1, best);
    }

    // The best split and another one as high: the best wears the star, the
    // other shows the top colour of the scale; an unplayed split is grey,
    // a split that never won the bottom colour.
    void cells()
    {
        const QImage image = Draw(Sweep(0.3, {Played(40, 40, 1.0, 0.9), Played(20, 40, 1.0, 0.8),
                                              Played(0, 50, 0.0, 0.0, 0), Played(70, 20, 0.0)}));
        QVERIFY(Near(CellColor(image, 20, 40), ViridisColor(1.0)));
        QVERIFY(Near(CellColor(image, 0, 50), QColor(0xC8, 0xC8, 0xC8)));
        QVERIFY(Near(CellColor(image, 70, 20), ViridisColor(0.0)));
        QVERIFY(Near(CellColor(image, 50, 20), ViridisColor(0.3)));
        QVERIFY(DarkShare(image, 40, 40) > 0.9);
        QVERIFY(DarkShare(image, 20, 40) < 0.5);
    }

    // The scale ends at the best rate rounded up to a tenth, so that every
    // colour is used when no split wins often.
    void scaleTop_data()
    {
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("top");
        QTest::newRow("45 % to 50 %") << 0.45 << 0.5;
        QTest::newRow("exactly 40 %") << 0.4 << 0.4;
        QTest::newRow("2 % to the least top, 10 %") << 0.02 << 0.1;
        QTest::newRow("never won: 10 %") << 0.0 << 0.1;
        QTest::newRow("91 % to 100 %") << 0.91 << 1.0;
    }

    void scaleTop()
    {
        QFETCH(double, best);
        QFETCH(double, top);
        const double other = best / 2;
        const QImage image = Draw(Sweep(other, {Played(40, 40, best, best)}));
        QVERIFY(Near(CellColor(image, 40, 10), ViridisColor(other / top)));
        QVERIFY(Near(CellColor(image, 10, 40), ViridisColor(other / top)));
    }

    // Whatever the arena hands over is drawn without a fault, over the whole
    // picture.
    void badInput_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<std::vector<SweepSplit>>("splits");
        QTest::newRow("step 0") << 0 << std::vector{Played(40, 40, 0.5)};
        QTest::newRow("step above 100") << 1000 << std::vector{Played(40, 40, 0.5)};
        QTest::newRow("negative step") << -5 << std::vector{Played(40, 40, 0.5)};
        QTest::newRow("rates out of range") << 10 << std::vector{Played(40, 40, 7.0), Played(30, 30, -2.0)};
        QTest::newRow("not a number") << 10 << std::vector{Played(40, 40, std::nan(""))};
        QTest::newRow("no splits") << 10 << std::vector<SweepSplit>{};
    }

    void badInput()
    {
        QFETCH(int, step);
        QFETCH(std::vector<SweepSplit>, splits);
        SweepPicture sweep{"odd", 1, 0x00FF00, "Lime", step, splits};
        sweep.Splits.push_back({10, 10, 10, 5, 5, 1.0, 0.5, 1.0});
        const QImage image = Draw(sweep);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    }
};

QTEST_MAIN(TestSweepPlot)
#include "test_sweepplot.moc"
