/*
 * Draws a batch as two charts on one turn axis, population lines with bands above a stacked
 * histogram of victories, all lengths scaled by one factor from an 1100 by 800 design. LayOutBatch
 * works out the axes, the bar width and the chart areas from the data and the picture's size.
 * DrawBatch calls it, puts each area and its tops into a Chart, and hands that to the helpers,
 * which turn data into pixels through Chart::Map. The same function lays out the legend twice,
 * first to count its rows and then to draw them, so the charts start below it.
 */
#include "plots/batchplot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

#include "paint/canvas.h"
#include "plots/colorscale.h"
#include "plots/plotstyle.h"

namespace ormic {

namespace {

using namespace plotstyle;

constexpr double BatchDesignWidth = 1100, BatchDesignHeight = 800;
const QColor Unknown(0x90, 0x90, 0x90);
const QColor Grid(0xE4, 0xE4, 0xE4);
constexpr double LegendRow = 24, LegendSwatch = 26;
constexpr double Left = 100, Right = 30, LegendTop = 84, Bottom = 56, Gap = 84;

// A chart's plotting area and the values its edges stand for.
struct Chart {
    QRectF Area;
    double XTop = 1, YTop = 1;

    // Pixels grow downwards, so y is measured up from the bottom edge. With a left edge of 100, a
    // width of 970 and an XTop of 200, turn 50 lands at 342.5. XTop and YTop are divisors and must
    // not be zero.
    QPointF Map(double x, double y) const
    {
        return {Area.left() + Area.width() * x / XTop, Area.bottom() - Area.height() * y / YTop};
    }
};

// The number of points of a strain's series that line up with the turns.
std::size_t Points(const BatchPicture &batch, const std::vector<double> &values)
{
    // A series shorter than Turns is drawn only as far as it goes, and values beyond the last turn
    // are ignored, so indexing both up to this count stays in range.
    return std::min(batch.Turns.size(), values.size());
}

// A winner with no series in the batch gets the grey Unknown, so its victories still show in the
// histogram.
QColor StrainColor(const BatchPicture &batch, int number)
{
    for (const StrainSeries &s : batch.Strains)
        if (s.Number == number)
            return ToQColor(s.Color);
    return Unknown;
}

// Grid lines and labels of the y ticks and the x ticks under the area, drawn
// before the data, which lies over the grid.
void DrawGrid(QPainter &painter, const Chart &c, double xStep, double yStep, double k)
{
    painter.setFont(Font(13 * k));
    // Each tick is computed as i * yStep rather than by adding up steps, so rounding errors do not
    // pile up; the 1e-9 keeps the tick on the top edge when its product comes out a hair above
    // YTop.
    for (int i = 0; i * yStep <= c.YTop + 1e-9; ++i) {
        const QPointF at = c.Map(0, i * yStep);
        painter.setPen(QPen(Grid, k));
        painter.drawLine(at, QPointF(c.Area.right(), at.y()));
        painter.setPen(Ink);
        DrawTextAt(painter, at - QPointF(8 * k, 0), Qt::AlignRight | Qt::AlignVCenter, Number(i * yStep));
    }
    for (int i = 0; i * xStep <= c.XTop + 1e-9; ++i) {
        const QPointF at = c.Map(i * xStep, 0);
        painter.setPen(QPen(Ink, k));
        painter.drawLine(at, at + QPointF(0, 6 * k));
        DrawTextAt(painter, at + QPointF(0, 9 * k), Qt::AlignHCenter | Qt::AlignTop, Number(i * xStep));
    }
}

void DrawFrame(QPainter &painter, const Chart &c, double k)
{
    painter.setPen(QPen(Ink, k));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(c.Area);
}

void DrawYName(QPainter &painter, const Chart &c, const QString &name, double k)
{
    painter.save();
    // Moving the origin to the label's centre before rotating lets the text be drawn at (0, 0),
    // reading upwards. The save and restore around it keep later drawing upright.
    painter.translate(c.Area.left() - 62 * k, c.Area.center().y());
    painter.rotate(-90);
    painter.setFont(Font(14 * k));
    painter.setPen(Ink);
    DrawTextAt(painter, QPointF(), Qt::AlignCenter, name);
    painter.restore();
}

void DrawPopulations(QPainter &painter, const Chart &c, const BatchPicture &batch, double k)
{
    painter.save();
    // The margin of 2 * k is half the width of the 4 * k rim below, so a line running along an
    // edge, such as a strain at zero cells, is not cut in half.
    painter.setClipRect(c.Area.adjusted(-2 * k, -2 * k, 2 * k, 2 * k));
    for (const StrainSeries &s : batch.Strains) {
        const std::size_t n = std::min(Points(batch, s.P10), Points(batch, s.P90));
        if (n == 0)
            continue;
        QPolygonF band;
        // The outline runs forwards along the 90th percentile and then back along the 10th, which
        // closes the band without crossing itself. The second loop tests i before decreasing it
        // because an unsigned index cannot go below 0.
        for (std::size_t i = 0; i < n; ++i)
            band << c.Map(batch.Turns[i], s.P90[i]);
        for (std::size_t i = n; i-- > 0;)
            band << c.Map(batch.Turns[i], s.P10[i]);
        QColor fill = ToQColor(s.Color);
        fill.setAlphaF(0.22);
        QColor edge = ToQColor(s.Color);
        edge.setAlphaF(0.5);
        painter.setPen(QPen(edge, 0.8 * k));
        painter.setBrush(fill);
        painter.drawPolygon(band);
    }
    // Every line lies over every band; pale colours get a dark rim to stand
    // out from the white paper.
    for (const StrainSeries &s : batch.Strains) {
        QPolygonF line;
        for (std::size_t i = 0; i < Points(batch, s.Mean); ++i)
            line << c.Map(batch.Turns[i], s.Mean[i]);
        const QColor color = ToQColor(s.Color);
        if (Lightness(color) > 70) {
            painter.setPen(QPen(QColor(0, 0, 0, 150), 4 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(line);
        }
        painter.setPen(QPen(color, 2.4 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }
    painter.restore();
}

// Victories per bin of `width` turns, stacked in the order of the strains,
// winners the picture does not know last.
void DrawVictories(QPainter &painter, const Chart &c, const BatchPicture &batch, int width,
                   const std::map<int, std::map<int, long long>> &bins, double k)
{
    std::vector<int> order;
    for (const StrainSeries &s : batch.Strains)
        order.push_back(s.Number);
    for (const auto &[bin, winners] : bins) {
        const double from = bin * width, to = (bin + 1) * width;
        double stacked = 0;
        auto drawPart = [&](int winner, long long count) {
            // The corner with the higher count is the top left one because Map turns y over. A
            // count of 3 on a stack of 2 spans 2 to 5 on the axis.
            const QRectF bar(c.Map(from, stacked + static_cast<double>(count)), c.Map(to, stacked));
            // A darker rim keeps pale bars apart from the paper and each other.
            const QColor color = StrainColor(batch, winner);
            // The rim takes at most a quarter of the bar's width, so narrow bars still show their
            // fill.
            painter.setPen(QPen(color.darker(160), std::min(1.0 * k, bar.width() / 4)));
            painter.setBrush(color);
            painter.drawRect(bar);
            stacked += static_cast<double>(count);
        };
        // A fixed order keeps each strain at the same level of the stack from bar to bar; the loop
        // after it adds the winners that order lacks, so the bar's height is the full count.
        for (int number : order)
            if (const auto it = winners.find(number); it != winners.end())
                drawPart(number, it->second);
        for (const auto &[winner, count] : winners)
            if (std::find(order.begin(), order.end(), winner) == order.end())
                drawPart(winner, count);
    }
}

// The legend's entries, one per strain, wrapped into rows as wide as
// `width`; calls `entry` with each strain, its top left corner and its name.
template <typename Entry>
int LayOutLegend(const BatchPicture &batch, QPointF at, double width, double k, Entry entry)
{
    const QFontMetricsF metrics(Font(14 * k));
    double x = at.x(), y = at.y();
    int rows = batch.Strains.empty() ? 0 : 1;
    for (const StrainSeries &s : batch.Strains) {
        const QString name = QStringLiteral("Virus #%1").arg(s.Number);
        const double advance = LegendSwatch * k + 6 * k + metrics.horizontalAdvance(name) + 22 * k;
        // The first entry of a row never wraps, so a name wider than the legend gets a row of its
        // own with no empty row before it. Entries 100 wide in a width of 250 go two to a row.
        if (x > at.x() && x + advance > at.x() + width) {
            x = at.x();
            y += LegendRow * k;
            ++rows;
        }
        entry(s, QPointF(x, y), name);
        x += advance;
    }
    return rows;
}

void DrawLegend(QPainter &painter, QPointF at, double width, const BatchPicture &batch, double k)
{
    painter.setFont(Font(14 * k));
    // The width and k have to match those LayOutBatch used for counting rows, or the legend could
    // run into the chart below.
    LayOutLegend(batch, at, width, k, [&](const StrainSeries &s, QPointF corner, const QString &name) {
        const QColor color = ToQColor(s.Color);
        QColor band = color;
        band.setAlphaF(0.22);
        const double x = corner.x(), middle = corner.y() + LegendRow * k / 2, swatch = LegendSwatch * k;
        painter.fillRect(QRectF(x, middle - 7 * k, swatch, 14 * k), band);
        if (Lightness(color) > 70) {
            painter.setPen(QPen(QColor(0, 0, 0, 150), 4 * k, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(x + 2 * k, middle), QPointF(x + swatch - 2 * k, middle));
        }
        painter.setPen(QPen(color, 2.4 * k, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x + 2 * k, middle), QPointF(x + swatch - 2 * k, middle));
        painter.setPen(Ink);
        DrawTextAt(painter, QPointF(x + swatch + 6 * k, middle), Qt::AlignLeft | Qt::AlignVCenter, name);
    });
}

// Victories per bar and winner.
std::map<int, std::map<int, long long>> Bins(const BatchPicture &batch, int width)
{
    std::map<int, std::map<int, long long>> bins;
    // Negative turns are left out: division truncates towards zero, so -1 / 5 would fall into bar
    // 0. Entries with the same bar and winner are added together.
    for (const BatchVictory &v : batch.Victories)
        if (v.Turn >= 0)
            bins[v.Turn / width][v.Winner] += v.Count;
    return bins;
}

double Scale(QSizeF size)
{
    return std::max(0.1, std::min(size.width() / BatchDesignWidth, size.height() / BatchDesignHeight));
}

} // namespace

BatchLayout LayOutBatch(QSizeF size, const BatchPicture &batch)
{
    const double k = Scale(size);
    BatchLayout l;
    // One turn axis for both charts, wide enough for the last sampled turn
    // and every victory, in whole bars of the histogram.
    double last = 1;
    for (int turn : batch.Turns)
        last = std::max<double>(last, turn);
    // A victory fills the bar that begins at or before its turn, hence the extra 1. A last victory
    // at turn 230 makes last 231, bars of 5 turns and a LastTurn of 235, which holds the bar from
    // 230 to 235; with 230 alone the axis would end where that bar starts.
    for (const BatchVictory &v : batch.Victories)
        last = std::max<double>(last, v.Turn + 1.0);
    l.BinTurns = std::max(1, static_cast<int>(std::ceil(NiceTicks(last, 50).Step)));
    l.LastTurn = std::ceil(last / l.BinTurns) * l.BinTurns;

    double highest = 0;
    for (const StrainSeries &s : batch.Strains) {
        for (std::size_t i = 0; i < Points(batch, s.Mean); ++i)
            highest = std::max(highest, s.Mean[i]);
        for (std::size_t i = 0; i < Points(batch, s.P90); ++i)
            highest = std::max(highest, s.P90[i]);
    }
    // Counts of cells: whole steps even when every strain is tiny.
    l.MostCells = NiceTicks(std::max(5.0, highest), 5).Top;
    // The tallest whole stack sets the axis, not the largest single winner. Starting from 1 gives
    // an empty histogram a usable scale. A tallest stack of 7 gives steps of 2 and a top of 8.
    long long tallest = 1;
    for (const auto &[bin, winners] : Bins(batch, l.BinTurns)) {
        long long total = 0;
        for (const auto &[winner, count] : winners)
            total += count;
        tallest = std::max(tallest, total);
    }
    l.MostVictories = std::max(1.0, std::round(NiceTicks(static_cast<double>(tallest), 4).Top));

    const double left = Left * k, width = std::max(0.0, size.width() - Right * k - left);
    // Only the row count is wanted here, so the callback does nothing.
    const int rows = LayOutLegend(batch, QPointF(left, LegendTop * k), width, k, [](auto &&...) {});
    const double top = (LegendTop + rows * LegendRow + 16) * k, bottom = size.height() - Bottom * k;
    // At 1100 by 800 with one legend row, top is 124 and bottom 744; less the gap of 84 that
    // leaves 536, of which the populations get 332.32 and the histogram the other 203.68. The
    // clamps to zero keep small sizes from giving negative heights.
    const double populationHeight = std::max(0.0, (bottom - top - Gap * k) * 0.62);
    l.Population = QRectF(left, top, width, populationHeight);
    l.Victories = QRectF(left, l.Population.bottom() + Gap * k, width,
                         std::max(0.0, bottom - l.Population.bottom() - Gap * k));
    return l;
}

void DrawBatch(QPainter &painter, QSizeF size, const BatchPicture &batch)
{
    const double k = Scale(size);
    const BatchLayout l = LayOutBatch(size, batch);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(), size), Paper);

    painter.setPen(Ink);
    painter.setFont(Font(22 * k, true));
    DrawTextWithin(painter, QPointF(20 * k, 14 * k), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("BatchPicture", "Сценарий «%1», прогонов: %2").arg(QString::fromStdString(batch.Scenario), Number(batch.Runs)),
                   size.width() - 40 * k);
    painter.setPen(FaintInk);
    painter.setFont(Font(15 * k));
    DrawTextWithin(painter, QPointF(20 * k, 50 * k), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("BatchPicture", "Линия — средняя численность штамма на каждом ходу, полоса — от 10-го до 90-го "
                                  "перцентиля по прогонам"),
                   size.width() - 40 * k);
    DrawLegend(painter, QPointF(l.Population.left(), LegendTop * k), l.Population.width(), batch, k);

    // Tick labels have no decimals, so a step stays at one turn or more: a LastTurn of 4 would
    // otherwise give 0.5 and labels that repeat.
    const double turnStep = std::max(1.0, NiceTicks(l.LastTurn, 8).Step);
    const Chart population{l.Population, l.LastTurn, l.MostCells};
    DrawGrid(painter, population, turnStep, NiceTicks(l.MostCells, 5).Step, k);
    DrawPopulations(painter, population, batch, k);
    // The frame comes after the data so that lines and bands reaching the edges do not cover it.
    DrawFrame(painter, population, k);
    DrawYName(painter, population, QCoreApplication::translate("BatchPicture", "Клеток"), k);
    if (batch.Turns.empty()) {
        painter.setFont(Font(15 * k));
        DrawTextAt(painter, population.Area.center(), Qt::AlignCenter, QCoreApplication::translate("BatchPicture", "Нет данных о численности"));
    }

    const Chart victories{l.Victories, l.LastTurn, l.MostVictories};
    DrawGrid(painter, victories, turnStep, std::max(1.0, std::round(NiceTicks(l.MostVictories, 4).Step)), k);
    DrawVictories(painter, victories, batch, l.BinTurns, Bins(batch, l.BinTurns), k);
    DrawFrame(painter, victories, k);
    DrawYName(painter, victories, QCoreApplication::translate("BatchPicture", "Побед"), k);
    painter.setFont(Font(15 * k, true));
    painter.setPen(Ink);
    // This sums every entry, including negative turns that Bins skips. If the victories exceed
    // Runs, the number of runs without one is held at 0.
    long long won = 0;
    for (const BatchVictory &v : batch.Victories)
        won += v.Count;
    const long long unwon = std::max<long long>(0, static_cast<long long>(batch.Runs) - won);
    DrawTextAt(painter, victories.Area.topLeft() - QPointF(0, 8 * k), Qt::AlignLeft | Qt::AlignBottom,
               QCoreApplication::translate("BatchPicture", "Ход победы, столбцы сложены по штаммам-победителям (столбец — %1 %2); "
                              "прогонов без победы: %3")
                   .arg(l.BinTurns)
                   .arg(QCoreApplication::translate("BatchPicture", "ходов", "after a count of turns", l.BinTurns))
                   .arg(Number(static_cast<double>(unwon))));
    if (batch.Victories.empty()) {
        painter.setFont(Font(15 * k));
        DrawTextAt(painter, victories.Area.center(), Qt::AlignCenter, QCoreApplication::translate("BatchPicture", "Ни одной победы"));
    }
    painter.setFont(Font(14 * k));
    DrawTextAt(painter, QPointF(victories.Area.center().x(), size.height() - 10 * k), Qt::AlignHCenter | Qt::AlignBottom,
               QCoreApplication::translate("BatchPicture", "Ход"));
    painter.restore();
}

} // namespace ormic
