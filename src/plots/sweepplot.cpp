/*
 * Paints a triangular heat map of win rates over the ways to split 100 points, with a title, a
 * colour legend and a note on the best split. DrawSweep turns the size and step into one Layout
 * and passes it to the drawing helpers, which share the painter's pen, brush and font and set what
 * they need before drawing. The order of its calls is the order of the layers: ground, cells,
 * star, axes. SweepCellCentre uses the same layout, so its points agree with the drawn cells.
 */
#include "plots/sweepplot.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "paint/canvas.h"
#include "plots/colorscale.h"
#include "plots/plotstyle.h"
#include "plots/ternary.h"

namespace ormic {

namespace {

using namespace plotstyle;

constexpr double Sqrt3 = std::numbers::sqrt3;
const QColor Unplayed(0xC8, 0xC8, 0xC8);

// The sizes the layout was designed at; other sizes scale it.
constexpr double SweepDesignWidth = 1100, SweepDesignHeight = 900;

// Lengths in the painter's units, worked out once per picture. Triangle and Radius belong
// together: a radius from another step would leave gaps or overlaps between the cells.
struct Layout {
    double Scale;
    QRectF Title;  // the title and its second line
    QRectF Best;   // the description of the best split, left of the apex
    QRectF Legend; // the colour bar's column
    ternary::Triangle Triangle;
    double Radius; // of a cell
};

// A step of 0 would give cells without size and a division by zero in ternary::TickEvery; 250 is
// read as 100.
int ValidStep(int step) { return std::clamp(step, 1, 100); }

Layout MakeLayout(QSizeF size, int step)
{
    // The tighter direction decides, so nothing is stretched: 550 by 900 gives k = 0.5. The floor
    // of 0.1 keeps font sizes above zero in a tiny picture.
    const double k = std::max(0.1, std::min(size.width() / SweepDesignWidth, size.height() / SweepDesignHeight));
    // A cell's circumradius as a fraction of the triangle's side. Neighbours lie step / 100 of the
    // side apart, and their hexagons touch when that distance is √3 radii: step 5 gives 0.05 / √3,
    // about 0.029.
    const double overhang = ValidStep(step) / (100.0 * Sqrt3);
    Layout l{};
    l.Scale = k;
    l.Title = QRectF(20 * k, 14 * k, size.width() - 40 * k, 64 * k);
    // The best split's description and the legend fill the corners beside
    // the apex, so the triangle may take the whole width.
    l.Legend = QRectF(size.width() - 150 * k, l.Title.bottom() + 50 * k, 140 * k, 400 * k);
    const QRectF plot(120 * k, l.Title.bottom() + 50 * k, size.width() - 240 * k,
                      size.height() - l.Title.bottom() - 130 * k);
    // Fit comes first, since the radius is a share of the side it finds. For step 5 at 1100 by 900
    // the height decides: the side is about 749 and the radius about 21.6.
    l.Triangle = ternary::Fit(plot, overhang);
    l.Radius = overhang * l.Triangle.Side();
    l.Best = QRectF(20 * k, l.Title.bottom() + 20 * k, 330 * k, 110 * k);
    return l;
}

// Whether a split has a cell: no part negative and a sum of exactly 100. The title's counts, the
// cells, the legend and the best split all go through this test. Multiples of the step are not
// required here.
bool OnGrid(const SweepSplit &s)
{
    return s.Toxic >= 0 && s.Speed >= 0 && s.Vitality >= 0 && s.Toxic + s.Speed + s.Vitality == 100;
}

// Ten corners 36° apart alternate between the full radius and 0.45 of it. The first points
// straight up; the sine is negated because y grows downwards.
QPolygonF Star(QPointF centre, double radius)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << centre + QPointF(std::cos(angle), -std::sin(angle)) * r;
    }
    return star;
}

// Leaves a white pen and a black brush behind, so callers choose their pen again before writing
// text.
void DrawStar(QPainter &painter, QPointF centre, double radius, double scale)
{
    painter.setPen(QPen(Qt::white, 1.5 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPolygon(Star(centre, radius));
}

QString SplitText(const SweepSplit &s)
{
    return QCoreApplication::translate("SweepPicture", "токсичность %1, скорость %2, живучесть %3").arg(s.Toxic).arg(s.Speed).arg(s.Vitality);
}

void DrawTitle(QPainter &painter, const Layout &l, const SweepPicture &sweep)
{
    const double k = l.Scale;
    const QFontMetricsF big(Font(22 * k, true));
    const double swatch = big.ascent() * 0.8;
    const QPointF origin = l.Title.topLeft();
    painter.setPen(QPen(Ink, k));
    painter.setBrush(ToQColor(sweep.Color));
    painter.drawRect(QRectF(origin.x(), origin.y() + (big.height() - swatch) / 2, swatch, swatch));
    painter.setFont(Font(22 * k, true));
    // One arg call fills %2 and %3 in a single pass, so a scenario name that itself holds %3 is
    // printed as it is.
    DrawTextWithin(painter, origin + QPointF(swatch + 8 * k, 0), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("SweepPicture", "Virus #%1 (%2) в сценарии «%3»: доля побед при каждом разбиении очков")
                       .arg(sweep.Strain)
                       .arg(QString::fromStdString(sweep.ColorName), QString::fromStdString(sweep.Scenario)),
                   l.Title.width() - swatch - 8 * k);

    // `any` lets the first count replace the initial 0, which would otherwise stay the minimum:
    // counts of 200, 0 and 150 give 150 to 200, as the split with 0 is skipped.
    int fewest = 0, most = 0;
    bool any = false;
    for (const SweepSplit &s : sweep.Splits)
        if (OnGrid(s) && s.Runs > 0) {
            fewest = any ? std::min(fewest, s.Runs) : s.Runs;
            most = std::max(most, s.Runs);
            any = true;
        }
    // Before any split has finished there is no count to give yet.
    const QString runs = !any ? QCoreApplication::translate("SweepPicture", "пока ни одно не сыграно")
                         : fewest == most
                         ? Number(most)
                         : QCoreApplication::translate("SweepPicture", "от %1 до %2").arg(Number(fewest), Number(most));
    painter.setFont(Font(15 * k));
    painter.setPen(FaintInk);
    DrawTextWithin(painter, origin + QPointF(0, big.height() + 8 * k), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("SweepPicture", "Клетка — одно разбиение 100 очков (токсичность + скорость + живучесть), "
                                  "шаг %1; прогонов на разбиение: %2")
                       .arg(ValidStep(sweep.Step))
                       .arg(runs),
                   l.Title.width());
}

// The colour scale always runs from 0 to 100 %, so that one colour means one
// rate in every sweep, and two pictures can be set side by side.
// The split at `starred` wears the star; none does when it is past the end.
void DrawCells(QPainter &painter, const Layout &l, const SweepPicture &sweep, std::size_t starred)
{
    // Cells wide enough for two digits carry their rate in percent.
    const double spacing = l.Radius * Sqrt3;
    // The spacing is also a cell's width between its upright sides. At the design size step 5
    // gives about 37 pixels and numbers; step 2 gives about 16 and colour alone.
    const bool numbered = spacing >= 30 * l.Scale;
    const QFont numberFont = Font(std::min(14 * l.Scale, spacing * 0.34));
    for (std::size_t i = 0; i < sweep.Splits.size(); ++i) {
        const SweepSplit &s = sweep.Splits[i];
        if (!OnGrid(s))
            continue;
        const QPointF centre = l.Triangle.At(s.Toxic, s.Speed, s.Vitality);
        const QColor fill = s.Runs > 0 ? ViridisColor(s.WinRate) : Unplayed;
        // An outline in the fill's own colour closes the hairline seams that
        // antialiasing leaves between neighbours.
        painter.setPen(QPen(fill, 0.8));
        painter.setBrush(fill);
        painter.drawPath(ternary::Hexagon(centre, l.Radius));
        // The star would cover the number of its cell; DrawBest writes that rate out instead.
        if (numbered && s.Runs > 0 && i != starred) {
            painter.setFont(numberFont);
            painter.setPen(TextColorOn(fill));
            DrawTextAt(painter, centre, Qt::AlignCenter, QString::number(std::lround(100 * s.WinRate)));
        }
    }
    // Drawn after the loop, because a neighbour filled later would paint over part of the outline.
    // The star's radius is at least 10 at scale 1, so on a fine grid it spills over its cell.
    if (starred < sweep.Splits.size()) {
        const SweepSplit &s = sweep.Splits[starred];
        const QPointF centre = l.Triangle.At(s.Toxic, s.Speed, s.Vitality);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2.5 * l.Scale));
        painter.drawPath(ternary::Hexagon(centre, l.Radius));
        DrawStar(painter, centre, std::max(0.6 * l.Radius, 10 * l.Scale), l.Scale);
    }
}

void DrawLegend(QPainter &painter, const Layout &l, bool starred, bool anyUnplayed)
{
    const double k = l.Scale;
    const QRectF bar(l.Legend.left() + 4 * k, l.Legend.top(), 24 * k, l.Legend.height() * 0.72);
    painter.setFont(Font(15 * k, true));
    painter.setPen(Ink);
    DrawTextAt(painter, QPointF(l.Legend.left(), bar.top() - 12 * k), Qt::AlignLeft | Qt::AlignBottom,
               QCoreApplication::translate("SweepPicture", "Доля побед"));

    DrawViridisBar(painter, bar, bar.bottomLeft(), bar.topLeft(), k);

    painter.setFont(Font(13 * k));
    for (int i = 0; i <= 10; ++i) {
        const double y = bar.bottom() - bar.height() * i / 10;
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 6 * k, y));
        DrawTextAt(painter, QPointF(bar.right() + 10 * k, y), Qt::AlignLeft | Qt::AlignVCenter, Percent(i / 10.0, 0));
    }

    // Each entry moves y down before it draws, so the grey swatch takes the first place when there
    // is no star.
    double y = bar.bottom() + 4 * k;
    const double item = 18 * k;
    if (starred) {
        y += 30 * k;
        DrawStar(painter, QPointF(bar.center().x(), y), 10 * k, k);
        painter.setPen(Ink);
        DrawTextAt(painter, QPointF(bar.right() + 10 * k, y), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("SweepPicture", "лучшее"));
    }
    if (anyUnplayed) {
        y += 30 * k;
        painter.setPen(QPen(Ink, k));
        painter.setBrush(Unplayed);
        painter.drawRect(QRectF(bar.center().x() - item / 2, y - item / 2, item, item));
        DrawTextAt(painter, QPointF(bar.right() + 10 * k, y), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("SweepPicture", "не сыграно"));
    }
}

// `best` must already have been checked, as DrawSweep does, because it indexes Splits here without
// a test. No index and a best split with no wins get different messages: nothing played, or
// nothing won.
void DrawBest(QPainter &painter, const Layout &l, const SweepPicture &sweep, std::optional<std::size_t> best)
{
    const double k = l.Scale;
    const QPointF at = l.Best.topLeft();
    painter.setPen(Ink);
    if (!best || sweep.Splits[*best].Wins <= 0) {
        painter.setFont(Font(16 * k, true));
        DrawTextAt(painter, at, Qt::AlignLeft | Qt::AlignTop,
                   best ? QCoreApplication::translate("SweepPicture", "Ни одно разбиение не принесло ни одной победы")
                        : QCoreApplication::translate("SweepPicture", "Ни одно разбиение не сыграно"));
        return;
    }
    const SweepSplit &s = sweep.Splits[*best];
    DrawStar(painter, at + QPointF(10 * k, 11 * k), 10 * k, k);
    painter.setPen(Ink);
    painter.setFont(Font(16 * k, true));
    DrawTextAt(painter, at + QPointF(26 * k, 0), Qt::AlignLeft | Qt::AlignTop, QCoreApplication::translate("SweepPicture", "Лучшее разбиение"));
    const QString lines[] = {
        SplitText(s),
        QCoreApplication::translate("SweepPicture", "побед %1 из %2: %3").arg(Number(s.Wins), Number(s.Runs), Percent(s.WinRate)),
        QCoreApplication::translate("SweepPicture", "95 %-интервал: %1 … %2").arg(Percent(s.CiLow), Percent(s.CiHigh)),
    };
    painter.setFont(Font(14 * k));
    double y = at.y() + 26 * k;
    for (const QString &line : lines) {
        DrawTextAt(painter, QPointF(at.x(), y), Qt::AlignLeft | Qt::AlignTop, line);
        y += 20 * k;
    }
}

} // namespace

// The size and step must be those given to DrawSweep. At 1100 by 900 with step 5, (100, 0, 0) lies
// at about (550, 150).
QPointF SweepCellCentre(QSizeF size, int step, double toxic, double speed, double vitality)
{
    return MakeLayout(size, step).Triangle.At(toxic, speed, vitality);
}

void DrawSweep(QPainter &painter, QSizeF size, const SweepPicture &sweep)
{
    const Layout l = MakeLayout(size, sweep.Step);
    // A best split that is not one the picture can show is taken as none.
    std::optional<std::size_t> best = sweep.Best;
    if (best && (*best >= sweep.Splits.size() || !OnGrid(sweep.Splits[*best]) || sweep.Splits[*best].Runs <= 0))
        best.reset();
    // Among splits that never won none is better than another: no star then.
    const std::size_t starred = best && sweep.Splits[*best].Wins > 0 ? *best : sweep.Splits.size();
    const bool anyUnplayed = std::any_of(sweep.Splits.begin(), sweep.Splits.end(),
                                         [](const SweepSplit &s) { return OnGrid(s) && s.Runs <= 0; });

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(), size), Paper);
    DrawTitle(painter, l, sweep);
    // The triangle itself shows where splits are missing; the cells cover it.
    painter.setPen(QPen(Unplayed, l.Scale));
    painter.setBrush(QColor(0xF2, 0xF2, 0xF2));
    painter.drawPolygon(QPolygonF({l.Triangle.Top, l.Triangle.Left, l.Triangle.Right}));
    DrawCells(painter, l, sweep, starred);
    // The clearance starts the ticks outside the cells that stick out over the edges. The step is
    // clamped as in the layout, so ticks and cells agree.
    ternary::DrawAxes(painter, l.Triangle, l.Radius + 3 * l.Scale, ternary::TickEvery(ValidStep(sweep.Step)),
                      ternary::SplitAxes(), l.Scale);
    DrawLegend(painter, l, starred < sweep.Splits.size(), anyUnplayed);
    DrawBest(painter, l, sweep, best);
    painter.restore();
}

} // namespace ormic
