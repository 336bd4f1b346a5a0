#include "plots/ternary.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plots/plotstyle.h"

namespace ormic::ternary {

namespace {

constexpr double Sqrt3 = std::numbers::sqrt3;

QPointF Unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF();
}

// Half the extent of a text box of this size along a unit direction.
double HalfExtent(QSizeF box, QPointF direction)
{
    return (box.width() * std::abs(direction.x()) + box.height() * std::abs(direction.y())) / 2;
}

// One edge's axis: its values run from 0 at `from` to 100 at `to`, and its
// ticks point along `tick`, the direction of the grid lines of one value.
struct Edge {
    QPointF From, To, Tick;
    QString Name;
};

QFont NameFont(double scale) { return plotstyle::Font(15 * scale, true); }

QString CornerName(const QString &axis) { return axis + QStringLiteral(" 100"); }

} // namespace

Triangle Fit(const QRectF &area, double overhang)
{
    // The cells stick out by `overhang * side` past every edge: sideways
    // by cos 30° of that at the bottom corners, up and down by all of it.
    const double side = std::max(0.0, std::min(area.width() / (1 + Sqrt3 * overhang),
                                               area.height() / (Sqrt3 / 2 + 2 * overhang)));
    const double height = side * Sqrt3 / 2;
    const QPointF centre = area.center();
    const double bottom = centre.y() + height / 2;
    return {QPointF(centre.x(), bottom - height), QPointF(centre.x() - side / 2, bottom),
            QPointF(centre.x() + side / 2, bottom)};
}

QPainterPath Hexagon(QPointF centre, double radius)
{
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        const double angle = (90 + 60 * i) * std::numbers::pi / 180;
        const QPointF corner = centre + QPointF(std::cos(angle), -std::sin(angle)) * radius;
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

AxisNames SplitAxes()
{
    return {QCoreApplication::translate("Ternary", "Токсичность"), QCoreApplication::translate("Ternary", "Скорость"), QCoreApplication::translate("Ternary", "Живучесть")};
}

double CornerNamesReach(const AxisNames &names, double scale)
{
    const QFontMetricsF metrics(NameFont(scale));
    return std::max(metrics.horizontalAdvance(CornerName(names.Left)),
                    metrics.horizontalAdvance(CornerName(names.Right)));
}

int TickEvery(int step)
{
    for (int every = step * std::max(1, (10 + step - 1) / step); every < 100; every += step)
        if (100 % every == 0)
            return every;
    return 100;
}

void DrawAxes(QPainter &painter, const Triangle &t, double clearance, int every,
              const AxisNames &names, double scale)
{
    using namespace plotstyle;
    const double tickLength = 7 * scale, gap = 4 * scale;
    const QPointF centroid = (t.Top + t.Left + t.Right) / 3;
    const Edge edges[] = {
        {t.Left, t.Top, Unit(t.Left - t.Right), names.Top},
        {t.Top, t.Right, Unit(t.Top - t.Left), names.Right},
        {t.Right, t.Left, Unit(t.Right - t.Top), names.Left},
    };
    const QFont tickFont = Font(13 * scale), nameFont = NameFont(scale);
    const QSizeF widest = QFontMetricsF(tickFont).boundingRect(QStringLiteral("100")).size();
    // Ticks meet their edge at 30° off the perpendicular.
    const double slant = std::cos(std::numbers::pi / 6);

    for (const Edge &edge : edges) {
        painter.setPen(QPen(FaintInk, std::max(1.0, scale)));
        painter.setFont(tickFont);
        for (int value = 0; value <= 100; value += std::max(1, every)) {
            const QPointF on = edge.From + (edge.To - edge.From) * (value / 100.0);
            const QPointF start = on + edge.Tick * (clearance / slant);
            const QPointF end = start + edge.Tick * tickLength;
            painter.drawLine(start, end);
            const QString label = QString::number(value);
            const QSizeF box = QFontMetricsF(tickFont).boundingRect(label).size();
            DrawTextAt(painter, end + edge.Tick * (gap + HalfExtent(box, edge.Tick)), Qt::AlignCenter, label);
        }

        // The axis name runs along the edge, outside the tick labels, upright
        // and with its arrow pointing to larger values.
        QPointF normal(edge.To.y() - edge.From.y(), edge.From.x() - edge.To.x());
        normal = Unit(normal);
        const QPointF middle = (edge.From + edge.To) / 2;
        if (QPointF::dotProduct(middle - centroid, normal) < 0)
            normal = -normal;
        const double labelCentre =
            QPointF::dotProduct(edge.Tick, normal) * (clearance / slant + tickLength + gap + HalfExtent(widest, edge.Tick));
        painter.setFont(nameFont);
        const double nameHeight = QFontMetricsF(nameFont).height();
        const QPointF at = middle + normal * (labelCentre + HalfExtent(widest, normal) + gap + nameHeight / 2);
        double angle = QLineF(edge.From, edge.To).angle(); // counter-clockwise, y up
        QString name = edge.Name + QStringLiteral(" →");
        if (angle > 90 && angle < 270) {
            angle -= 180;
            name = QStringLiteral("← ") + edge.Name;
        }
        painter.save();
        painter.translate(at);
        painter.rotate(-angle);
        painter.setPen(Ink);
        DrawTextAt(painter, QPointF(), Qt::AlignCenter, name);
        painter.restore();
    }

    // Corner names sit beyond the corners' cells, clear of the tick labels.
    painter.setFont(nameFont);
    painter.setPen(Ink);
    const double beyond = clearance + gap;
    DrawTextAt(painter, t.Top - QPointF(0, beyond + widest.height() + 2 * tickLength), Qt::AlignHCenter | Qt::AlignBottom,
               CornerName(names.Top));
    DrawTextAt(painter, t.Left + QPointF(0, beyond + widest.height() + 2 * tickLength), Qt::AlignRight | Qt::AlignTop,
               CornerName(names.Left));
    DrawTextAt(painter, t.Right + QPointF(0, beyond + widest.height() + 2 * tickLength), Qt::AlignLeft | Qt::AlignTop,
               CornerName(names.Right));
}

} // namespace ormic::ternary
