/*
 * Paints a round-robin between splits of 100 points as three panels side by side: equilibrium
 * shares with arrows for cycles, ratings, and the payoff matrix. DrawTournament gets the geometry
 * from LayOutTournament once and hands it, with the picture's data, to one function per panel. The
 * order of Splits carries meaning: an index is a matrix row and column, and one more than it is
 * the place used when a split has no rank. Later calls paint over earlier ones, so a triangle's
 * ground comes first, then cells, axes and any arrows. The helpers share the painter's pen, brush
 * and font.
 */
#include "plots/tournamentplot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "plots/colorscale.h"
#include "plots/plotstyle.h"

namespace ormic {

namespace {

using namespace plotstyle;

// The sizes the layout was designed at; other sizes scale it.
constexpr double TournamentDesignWidth = 2000, TournamentDesignHeight = 840;
// Room a triangle's axes take above its apex and below its base.
constexpr double AxesAbove = 62, AxesBelow = 70;
// DrawHeading writes its three lines at 0, 25 and 42 within this height, so moving them or
// enlarging their fonts means changing it too.
constexpr double HeadingHeight = 60;
constexpr double ColorBarHeight = 18, ColorBarWidth = 400;
constexpr std::size_t MostCycles = 5;
// With its heading and the note on unrated splits this makes five rows, which fit in the
// MostCycles + 1 rows that the layout reserves under both triangles.
constexpr int BestListed = 3;
const QColor FieldColor(0xF2, 0xF2, 0xF2);
const QColor FieldEdge(0xC8, 0xC8, 0xC8);
// Clear on every colour of viridis, each wearing a white halo.
const QColor CycleColors[MostCycles] = {QColor(0xE4, 0x1A, 0x1C), QColor(0x10, 0x10, 0x10), QColor(0xFF, 0x7F, 0x00),
                                        QColor(0x37, 0x7E, 0xB8), QColor(0xF7, 0x81, 0xBF)};
// The least distance between two round masses that the Nash bar marks, as a
// fraction of its length.
constexpr double TickGap = 0.09;

// A step of 0 would divide by zero in ternary::TickEvery and give cells without size.
int StepOnScale(int step) { return std::clamp(step, 1, 100); }

// Whether the split is a point of the triangle: no part negative, the sum exactly 100. Splits that
// fail get no cell and no arrows but keep their row and column in the matrix, so indices do not
// shift.
bool SplitOnGrid(const TournamentSplit &s)
{
    return s.Toxic >= 0 && s.Speed >= 0 && s.Vitality >= 0 && s.Toxic + s.Speed + s.Vitality == 100;
}

// The colours of the Nash masses run up to the round mass just above the
// largest, so that a wide equilibrium, whose splits each hold little, is not
// all dark; the square root spreads the small masses, so that a split with a
// little mass never looks like one with none.
struct MassScale {
    double Top = 1;

    // With Top = 0.2 a mass of 0.05 lands at √0.25 = 0.5, halfway along the colours, where a
    // straight scale would put it at a quarter.
    double Position(double mass) const { return std::sqrt(std::clamp(mass / Top, 0.0, 1.0)); }
};

// Masses that are infinite or no number do not count towards the largest. Without a positive mass
// Top is 1, which keeps the division in Position defined; it is also held to 1 because a share
// cannot exceed the whole.
MassScale MassScaleOf(const std::vector<TournamentSplit> &splits)
{
    double most = 0;
    for (const TournamentSplit &s : splits)
        if (std::isfinite(s.Nash))
            most = std::max(most, s.Nash);
    return {most > 0 ? std::min(1.0, NiceTicks(most, 1).Top) : 1.0};
}

// 0 and the round masses from the top down, 1, 2 and 5 times a power of
// ten, as many as the bar has room for.
std::vector<std::pair<double, QString>> MassTicks(const MassScale &scale)
{
    // With Top = 0.2 the masses 20 %, 10 %, 5 %, 2 %, 1 % and 0.2 % get ticks at about 1, 0.71,
    // 0.5, 0.32, 0.22 and 0.1. The 0.5 % at 0.16 is passed over, as it lies within TickGap of 1 %.
    std::vector<std::pair<double, QString>> ticks;
    // Starting one gap beyond the end lets a mass at the very top of the bar have its tick.
    double last = 1 + TickGap;
    for (double power = 1; scale.Position(5 * power) >= TickGap; power /= 10)
        for (const double times : {5, 2, 1}) {
            const double mass = times * power, position = scale.Position(mass);
            // The small tolerance keeps the tick at Top itself when repeated division has left
            // `power` a rounding error too large.
            if (mass > scale.Top * (1 + 1e-9) || position < TickGap || last - position < TickGap)
                continue;
            // As many decimals as the first digit of the percentage needs: 0.002 is 0.2 %, its
            // logarithm about -0.7, floored to -1, so one decimal. The added 1e-9 keeps an exact
            // power of ten from being floored one too low.
            const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(100 * mass) + 1e-9)));
            ticks.emplace_back(position, Percent(mass, decimals));
            last = position;
        }
    ticks.emplace_back(0.0, Percent(0, 0));
    // DrawColorBar leaves out crowded labels from left to right, so it needs the ticks in rising
    // order.
    std::reverse(ticks.begin(), ticks.end());
    return ticks;
}

// The ratings' span, never empty, so that equal ratings take the middle colour.
struct RatingSpan {
    double Low = -50, High = 50;

    double Position(double rating) const { return (rating - Low) / (High - Low); }
};

RatingSpan SpanOf(const std::vector<TournamentSplit> &splits)
{
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const TournamentSplit &s : splits)
        if (s.Bound == 0 && std::isfinite(s.Rating)) {
            low = std::min(low, s.Rating);
            high = std::max(high, s.Rating);
        }
    // Low is still above high, as at the start, when no split was rated; the default span of -50
    // ... 50 then serves.
    if (!(low <= high))
        return {};
    // Less than one point apart counts as equal: ratings of 12 throughout give -38 ... 62, with 12
    // at 0.5. This also keeps Position from dividing by zero.
    if (high - low < 1)
        return {(low + high) / 2 - 50, (low + high) / 2 + 50};
    return {low, high};
}

// Elo points with their sign, the minus a true one: "+152", "−40", "0";
// "?" for a rating that is no number.
QString Elo(double rating)
{
    if (!std::isfinite(rating))
        return QStringLiteral("?");
    // The sign is chosen after rounding, so -0.4 becomes a plain 0 without a minus.
    const long long points = std::llround(rating);
    if (points == 0)
        return QStringLiteral("0");
    return (points > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + Number(std::abs(double(points)));
}

// The places a split's rating leaves it: "4", or "2–5" when the intervals
// do not tell those places apart.
QString PlaceText(const TournamentSplit &s, std::size_t index)
{
    // `index` counts from 0. A rank of 0 falls back on index + 1, and the worst place is never a
    // smaller number than the best: index 3 without ranks gives "4", ranks 2 and 5 give "2–5".
    const std::size_t best = s.RankBest > 0 ? s.RankBest : index + 1;
    const std::size_t worst = std::max(best, s.RankWorst > 0 ? s.RankWorst : index + 1);
    return best == worst ? QString::number(best) : QStringLiteral("%1–%2").arg(best).arg(worst);
}

// Above and below every rated split: the games bound such a strength on one
// side only.
QString BoundMark(int bound) { return bound > 0 ? QStringLiteral("▲") : QStringLiteral("▼"); }
const QColor UnratedColor(0xB4, 0xB4, 0xB4);

QString SplitName(const TournamentSplit &s)
{
    return QStringLiteral("(%1, %2, %3)").arg(s.Toxic).arg(s.Speed).arg(s.Vitality);
}

// The payoff's colour: the bottom of viridis for -1, the top for 1.
QColor PayoffColor(double payoff) { return ViridisColor((std::clamp(payoff, -1.0, 1.0) + 1) / 2); }

// The indices of a cycle, when all three name splits the triangle shows.
bool CycleDrawable(const TournamentPicture &picture, const std::array<std::size_t, 3> &cycle)
{
    // The index is tested before the split is read. DrawCycles and the list of cycles index Splits
    // without a check of their own and rely on this one.
    return std::all_of(cycle.begin(), cycle.end(), [&](std::size_t i) {
        return i < picture.Splits.size() && SplitOnGrid(picture.Splits[i]);
    });
}

// Fit centres the triangle; this moves it up without resizing it, until the tip of the top cell
// touches the area's upper edge. Spare height then gathers under the list rather than above the
// apex.
ternary::Triangle FitTopAligned(const QRectF &area, double overhang)
{
    ternary::Triangle t = ternary::Fit(area, overhang);
    const QPointF up(0, area.top() + overhang * t.Side() - t.Top.y());
    return {t.Top + up, t.Left + up, t.Right + up};
}

// Below a triangle: its axes, then its colour bar, then its list.
double ColorBarTop(const TournamentLayout &l, const ternary::Triangle &t)
{
    // Measured from the lower tips of the bottom cells: AxesBelow for tick labels and names, then
    // 30 with the bar's own name. LayOutTournament reserves the same amounts in `below`, so the
    // two must change together.
    return t.Left.y() + l.Radius + AxesBelow * l.Scale + 30 * l.Scale;
}

double ListTop(const TournamentLayout &l, const ternary::Triangle &t)
{
    return ColorBarTop(l, t) + (ColorBarHeight + 46) * l.Scale;
}

void DrawHeading(QPainter &painter, const QRectF &panel, const QString &heading, const QString &first,
                 const QString &second, double k)
{
    painter.setPen(Ink);
    painter.setFont(Font(18 * k, true));
    DrawTextWithin(painter, panel.topLeft(), Qt::AlignLeft | Qt::AlignTop, heading, panel.width());
    painter.setPen(FaintInk);
    painter.setFont(Font(13 * k));
    DrawTextWithin(painter, panel.topLeft() + QPointF(0, 25 * k), Qt::AlignLeft | Qt::AlignTop, first, panel.width());
    DrawTextWithin(painter, panel.topLeft() + QPointF(0, 42 * k), Qt::AlignLeft | Qt::AlignTop, second, panel.width());
}

void DrawTournamentTitle(QPainter &painter, const TournamentLayout &l, const TournamentPicture &picture)
{
    const double k = l.Scale;
    const long long n = static_cast<long long>(picture.Splits.size());
    const long long pairs = n * (n - 1) / 2;
    painter.setPen(Ink);
    painter.setFont(Font(22 * k, true));
    // Glyphs may reach a little above the line's box.
    const QPointF at = l.Title.topLeft() + QPointF(0, 6 * k);
    // One arg call fills all places in a single pass, so a scenario name that contains %2 is
    // printed as it is. A share that is no number shows as "?". The triads are mentioned only when
    // MostTriads is above 0, with two decimals unless their count is whole.
    DrawTextWithin(painter, at, Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("TournamentPicture", "Турнир разбиений в сценарии «%1»: %2 %3, %4 %5; циклическая доля — %6%7")
                       .arg(QString::fromStdString(picture.Scenario), Number(double(n)),
                            QCoreApplication::translate("TournamentPicture", "разбиений", "after a count of splits", PluralCount(n)),
                            Number(double(pairs)),
                            QCoreApplication::translate("TournamentPicture", "пар", "after a count of pairs", PluralCount(pairs)),
                            std::isfinite(picture.CyclicShare) ? Percent(std::clamp(picture.CyclicShare, 0.0, 1.0), 0)
                                                               : QStringLiteral("?"),
                            picture.MostTriads > 0 && std::isfinite(picture.Triads)
                                ? QCoreApplication::translate("TournamentPicture", ", круговых троек — %1 из %2")
                                      .arg(Number(picture.Triads, picture.Triads == std::floor(picture.Triads) ? 0 : 2),
                                           Number(picture.MostTriads))
                                : QString()),
                   l.Title.width());
    painter.setFont(Font(15 * k));
    painter.setPen(FaintInk);
    DrawTextWithin(painter, at + QPointF(0, 36 * k), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("TournamentPicture", "Каждое разбиение 100 очков (токсичность + скорость + живучесть, шаг %1) играет "
                                  "против каждого. Циклическая доля — часть логарифмов шансов, которую не объясняет "
                                  "ряд сил: 0 % — ряд, 100 % — кольцо вроде «камень, ножницы, бумага»")
                       .arg(StepOnScale(picture.Step)),
                   l.Title.width());
}

// The ground must be drawn before the cells; it stays visible where a split is missing.
void DrawField(QPainter &painter, const TournamentLayout &l, const ternary::Triangle &t)
{
    painter.setPen(QPen(FieldEdge, l.Scale));
    painter.setBrush(FieldColor);
    painter.drawPolygon(QPolygonF({t.Top, t.Left, t.Right}));
}

void DrawSplitAxes(QPainter &painter, const TournamentLayout &l, const ternary::Triangle &t, int step)
{
    // Ticks start 3 beyond the cells that stick out past the edges. `step` must be at least 1,
    // which DrawTournament makes sure of.
    ternary::DrawAxes(painter, t, l.Radius + 3 * l.Scale, ternary::TickEvery(step), ternary::SplitAxes(), l.Scale);
}

void DrawCell(QPainter &painter, QPointF centre, double radius, const QColor &fill)
{
    // An outline in the fill's own colour closes the hairline seams that
    // antialiasing leaves between neighbours.
    painter.setPen(QPen(fill, 0.8));
    painter.setBrush(fill);
    painter.drawPath(ternary::Hexagon(centre, radius));
}

// A colour bar lying down, viridis from left to right, its name above and
// the labels of `ticks` (positions 0 ... 1 along it, in order) below.
void DrawColorBar(QPainter &painter, QPointF at, double width, double k, const QString &name,
                  const std::vector<std::pair<double, QString>> &ticks)
{
    const QRectF bar(at.x(), at.y(), width, ColorBarHeight * k);
    painter.setPen(Ink);
    painter.setFont(Font(13 * k, true));
    DrawTextAt(painter, bar.topLeft() - QPointF(0, 6 * k), Qt::AlignLeft | Qt::AlignBottom, name);
    DrawViridisBar(painter, bar, bar.topLeft(), bar.topRight(), k);
    // A label too close to the one before it is left out; its tick stays.
    painter.setFont(Font(13 * k));
    const QFontMetricsF metrics(painter.font());
    double free = -std::numeric_limits<double>::infinity();
    for (const auto &[position, label] : ticks) {
        const double x = bar.left() + width * position, half = metrics.horizontalAdvance(label) / 2;
        painter.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 5 * k));
        // `free` stays where the last written label ended, so several close ticks can go without
        // labels until one has room.
        if (x - half < free)
            continue;
        DrawTextAt(painter, QPointF(x, bar.bottom() + 7 * k), Qt::AlignHCenter | Qt::AlignTop, label);
        free = x + half + 4 * k;
    }
}

QPointF UnitVector(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF();
}

// An arrow along the quadratic curve from `from` to `to` that `bend` pulls
// towards itself; straight when `bend` lies halfway.
void DrawArrow(QPainter &painter, QPointF from, QPointF bend, QPointF to, const QColor &color, double k)
{
    const double length = QLineF(from, to).length();
    // A quadratic curve arrives along the line from its control point, so this direction, not that
    // from start to end, turns the head the way the shaft runs.
    const QPointF along = UnitVector(to - bend), across(-along.y(), along.x());
    if (length <= 0 || along.isNull())
        return;
    const double head = std::min(9 * k, length * 0.6), width = 2 * k;
    const QPolygonF tip({to, to - along * head + across * head * 0.45, to - along * head - across * head * 0.45});
    QPainterPath shaft(from);
    // The shaft stops inside the head, 0.7 of its length before the point, so its round cap does
    // not stick out past the tip.
    shaft.quadTo(bend, to - along * head * 0.7);
    // The white pass lays both shaft and head before any colour, so the head's halo cannot cut
    // into the coloured shaft. The extra 2.5 in width leaves 1.25 of white on each side.
    for (const bool halo : {true, false}) {
        const QColor ink = halo ? QColor(Qt::white) : color;
        const double extra = halo ? 2.5 * k : 0;
        painter.setPen(QPen(ink, width + extra, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shaft);
        painter.setPen(QPen(ink, 0.8 + extra, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(ink);
        painter.drawPolygon(tip);
    }
}

// Each cycle's three arrows bow towards the middle of the cycle, so that
// they read as a loop and leave the centres of the cells they pass, where
// the numbers are; they start and end near the centres of their cells. An
// edge two cycles share shows the stronger's colour.
void DrawCycles(QPainter &painter, const TournamentLayout &l, const TournamentPicture &picture,
                const std::vector<std::array<std::size_t, 3>> &cycles)
{
    const double inset = 0.5 * l.Radius;
    // Runs backwards, so that the first cycles are painted last and stay on top. Testing before
    // the decrement makes an empty list end at once, though the index is unsigned.
    for (std::size_t c = cycles.size(); c-- > 0;) {
        QPointF corners[3];
        for (int e = 0; e < 3; ++e) {
            const TournamentSplit &s = picture.Splits[cycles[c][e]];
            corners[e] = l.Nash.At(s.Toxic, s.Speed, s.Vitality);
        }
        const QPointF middle = (corners[0] + corners[1] + corners[2]) / 3;
        for (int e = 0; e < 3; ++e) {
            const QPointF from = corners[e], to = corners[(e + 1) % 3], halfway = (from + to) / 2;
            const double length = QLineF(from, to).length();
            // Both ends are drawn in by half a radius, so nothing would be left of such an arrow.
            // Neighbouring cells, √3 radii apart, pass this test.
            if (length <= 2 * inset)
                continue;
            QPointF inwards = UnitVector(QPointF(from.y() - to.y(), to.x() - from.x()));
            if (QPointF::dotProduct(middle - halfway, inwards) < 0)
                inwards = -inwards;
            // The control point sits 0.12 of the length off the edge, up to 1.5 radii, and the
            // curve moves about half as far: an edge of 10 radii has its control point 1.2 and its
            // middle about 0.6 radii aside.
            const QPointF bend = halfway + inwards * std::min(0.12 * length, 1.5 * l.Radius);
            DrawArrow(painter, from + UnitVector(bend - from) * inset, bend, to + UnitVector(bend - to) * inset,
                      CycleColors[c], l.Scale);
        }
    }
}

// Cells wide enough for three digits carry a number.
bool CellsNumbered(const TournamentLayout &l) { return l.Radius * std::numbers::sqrt3 >= 26 * l.Scale; }

// Meant for cells that CellsNumbered accepts. The font is 0.36 of the cell's width, up to 13 at
// scale 1: a cell 26 wide gets about 9.4.
void DrawCellNumber(QPainter &painter, const TournamentLayout &l, QPointF centre, const QColor &fill, long long number)
{
    painter.setFont(Font(std::min(13 * l.Scale, l.Radius * std::numbers::sqrt3 * 0.36)));
    painter.setPen(TextColorOn(fill));
    DrawTextAt(painter, centre, Qt::AlignCenter, QString::number(number));
}

// Where a panel's colour bar and list begin: under the middle of its triangle.
double UnderTriangle(const TournamentLayout &l, const ternary::Triangle &t)
{
    // At the design size the Nash panel spans 20 ... 614, its triangle is centred at 317, and the
    // bar, 400 wide, begins at 117. The list starts there too and may run on to the panel's right
    // edge.
    return t.Top.x() - ColorBarWidth * l.Scale / 2;
}

void DrawNashPanel(QPainter &painter, const TournamentLayout &l, const TournamentPicture &picture, int step)
{
    const double k = l.Scale;
    const bool numbered = CellsNumbered(l);
    DrawHeading(painter, l.NashPanel, QCoreApplication::translate("TournamentPicture", "Равновесие Нэша с наибольшей энтропией"),
                numbered ? QCoreApplication::translate("TournamentPicture", "Цвет и число в клетке — доля разбиения в смешанной стратегии, %")
                         : QCoreApplication::translate("TournamentPicture", "Цвет — доля разбиения в смешанной стратегии"),
                QCoreApplication::translate("TournamentPicture", "Стрелка a → b: a чаще побеждает b; самые сильные циклы a → b → c → a"), k);
    DrawField(painter, l, l.Nash);
    // One scale colours the cells and places the bar's ticks, so the two cannot drift apart.
    const MassScale mass = MassScaleOf(picture.Splits);
    for (const TournamentSplit &s : picture.Splits) {
        if (!SplitOnGrid(s))
            continue;
        const QPointF centre = l.Nash.At(s.Toxic, s.Speed, s.Vitality);
        const QColor fill = ViridisColor(mass.Position(s.Nash));
        DrawCell(painter, centre, l.Radius, fill);
        // A share under half a percent rounds to 0 and goes unnumbered; its colour alone shows it.
        const long long percent = std::isfinite(s.Nash) ? std::llround(100 * std::clamp(s.Nash, 0.0, 1.0)) : 0;
        if (numbered && percent > 0)
            DrawCellNumber(painter, l, centre, fill, percent);
    }
    DrawSplitAxes(painter, l, l.Nash, step);

    std::vector<std::array<std::size_t, 3>> cycles;
    // Takes the first drawable cycles in the order given; one that cannot be drawn leaves its
    // place to the next. The position in this list picks the colour for both the arrows and the
    // rows below.
    for (const auto &cycle : picture.Cycles)
        if (cycles.size() < MostCycles && CycleDrawable(picture, cycle))
            cycles.push_back(cycle);
    DrawCycles(painter, l, picture, cycles);

    const double left = UnderTriangle(l, l.Nash), width = l.NashPanel.right() - left;
    DrawColorBar(painter, QPointF(left, ColorBarTop(l, l.Nash)), ColorBarWidth * k, k,
                 QCoreApplication::translate("TournamentPicture", "Доля в равновесии (шкала — квадратный корень)"), MassTicks(mass));

    double y = ListTop(l, l.Nash);
    painter.setPen(Ink);
    painter.setFont(Font(13 * k, true));
    DrawTextWithin(painter, QPointF(left, y), Qt::AlignLeft | Qt::AlignTop,
                   cycles.empty() ? QCoreApplication::translate("TournamentPicture", "Значимых циклов нет")
                                  : QCoreApplication::translate("TournamentPicture", "Самые сильные циклы (токсичность, скорость, живучесть):"),
                   width);
    painter.setFont(Font(13 * k));
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        y += 19 * k;
        const double middle = y + 9 * k;
        DrawArrow(painter, QPointF(left + 2 * k, middle), QPointF(left + 15 * k, middle), QPointF(left + 28 * k, middle),
                  CycleColors[c], k);
        painter.setPen(Ink);
        // %1 occurs twice in the row's text, which closes the loop at its first split.
        const auto &[a, b, cc] = cycles[c];
        DrawTextWithin(painter, QPointF(left + 36 * k, y), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("%1 → %2 → %3 → %1")
                           .arg(SplitName(picture.Splits[a]), SplitName(picture.Splits[b]),
                                SplitName(picture.Splits[cc])),
                       width - 36 * k);
    }
}

// A cell's words shrink until they fit its width.
void DrawCellText(QPainter &painter, const TournamentLayout &l, QPointF centre, const QColor &fill, const QString &text)
{
    // Text width grows nearly in proportion to the font size, so one division is enough: words 40
    // wide in a room of 30 get three quarters of the size.
    const double width = l.Radius * std::numbers::sqrt3 * 0.9;
    double size = std::min(13 * l.Scale, l.Radius * std::numbers::sqrt3 * 0.36);
    painter.setFont(Font(size));
    const double wide = QFontMetricsF(painter.font()).horizontalAdvance(text);
    if (wide > width)
        painter.setFont(Font(size * width / wide));
    painter.setPen(TextColorOn(fill));
    DrawTextAt(painter, centre, Qt::AlignCenter, text);
}

void DrawRatingPanel(QPainter &painter, const TournamentLayout &l, const TournamentPicture &picture, int step)
{
    const double k = l.Scale;
    // The place in the ranking is what the matrix's rows and columns count.
    const bool numbered = CellsNumbered(l);
    const QString prior = picture.PriorElo > 0
        ? QCoreApplication::translate("TournamentPicture", "; априори нормален, σ = %1").arg(Number(picture.PriorElo))
        : QString();
    DrawHeading(painter, l.RatingPanel, QCoreApplication::translate("TournamentPicture", "Рейтинг Брэдли — Терри"),
                QCoreApplication::translate("TournamentPicture", "Цвет — очки Эло от среднего оценённых") + prior,
                numbered ? QCoreApplication::translate("TournamentPicture", "Число — место; «2–4»: интервалы не различают эти места")
                         : QString(),
                k);
    DrawField(painter, l, l.Rating);
    const RatingSpan span = SpanOf(picture.Splits);
    bool unrated = false;
    for (std::size_t i = 0; i < picture.Splits.size(); ++i) {
        const TournamentSplit &s = picture.Splits[i];
        if (!SplitOnGrid(s))
            continue;
        const QPointF centre = l.Rating.At(s.Toxic, s.Speed, s.Vitality);
        // SpanOf skips the same splits that turn grey here, so a Bound other than 0 neither
        // stretches the scale nor takes a colour from it.
        const QColor fill = s.Bound == 0 ? ViridisColor(span.Position(s.Rating)) : UnratedColor;
        unrated = unrated || s.Bound != 0;
        DrawCell(painter, centre, l.Radius, fill);
        if (numbered)
            DrawCellText(painter, l, centre, fill, s.Bound == 0 ? PlaceText(s, i) : BoundMark(s.Bound));
    }
    DrawSplitAxes(painter, l, l.Rating, step);

    // The ticks fall on round numbers of points inside the span, at least
    // three of them: a span of about -45 ... +45 would otherwise get 0 alone.
    std::vector<std::pair<double, QString>> ticks;
    // Doubling `wanted` asks for finer steps until three ticks fall inside; the limit of 64 ends
    // the search in any case.
    for (int wanted = 4; ticks.size() < 3 && wanted <= 64; wanted *= 2) {
        const double every = NiceTicks(span.High - span.Low, wanted).Step;
        ticks.clear();
        // Begins at the first multiple inside the span: with -45 ... +45 and steps of 20 the ticks
        // are -40, -20, 0, 20 and 40, the first at 5 / 90 of the bar. The 1e-9 keeps a tick that
        // rounding has pushed just past the end.
        for (double value = std::ceil(span.Low / every) * every; value <= span.High + 1e-9; value += every)
            ticks.emplace_back(span.Position(value), Elo(value));
    }
    const double left = UnderTriangle(l, l.Rating), width = l.RatingPanel.right() - left;
    DrawColorBar(painter, QPointF(left, ColorBarTop(l, l.Rating)), ColorBarWidth * k, k,
                 QCoreApplication::translate("TournamentPicture", "Рейтинг, очки Эло"), ticks);

    double y = ListTop(l, l.Rating);
    painter.setPen(Ink);
    painter.setFont(Font(13 * k, true));
    DrawTextWithin(painter, QPointF(left, y), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("TournamentPicture", "Лучшие по рейтингу (токсичность, скорость, живучесть):"), width);
    painter.setFont(Font(13 * k));
    // The list takes the first entries of Splits, so it relies on the caller having put the best
    // first.
    const int listed = static_cast<int>(std::min<std::size_t>(BestListed, picture.Splits.size()));
    for (int i = 0; i < listed; ++i) {
        const TournamentSplit &s = picture.Splits[i];
        y += 19 * k;
        const QString place = PlaceText(s, static_cast<std::size_t>(i));
        const QString what = s.Bound == 0
            ? QCoreApplication::translate("TournamentPicture", "%1: %2 Эло, 95 %-интервал %3 … %4").arg(SplitName(s), Elo(s.Rating), Elo(s.RatingLow),
                                                                       Elo(s.RatingHigh))
            : QCoreApplication::translate("TournamentPicture", "%1: %2 все прогоны у оценённых, рейтинга нет")
                  .arg(SplitName(s), s.Bound > 0 ? QCoreApplication::translate("TournamentPicture", "выиграл") : QCoreApplication::translate("TournamentPicture", "проиграл"));
        // Looks for the en dash that PlaceText writes between two places and then uses the plural
        // word, so the dash must be the same in both.
        DrawTextWithin(painter, QPointF(left, y), Qt::AlignLeft | Qt::AlignTop,
                       (place.contains(QChar(u'–')) ? QCoreApplication::translate("TournamentPicture", "Места %1. %2") : QStringLiteral("%1. %2"))
                           .arg(place, what),
                       width);
    }
    if (unrated) {
        y += 19 * k;
        painter.setPen(FaintInk);
        DrawTextWithin(painter, QPointF(left, y), Qt::AlignLeft | Qt::AlignTop,
                       QCoreApplication::translate("TournamentPicture", "▲ / ▼ выиграли / проиграли все прогоны у оценённых: силы не определены"),
                       width);
    }
}

// The matrix as an image of its own pixels, so that neither a PNG nor an
// SVG viewer blurs or seams its cells, however many there are.
QImage PayoffImage(const TournamentPicture &picture, QSize size)
{
    // Splits must not be empty and Payoff must hold n * n values, row by row; DrawPayoffPanel
    // tests both before it calls.
    const std::size_t n = picture.Splits.size();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Maps pixels to rows in whole numbers: with 231 rows on 520 pixels, y = 0 ... 2 give row
        // 0 and y = 3 gives row 1, so rows are 2 or 3 pixels tall. With more rows than pixels some
        // rows get none.
        const std::size_t row = static_cast<std::size_t>(y) * n / static_cast<std::size_t>(size.height());
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const std::size_t column = static_cast<std::size_t>(x) * n / static_cast<std::size_t>(size.width());
            line[x] = PayoffColor(picture.Payoff[row * n + column]).rgb();
        }
    }
    return image;
}

void DrawPayoffPanel(QPainter &painter, const TournamentLayout &l, const TournamentPicture &picture)
{
    const double k = l.Scale;
    const std::size_t n = picture.Splits.size();
    DrawHeading(painter, l.PayoffPanel, QCoreApplication::translate("TournamentPicture", "Матрица выигрышей"),
                QCoreApplication::translate("TournamentPicture", "Клетка: (победы строки − победы столбца) / прогоны"),
                QCoreApplication::translate("TournamentPicture", "Строки и столбцы упорядочены по рейтингу, лучшее разбиение — слева вверху"), k);
    // LayOutTournament has rounded Payoff to whole pixels, so the aligned rectangle has the same
    // size and the image needs no scaling to fill it.
    const QRect cells = l.Payoff.toAlignedRect();
    // PayoffImage would read past the end of a matrix that is too small, so a plain field with a
    // message takes its place.
    if (n == 0 || picture.Payoff.size() != n * n) {
        painter.setPen(QPen(FieldEdge, k));
        painter.setBrush(FieldColor);
        painter.drawRect(cells);
        painter.setPen(Ink);
        painter.setFont(Font(15 * k));
        DrawTextAt(painter, l.Payoff.center(), Qt::AlignCenter,
                   n == 0 ? QCoreApplication::translate("TournamentPicture", "Нет ни одного разбиения") : QCoreApplication::translate("TournamentPicture", "Нет матрицы выигрышей"));
        return;
    }
    painter.drawImage(cells.topLeft(), PayoffImage(picture, cells.size()));
    painter.setPen(QPen(Ink, k));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(l.Payoff);

    // Places 1, then every round number of them, on both axes.
    painter.setFont(Font(13 * k));
    const double cell = l.Payoff.width() / double(n);
    // For a few splits the step may be below 1; the cast would turn it into 0, and the loop below
    // would never end.
    const int every = std::max(1, static_cast<int>(NiceTicks(double(n), 6).Step));
    // Place 1 is entered by hand, since multiples of 50, say, never hit it. With a step of 1 the
    // loop passes over it, so that it is not doubled.
    std::vector<int> places{1};
    for (int place = every; place <= static_cast<int>(n); place += every)
        if (place > 1)
            places.push_back(place);
    for (const int place : places) {
        // The middle of the place's cell: place 1 is half a cell from the corner.
        const double offset = (place - 0.5) * cell;
        const QPointF top(l.Payoff.left() + offset, l.Payoff.top()), left(l.Payoff.left(), l.Payoff.top() + offset);
        painter.drawLine(top, top - QPointF(0, 5 * k));
        painter.drawLine(left, left - QPointF(5 * k, 0));
        DrawTextAt(painter, top - QPointF(0, 7 * k), Qt::AlignHCenter | Qt::AlignBottom, QString::number(place));
        DrawTextAt(painter, left - QPointF(8 * k, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(place));
    }
    painter.setFont(Font(14 * k, true));
    DrawTextAt(painter, QPointF(l.Payoff.center().x(), l.Payoff.top() - 28 * k), Qt::AlignHCenter | Qt::AlignBottom,
               QCoreApplication::translate("TournamentPicture", "столбец: место по рейтингу →"));
    painter.save();
    painter.translate(l.Payoff.left() - 50 * k, l.Payoff.center().y());
    // Turned a quarter counter-clockwise, the text reads upwards and its leading arrow points
    // down, the way the places grow.
    painter.rotate(-90);
    DrawTextAt(painter, QPointF(), Qt::AlignCenter, QCoreApplication::translate("TournamentPicture", "← строка: место по рейтингу"));
    painter.restore();

    std::vector<std::pair<double, QString>> ticks;
    // Five labels from -1 to +1 at 0, 0.25, ... 1. For odd i the remainder is 1 or -1, both true,
    // so the halves get one decimal.
    for (int i = -2; i <= 2; ++i)
        ticks.emplace_back((i + 2) / 4.0, i == 0 ? QStringLiteral("0")
                                                 : (i > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                                                       Number(std::abs(i) / 2.0, i % 2 ? 1 : 0));
    // The bar stands upright beside the matrix, +1 on top.
    const QRectF bar(l.Payoff.right() + 28 * k, l.Payoff.top() + 44 * k, 22 * k, l.Payoff.height() * 0.6);
    painter.setPen(Ink);
    painter.setFont(Font(13 * k, true));
    DrawTextAt(painter, QPointF(bar.left(), bar.top() - 24 * k), Qt::AlignLeft | Qt::AlignBottom,
               QCoreApplication::translate("TournamentPicture", "Выигрыш"));
    DrawTextAt(painter, QPointF(bar.left(), bar.top() - 8 * k), Qt::AlignLeft | Qt::AlignBottom,
               QCoreApplication::translate("TournamentPicture", "строки"));
    DrawViridisBar(painter, bar, bar.bottomLeft(), bar.topLeft(), k);
    painter.setFont(Font(13 * k));
    for (const auto &[position, label] : ticks) {
        const double y = bar.bottom() - bar.height() * position;
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 5 * k, y));
        DrawTextAt(painter, QPointF(bar.right() + 8 * k, y), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

} // namespace

// Works out the panels, the matrix and both triangles from the size and step alone, before
// anything is drawn. It measures text on the way, so Qt's GUI application must exist.
TournamentLayout LayOutTournament(QSizeF size, int step)
{
    // One factor for both directions, from the tighter one, and at least 0.1, so that fonts keep a
    // positive size.
    const double k = std::max(0.1, std::min(size.width() / TournamentDesignWidth, size.height() / TournamentDesignHeight));
    const double overhang = StepOnScale(step) / (100.0 * std::numbers::sqrt3);
    const double margin = 20 * k, gap = 30 * k;
    TournamentLayout l;
    l.Scale = k;
    l.Title = QRectF(margin, 8 * k, size.width() - 2 * margin, 66 * k);
    const double top = l.Title.bottom() + 24 * k, bottom = size.height() - 14 * k;

    // The matrix takes the height left under its heading and its place
    // labels, or about a quarter of the width in a wide picture.
    const double matrixTop = top + (HeadingHeight + 52) * k;
    // At 2000 by 840 the height would allow 608 and the width 520, so the matrix is 520 across.
    const double side = std::max(0.0, std::min(bottom - 8 * k - matrixTop, 0.26 * size.width()));
    // From left to right: row labels, matrix, gap, colour bar with its labels. 64 + 520 + 28 + 100
    // = 712 leaves each triangle's panel (2000 - 40 - 712 - 60) / 2 = 594.
    const double payoffWidth = 64 * k + side + 28 * k + 100 * k;
    const double triangleWidth = std::max(0.0, (size.width() - 2 * margin - payoffWidth - 2 * gap) / 2);
    l.NashPanel = QRectF(margin, top, triangleWidth, bottom - top);
    l.RatingPanel = l.NashPanel.translated(triangleWidth + gap, 0);
    l.PayoffPanel = QRectF(l.RatingPanel.right() + gap, top, payoffWidth, bottom - top);
    // On whole pixels, so that each cell is a block of whole pixels too.
    l.Payoff = QRectF(std::round(l.PayoffPanel.left() + 64 * k), std::round(matrixTop), std::round(side),
                      std::round(side));

    // Under a triangle come its axes, its colour bar and a list of up to
    // five lines.
    const double below = (AxesBelow + 30 + ColorBarHeight + 46 + 19 * (MostCycles + 1)) * k;
    // The names of the bottom corners stick out sideways, so both sides are narrowed by the longer
    // one to keep them inside the panel.
    const double beside = ternary::CornerNamesReach(ternary::SplitAxes(), k) + 4 * k;
    const QRectF area(l.NashPanel.left() + beside, top + (HeadingHeight + AxesAbove) * k,
                      std::max(0.0, triangleWidth - 2 * beside),
                      std::max(0.0, bottom - below - top - (HeadingHeight + AxesAbove) * k));
    l.Nash = FitTopAligned(area, overhang);
    l.Radius = overhang * l.Nash.Side();
    // The second triangle is the first moved across by one panel, so a split sits at the same spot
    // in both, and one Radius serves both.
    const QPointF across(l.RatingPanel.left() - l.NashPanel.left(), 0);
    l.Rating = {l.Nash.Top + across, l.Nash.Left + across, l.Nash.Right + across};
    return l;
}

void DrawTournament(QPainter &painter, QSizeF size, const TournamentPicture &picture)
{
    // The clamped step goes to both the layout and the axes, so cells and ticks agree.
    const int step = StepOnScale(picture.Step);
    const TournamentLayout l = LayOutTournament(size, step);
    // Paired with the restore at the end, so the caller's pen, brush, font and render hints
    // survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(), size), Paper);
    DrawTournamentTitle(painter, l, picture);
    DrawNashPanel(painter, l, picture, step);
    DrawRatingPanel(painter, l, picture, step);
    DrawPayoffPanel(painter, l, picture);
    painter.restore();
}

} // namespace ormic
