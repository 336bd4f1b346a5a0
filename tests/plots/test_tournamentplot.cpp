#include <QImage>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "plots/colorscale.h"
#include "plots/tournamentplot.h"
#include "support/drawntext.h"

using namespace ormic;

namespace {

using Cycle = std::array<std::size_t, 3>;

// The splits of the step in the order toxicity first, rated from +250 Elo
// points down to -250 in that order, best first; payoffs that follow the
// ratings; no Nash mass and no cycles.
TournamentPicture Tournament(int step)
{
    TournamentPicture t{"duel.ormic", step, {}, {}, {}, 0.12};
    for (int toxic = 0; toxic <= 100; toxic += step)
        for (int speed = 0; toxic + speed <= 100; speed += step)
            t.Splits.push_back({toxic, speed, 100 - toxic - speed});
    const std::size_t n = t.Splits.size();
    for (std::size_t i = 0; i < n; ++i) {
        TournamentSplit &s = t.Splits[i];
        s.Rating = n > 1 ? 250 - 500.0 * i / (n - 1) : 0;
        s.RatingLow = s.Rating - 20;
        s.RatingHigh = s.Rating + 20;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            t.Payoff.push_back(std::tanh((t.Splits[i].Rating - t.Splits[j].Rating) / 400));
    return t;
}

// The three splits that spend everything on one thing.
TournamentPicture Corners()
{
    TournamentPicture t = Tournament(50);
    t.Splits = {t.Splits[5], t.Splits[0], t.Splits[2]}; // (100, 0, 0), (0, 0, 100), (0, 100, 0)
    for (std::size_t i = 0; i < 3; ++i) {
        t.Splits[i].Rating = 100 - 100.0 * i;
        t.Splits[i].RatingLow = t.Splits[i].Rating - 30;
        t.Splits[i].RatingHigh = t.Splits[i].Rating + 30;
    }
    t.Payoff = {0, 0.4, -0.2, -0.4, 0, 0.6, 0.2, -0.6, 0};
    return t;
}

std::size_t IndexOf(const TournamentPicture &t, int toxic, int speed)
{
    for (std::size_t i = 0; i < t.Splits.size(); ++i)
        if (t.Splits[i].Toxic == toxic && t.Splits[i].Speed == speed)
            return i;
    return t.Splits.size();
}

QImage Draw(const TournamentPicture &t, QSize size = TournamentPictureSize)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DrawTournament(painter, image.size(), t);
    return image;
}

QString Words(const TournamentPicture &t)
{
    return testing::DrawnText(TournamentPictureSize, [&](QPainter &p, QSizeF size) { DrawTournament(p, size, t); });
}

// A point of a split's cell beside its centre, clear of the number written
// there and of the outline.
QColor CellColor(const QImage &image, const ternary::Triangle &triangle, int step, const TournamentSplit &s)
{
    const QPointF centre = triangle.At(s.Toxic, s.Speed, s.Vitality);
    const QPointF next = triangle.At(s.Toxic + step, s.Speed, s.Vitality - step);
    return image.pixelColor((centre + (next - centre) * 0.35).toPoint());
}

QColor MatrixColor(const QImage &image, const TournamentLayout &l, std::size_t n, std::size_t row, std::size_t column)
{
    const double cell = l.Payoff.width() / double(n);
    return image.pixelColor(static_cast<int>(std::floor(l.Payoff.left() + (column + 0.5) * cell)),
                            static_cast<int>(std::floor(l.Payoff.top() + (row + 0.5) * cell)));
}

bool Near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The number of pixels that differ between two pictures inside a rectangle.
int Changed(const QImage &a, const QImage &b, const QRect &area)
{
    int changed = 0;
    const QRect inside = area.intersected(a.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

} // namespace

Q_DECLARE_METATYPE(TournamentPicture)

class TestTournamentPlot : public QObject {
    Q_OBJECT

private slots:
    // The Nash colours run over the square root of the mass up to the round
    // mass above the largest: all the mass is the top of viridis, none its
    // bottom, and a little mass beside much is still lighter than none.
    void nashColors_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<double>("firstColor");
        QTest::addColumn<double>("secondColor");
        QTest::newRow("all on one") << 1.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("a little beside much") << 0.99 << 0.01 << std::sqrt(0.99) << 0.1;
        QTest::newRow("a wide equilibrium, up to 10 %") << 0.07 << 0.025 << std::sqrt(0.7) << 0.5;
        QTest::newRow("half and half") << 0.5 << 0.5 << 1.0 << 1.0;
    }

    void nashColors()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(double, firstColor);
        QFETCH(double, secondColor);
        TournamentPicture t = Tournament(10);
        const std::size_t a = IndexOf(t, 40, 40), b = IndexOf(t, 10, 70), none = IndexOf(t, 50, 20);
        t.Splits[a].Nash = first;
        t.Splits[b].Nash = second;
        const TournamentLayout l = LayOutTournament(TournamentPictureSize, 10);
        const QImage image = Draw(t);
        const QColor atA = CellColor(image, l.Nash, 10, t.Splits[a]), atB = CellColor(image, l.Nash, 10, t.Splits[b]);
        QVERIFY2(Near(atA, ViridisColor(firstColor)), qPrintable(atA.name()));
        QVERIFY2(Near(atB, ViridisColor(secondColor)), qPrintable(atB.name()));
        QVERIFY(Near(CellColor(image, l.Nash, 10, t.Splits[none]), ViridisColor(0)));
    }

    // The best split is the top of viridis, the worst its bottom, and the
    // others lie between by their points, at every step.
    void ratingColors_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("step 5") << 5;
        QTest::newRow("step 10") << 10;
        QTest::newRow("step 25") << 25;
    }

    void ratingColors()
    {
        QFETCH(int, step);
        const TournamentPicture t = Tournament(step);
        const std::size_t n = t.Splits.size();
        const TournamentLayout l = LayOutTournament(TournamentPictureSize, step);
        const QImage image = Draw(t);
        for (const std::size_t i : {std::size_t{0}, n / 3, n / 2, n - 1}) {
            const QColor drawn = CellColor(image, l.Rating, step, t.Splits[i]);
            QVERIFY2(Near(drawn, ViridisColor(1 - double(i) / (n - 1))), qPrintable(drawn.name()));
        }
    }

    // Rows and columns in the order of the splits, best top left: the
    // diagonal has the colour of 0, and a row that always beats a column is
    // the top of the scale, the column the bottom in its own row.
    void payoffMatrix_data()
    {
        QTest::addColumn<TournamentPicture>("picture");
        QTest::newRow("3 splits") << Corners();
        QTest::newRow("66 splits") << Tournament(10);
        QTest::newRow("231 splits") << Tournament(5);
    }

    void payoffMatrix()
    {
        QFETCH(TournamentPicture, picture);
        const std::size_t n = picture.Splits.size();
        auto at = [&](std::size_t row, std::size_t column) -> double & { return picture.Payoff[row * n + column]; };
        at(0, n - 1) = 1;
        at(n - 1, 0) = -1;
        at(0, 1) = 0.5;
        at(1, 0) = -0.5;
        const TournamentLayout l = LayOutTournament(TournamentPictureSize, picture.Step);
        const QImage image = Draw(picture);
        QVERIFY(Near(MatrixColor(image, l, n, 0, 0), ViridisColor(0.5)));
        QVERIFY(Near(MatrixColor(image, l, n, n - 1, n - 1), ViridisColor(0.5)));
        QVERIFY(Near(MatrixColor(image, l, n, 0, n - 1), ViridisColor(1)));
        QVERIFY(Near(MatrixColor(image, l, n, n - 1, 0), ViridisColor(0)));
        QVERIFY(Near(MatrixColor(image, l, n, 0, 1), ViridisColor(0.75)));
        QVERIFY(Near(MatrixColor(image, l, n, 1, 0), ViridisColor(0.25)));
    }

    // A cycle's arrows run between its cells in the Nash triangle and
    // nowhere else; turned round, they point the other way.
    void cycleArrows()
    {
        TournamentPicture t = Tournament(10);
        const Cycle cycle{IndexOf(t, 60, 20), IndexOf(t, 20, 60), IndexOf(t, 20, 20)};
        const QImage without = Draw(t);
        t.Cycles = {cycle};
        const QImage with = Draw(t);
        const TournamentLayout l = LayOutTournament(TournamentPictureSize, 10);
        for (int e = 0; e < 3; ++e) {
            const TournamentSplit &a = t.Splits[cycle[e]], &b = t.Splits[cycle[(e + 1) % 3]];
            const QPointF middle = (l.Nash.At(a.Toxic, a.Speed, a.Vitality) + l.Nash.At(b.Toxic, b.Speed, b.Vitality)) / 2;
            const int r = static_cast<int>(l.Radius);
            QVERIFY(Changed(without, with, QRect(middle.toPoint() - QPoint(r, r), QSize(2 * r, 2 * r))) > r);
        }
        QCOMPARE(Changed(without, with, l.RatingPanel.toAlignedRect()), 0);
        QCOMPARE(Changed(without, with, l.PayoffPanel.toAlignedRect()), 0);
        QCOMPARE(Changed(without, with, l.Title.toAlignedRect()), 0);

        t.Cycles = {{cycle[0], cycle[2], cycle[1]}};
        const QRect field =
            QRectF(l.Nash.Left.x(), l.Nash.Top.y(), l.Nash.Side(), l.Nash.Left.y() - l.Nash.Top.y()).toAlignedRect();
        QVERIFY(Changed(with, Draw(t), field) > 0);
    }

    // The five strongest cycles that name splits of the picture are drawn
    // and listed, in order, each as a beats b beats c beats a.
    void cycleList()
    {
        TournamentPicture t = Tournament(10);
        const auto split = [&](int toxic, int speed) { return IndexOf(t, toxic, speed); };
        t.Cycles = {{split(60, 20), split(20, 60), split(20, 20)},
                    {split(0, 0), split(100, 0), split(0, 100)},
                    {split(0, 0), split(1000, 0), split(0, 100)}, // no such split
                    {split(50, 50), split(0, 50), split(50, 0)},
                    {split(10, 10), split(80, 10), split(10, 80)},
                    {split(30, 30), split(40, 30), split(30, 40)},
                    {split(70, 10), split(10, 70), split(10, 10)}};
        const QString words = Words(t);
        for (const QString &line : {QStringLiteral("(60, 20, 20) → (20, 60, 20) → (20, 20, 60) → (60, 20, 20)"),
                                   QStringLiteral("(0, 0, 100) → (100, 0, 0) → (0, 100, 0) → (0, 0, 100)"),
                                   QStringLiteral("(50, 50, 0) → (0, 50, 50) → (50, 0, 50) → (50, 50, 0)"),
                                   QStringLiteral("(10, 10, 80) → (80, 10, 10) → (10, 80, 10) → (10, 10, 80)"),
                                   QStringLiteral("(30, 30, 40) → (40, 30, 30) → (30, 40, 30) → (30, 30, 40)")})
            QVERIFY2(words.contains(line), qPrintable(words));
        QVERIFY2(!words.contains(QStringLiteral("(70, 10, 20) →")), qPrintable(words));

        t.Cycles.clear();
        QVERIFY(Words(t).contains(QStringLiteral("Значимых циклов нет")));
    }

    // The title counts the splits and the pairs in good Russian and gives the
    // cyclic share and the circular triads, when known.
    void title_data()
    {
        QTest::addColumn<TournamentPicture>("picture");
        QTest::addColumn<QString>("counts");
        QTest::newRow("3") << Corners() << QStringLiteral("«duel.ormic»: 3 разбиения, 3 пары;");
        QTest::newRow("6") << Tournament(50) << QStringLiteral("«duel.ormic»: 6 разбиений, 15 пар;");
        QTest::newRow("21") << Tournament(20) << QStringLiteral("«duel.ormic»: 21 разбиение, 210 пар;");
        QTest::newRow("66") << Tournament(10) << QStringLiteral("«duel.ormic»: 66 разбиений, 2\u00A0145 пар;");
        QTest::newRow("231") << Tournament(5) << QStringLiteral("«duel.ormic»: 231 разбиение, 26\u00A0565 пар;");
    }

    void title()
    {
        QFETCH(TournamentPicture, picture);
        QFETCH(QString, counts);
        // The drawing writes a line in pieces where the script changes.
        const QString words = Words(picture).remove('\n');
        QVERIFY2(words.contains(counts), qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("циклическая доля — 12\u00A0%")), qPrintable(words));
        QVERIFY2(!words.contains(QStringLiteral("круговых")), qPrintable(words));
        picture.Triads = 2.5;
        picture.MostTriads = 1240;
        const QString counted = Words(picture).remove('\n');
        QVERIFY2(counted.contains(QStringLiteral("круговых троек — 2,50 из 1\u00A0240")), qPrintable(counted));
    }

    // The Nash bar is marked at 0 and at round masses up to the round mass
    // above the largest, and never beyond it.
    void nashLegend_data()
    {
        QTest::addColumn<double>("most");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("beyond");
        QTest::newRow("all on one") << 1.0 << QStringList{"0", "1", "5", "10", "20", "50", "100"} << QString();
        QTest::newRow("up to 50 %") << 0.4 << QStringList{"0", "0,5", "2", "5", "10", "20", "50"} << "100";
        QTest::newRow("up to 10 %") << 0.07 << QStringList{"0", "0,1", "0,5", "1", "2", "5", "10"} << "20";
    }

    void nashLegend()
    {
        QFETCH(double, most);
        QFETCH(QStringList, marks);
        QFETCH(QString, beyond);
        TournamentPicture t = Tournament(10);
        double left = 1;
        for (TournamentSplit &s : t.Splits) {
            s.Nash = std::min(most, left);
            left -= s.Nash;
        }
        const QString words = Words(t);
        for (const QString &mark : marks)
            QVERIFY2(words.contains(QStringLiteral("\n%1\u00A0%\n").arg(mark)), qPrintable(mark + '\n' + words));
        if (!beyond.isEmpty())
            QVERIFY2(!words.contains(QStringLiteral("\n%1\u00A0%\n").arg(beyond)), qPrintable(words));
    }

    // The rating bar is marked in Elo points with their signs, and the best
    // splits are listed with their intervals.
    void ratingWords()
    {
        const QString words = Words(Tournament(10));
        for (const QString &mark : {QStringLiteral("\n\u2212200\n"), QStringLiteral("\n0\n"), QStringLiteral("\n+200\n")})
            QVERIFY2(words.contains(mark), qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("1. (0, 0, 100): +250 Эло, 95 %-интервал +230 … +270")), qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("3. (0, 20, 80): +235 Эло, 95 %-интервал +215 … +255")), qPrintable(words));
        QVERIFY2(!words.contains(QStringLiteral("4. (0, 30, 70)")), qPrintable(words));
    }

    // From 3 splits to 231, at any size, the title and the three panels stay
    // clear of each other: nothing is drawn between them or around them.
    void panelsClear_data()
    {
        QTest::addColumn<TournamentPicture>("picture");
        QTest::addColumn<QSize>("size");
        for (const auto &[name, picture] : {std::pair{"3 splits", Corners()}, std::pair{"66 splits", Tournament(10)},
                                            std::pair{"231 splits", Tournament(5)}})
            for (const auto &[shape, size] :
                 {std::pair{"usual", TournamentPictureSize}, std::pair{"small", QSize(1000, 400)},
                  std::pair{"tall", QSize(1600, 1100)}, std::pair{"wide", QSize(2800, 700)}}) {
                TournamentPicture full = picture;
                full.Scenario = "a scenario with a very long file name that will not fit in the title at all, not even "
                                "in a small font, however hard it tries, so it must be cut short.ormic";
                const std::size_t n = full.Splits.size();
                full.Cycles = {{0, n / 2, n - 1}, {1, n - 1, n / 2}};
                full.Splits[0].Nash = 0.6;
                full.Splits[n - 1].Nash = 0.4;
                QTest::addRow("%s, %s", name, shape) << full << size;
            }
    }

    void panelsClear()
    {
        QFETCH(TournamentPicture, picture);
        QFETCH(QSize, size);
        const TournamentLayout l = LayOutTournament(size, picture.Step);
        const QRectF areas[] = {l.Title, l.NashPanel, l.RatingPanel, l.PayoffPanel};
        for (std::size_t i = 0; i < std::size(areas); ++i) {
            QVERIFY(QRectF(QPointF(), QSizeF(size)).contains(areas[i]));
            for (std::size_t j = i + 1; j < std::size(areas); ++j)
                QVERIFY(!areas[i].intersects(areas[j]));
        }
        QVERIFY(l.PayoffPanel.contains(l.Payoff));
        for (const ternary::Triangle &t : {l.Nash, l.Rating})
            QVERIFY(t.Side() > 0.15 * std::min(size.width(), size.height()));
        QVERIFY(l.Payoff.width() > 0.2 * std::min(size.width(), size.height()));

        // Antialiasing may tint the pixels that an area's edge crosses.
        const QImage image = Draw(picture, size);
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRectF pixel(x, y, 1, 1);
                const bool inside = std::any_of(std::begin(areas), std::end(areas),
                                                [&](const QRectF &area) { return area.intersects(pixel); });
                stray += !inside && image.pixel(x, y) != QColor(Qt::white).rgb();
            }
        QCOMPARE(stray, 0);
    }

    // Whatever the arena hands over is drawn without a fault, over the whole
    // picture; a matrix of the wrong size is said to be missing.
    void badInput_data()
    {
        QTest::addColumn<TournamentPicture>("picture");
        QTest::addColumn<QString>("words");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        TournamentPicture t = Tournament(10);
        const auto withStep = [&](int step) {
            TournamentPicture p = t;
            p.Step = step;
            return p;
        };
        QTest::newRow("step 0") << withStep(0) << QString();
        QTest::newRow("step above 100") << withStep(1000) << QString();
        QTest::newRow("negative step") << withStep(-5) << QString();
        TournamentPicture shortMatrix = t;
        shortMatrix.Payoff = {0, 1};
        QTest::newRow("matrix too short") << shortMatrix << QStringLiteral("Нет матрицы выигрышей");
        TournamentPicture none = t;
        none.Splits.clear();
        none.Payoff.clear();
        none.Cycles = {{0, 1, 2}};
        QTest::newRow("no splits") << none << QStringLiteral("Нет ни одного разбиения");
        TournamentPicture odd = t;
        odd.Splits[0] = {50, 50, 50, nan, nan, nan, nan};
        odd.Splits[1].Nash = -3;
        odd.Splits[2].Nash = 7;
        odd.Splits[3].Rating = std::numeric_limits<double>::infinity();
        odd.Payoff[1] = nan;
        odd.Payoff[2] = 40;
        odd.Cycles = {{0, 1, 2}, {3, 3, 3}, {1, 2, 66}};
        odd.CyclicShare = nan;
        QTest::newRow("values out of range") << odd << QString();
        TournamentPicture equal = t;
        for (TournamentSplit &s : equal.Splits)
            s.Rating = 0;
        QTest::newRow("equal ratings") << equal << QString();
    }

    void badInput()
    {
        QFETCH(TournamentPicture, picture);
        QFETCH(QString, words);
        const QImage image = Draw(picture);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
        const QString drawn = Words(picture);
        QVERIFY2(drawn.contains(words), qPrintable(drawn));
    }

    // An English picture has no Russian letter left in it; choosing Russian
    // again draws exactly the words drawn before any choice.
    void english_data()
    {
        QTest::addColumn<TournamentPicture>("picture");
        QTest::newRow("3 splits") << Corners();
        TournamentPicture counted = Tournament(20);
        counted.Triads = 2.5;
        counted.MostTriads = 1240;
        counted.Cycles = {{0, 1, 2}};
        counted.PriorElo = 400;
        counted.Splits[0].RankBest = counted.Splits[1].RankBest = 1;
        counted.Splits[0].RankWorst = counted.Splits[1].RankWorst = 2;
        QTest::newRow("21 splits, triads, cycles") << counted;
        TournamentPicture bound = Tournament(10);
        bound.Splits[0].Bound = 1;
        bound.Splits[1].Bound = -1;
        QTest::newRow("66 splits, unrated") << bound;
        TournamentPicture none = Tournament(50);
        none.Splits.clear();
        none.Payoff.clear();
        QTest::newRow("no splits") << none;
    }

    void english()
    {
        QFETCH(TournamentPicture, picture);
        const testing::WordsSpoken spoken = testing::InEachLanguage([&] { return Words(picture); });
        QVERIFY2(testing::CyrillicIn(spoken.English).isEmpty(), qPrintable(testing::CyrillicIn(spoken.English)));
        QVERIFY2(spoken.English.contains(QStringLiteral("Tournament of splits")), qPrintable(spoken.English));
        QCOMPARE(spoken.Russian, spoken.Before);
    }

    // English counts its words by its own forms, and writes its numbers its way.
    void englishCounts_data()
    {
        QTest::addColumn<TournamentPicture>("picture");
        QTest::addColumn<QString>("counts");
        QTest::newRow("3") << Corners() << QStringLiteral("“duel.ormic”: 3 splits, 3 pairs;");
        QTest::newRow("231") << Tournament(5) << QStringLiteral("“duel.ormic”: 231 splits, 26,565 pairs;");
    }

    void englishCounts()
    {
        QFETCH(TournamentPicture, picture);
        QFETCH(QString, counts);
        UseLanguage(Language::English);
        const QString words = Words(picture).remove('\n');
        UseLanguage(Language::Russian);
        QVERIFY2(words.contains(counts), qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("cyclic share 12%")), qPrintable(words));
    }
};

QTEST_MAIN(TestTournamentPlot)
#include "test_tournamentplot.moc"
