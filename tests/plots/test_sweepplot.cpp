#include <QImage>
#include <QTest>

#include <cmath>

#include "plots/colorscale.h"
#include "plots/sweepplot.h"
#include "support/drawntext.h"

using namespace ormic;

namespace {

constexpr int Step = 10;

SweepSplit Played(int toxic, int speed, double rate, double ciLow = 0, int runs = 100)
{
    const int wins = static_cast<int>(std::lround(rate * runs));
    return {toxic, speed, 100 - toxic - speed, runs, wins, rate, ciLow, std::min(1.0, rate + 0.05)};
}

// Every split of step 10 winning `rate`, then the given ones in their place;
// the first of them ranked best, or the first split without them.
SweepPicture Sweep(double rate, const std::vector<SweepSplit> &special)
{
    SweepPicture sweep{"duel", 2, 0x0000FF, "Red", Step, {}};
    sweep.Best = 0;
    for (int toxic = 0; toxic <= 100; toxic += Step)
        for (int speed = 0; toxic + speed <= 100; speed += Step) {
            SweepSplit split = Played(toxic, speed, rate, rate - 0.05);
            for (const SweepSplit &s : special)
                if (s.Toxic == toxic && s.Speed == speed)
                    split = s;
            if (!special.empty() && split.Toxic == special.front().Toxic && split.Speed == special.front().Speed)
                sweep.Best = sweep.Splits.size();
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

// The share of black pixels, the star's own, in a square around a cell's
// centre; the darkest colour of the scale is far lighter.
double BlackShare(const QImage &image, int toxic, int speed)
{
    const QPoint centre = SweepCellCentre(image.size(), Step, toxic, speed, 100 - toxic - speed).toPoint();
    int black = 0, all = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx, ++all)
            black += Lightness(image.pixelColor(centre + QPoint(dx, dy))) < 8;
    return double(black) / all;
}

QString Words(const SweepPicture &sweep)
{
    return testing::DrawnText(SweepPictureSize, [&](QPainter &p, QSizeF size) { DrawSweep(p, size, sweep); });
}

} // namespace

Q_DECLARE_METATYPE(std::vector<SweepSplit>)

class TestSweepPlot : public QObject {
    Q_OBJECT

private slots:
    // The star and the description go to the split the caller ranks best,
    // whatever the rates say; without a best that can be shown, none.
    void best_data()
    {
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("starred"); // the toxicity of the starred split, -1 for none
        QTest::addColumn<QString>("words");
        QTest::newRow("the caller's, not the highest rate") << 0 << 10 << "токсичность 10, скорость 10, живучесть 80";
        QTest::newRow("the other") << 1 << 20 << "токсичность 20, скорость 10, живучесть 70";
        QTest::newRow("none") << -1 << -1 << "Ни одно разбиение не сыграно";
        QTest::newRow("never played") << 2 << -1 << "Ни одно разбиение не сыграно";
        QTest::newRow("never won") << 3 << -1 << "Ни одно разбиение не принесло ни одной победы";
        QTest::newRow("not a split of 100") << 4 << -1 << "Ни одно разбиение не сыграно";
        QTest::newRow("past the end") << 5 << -1 << "Ни одно разбиение не сыграно";
    }

    void best()
    {
        QFETCH(int, best);
        QFETCH(int, starred);
        QFETCH(QString, words);
        SweepPicture sweep{"duel", 2, 0x0000FF, "Red", Step,
                           {Played(10, 10, 0.4), Played(20, 10, 0.6), Played(30, 10, 1.0, 0.9, 0),
                            Played(40, 10, 0.0), SweepSplit{50, 50, 50, 10, 10, 1.0, 0.7, 1.0}}};
        if (best >= 0)
            sweep.Best = static_cast<std::size_t>(best);
        const QImage image = Draw(sweep);
        for (const int toxic : {10, 20})
            QCOMPARE(BlackShare(image, toxic, 10) > 0.3, toxic == starred);
        const QString drawn = Words(sweep);
        QVERIFY2(drawn.contains(words), qPrintable(drawn));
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

    // The colour scale runs from 0 to 100 % whatever the best rate, so one
    // colour means one rate in every sweep, and the bar says so.
    void fixedScale_data()
    {
        QTest::addColumn<double>("best");
        QTest::newRow("best 2 %") << 0.02;
        QTest::newRow("best 45 %") << 0.45;
        QTest::newRow("best 91 %") << 0.91;
        QTest::newRow("best 100 %") << 1.0;
    }

    void fixedScale()
    {
        QFETCH(double, best);
        const SweepPicture sweep = Sweep(0.01, {Played(40, 40, best, best), Played(40, 10, 0.3), Played(10, 40, 0.8)});
        const QImage image = Draw(sweep);
        QVERIFY(Near(CellColor(image, 40, 10), ViridisColor(0.3)));
        QVERIFY(Near(CellColor(image, 10, 40), ViridisColor(0.8)));
        QVERIFY(Near(CellColor(image, 50, 20), ViridisColor(0.01)));
        const QString words = Words(sweep);
        for (int percent = 0; percent <= 100; percent += 10)
            QVERIFY2(words.contains(QStringLiteral("\n%1\u00A0%\n").arg(percent)), qPrintable(words));
    }

    // With no win anywhere no split is better than another: no star on the
    // field or in the legend, and the corner says that nothing won.
    void noStarWithoutAWin()
    {
        const SweepPicture none = Sweep(0.0, {});
        const QImage image = Draw(none);
        QCOMPARE(BlackShare(image, 0, 0), 0.0); // the first split, which the ranking puts first
        QCOMPARE(BlackShare(image, 40, 40), 0.0);
        const QString words = Words(none);
        QVERIFY2(!words.contains(QStringLiteral("лучшее")) && !words.contains(QStringLiteral("Лучшее")), qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("Ни одно разбиение не принесло ни одной победы")), qPrintable(words));

        const SweepPicture one = Sweep(0.0, {Played(40, 40, 0.01)});
        QVERIFY(BlackShare(Draw(one), 40, 40) > 0.3);
        QVERIFY(Words(one).contains(QStringLiteral("лучшее")));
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

    // An English sweep has no Russian letter left in it; choosing Russian
    // again draws exactly the words drawn before any choice.
    void english()
    {
        for (const SweepPicture &sweep : {Sweep(0.01, {Played(40, 40, 0.9, 0.9), Played(10, 40, 0.8)}), Sweep(0.0, {})}) {
            const testing::WordsSpoken spoken = testing::InEachLanguage([&] { return Words(sweep); });
            QVERIFY2(testing::CyrillicIn(spoken.English).isEmpty(), qPrintable(testing::CyrillicIn(spoken.English)));
            QVERIFY2(spoken.English.contains(QStringLiteral("Win rate")), qPrintable(spoken.English));
            QCOMPARE(spoken.Russian, spoken.Before);
        }
    }
};

QTEST_MAIN(TestSweepPlot)
#include "test_sweepplot.moc"
