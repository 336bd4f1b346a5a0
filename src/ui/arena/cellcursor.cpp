#include "ui/arena/cellcursor.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace ormic {

namespace {

// Page Up and Page Down move this many cells.
constexpr int PageCells = 5;

// Cells lie in rows, their neighbours at 0 and 60 degrees from the row: a
// neighbour is the nearest cell within 45 degrees of the direction, so Left
// and Right stay in the row and Up and Down take a cell of the row above or
// below.
std::optional<std::size_t> Neighbour(std::span<const QPointF> centres, std::size_t from, double dx, double dy)
{
    std::optional<std::size_t> nearest;
    double best = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < centres.size(); ++k) {
        const QPointF d = centres[k] - centres[from];
        const double length = std::hypot(d.x(), d.y());
        const double along = d.x() * dx + d.y() * dy;
        if (k == from || along < length * 0.7)
            continue;
        if (length < best - 1e-9) {
            best = length;
            nearest = k;
        }
    }
    return nearest;
}

} // namespace

CellKey PressCellKey(int key, std::span<const QPointF> centres, std::size_t &cursor)
{
    if (centres.empty())
        return CellKey::Ignored;
    if (cursor >= centres.size())
        cursor = 0;
    const auto go = [&](double dx, double dy, int times) {
        for (int i = 0; i < times; ++i)
            if (const auto k = Neighbour(centres, cursor, dx, dy))
                cursor = *k;
        return CellKey::Moved;
    };
    switch (key) {
    case Qt::Key_Left:
        return go(-1, 0, 1);
    case Qt::Key_Right:
        return go(1, 0, 1);
    case Qt::Key_Up:
        return go(0, -1, 1);
    case Qt::Key_Down:
        return go(0, 1, 1);
    case Qt::Key_PageUp:
        return go(0, -1, PageCells);
    case Qt::Key_PageDown:
        return go(0, 1, PageCells);
    case Qt::Key_Home:
        cursor = 0;
        return CellKey::Moved;
    case Qt::Key_End:
        cursor = centres.size() - 1;
        return CellKey::Moved;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return CellKey::Chosen;
    default:
        return CellKey::Ignored;
    }
}

void DrawCellCursor(QPainter &painter, QPointF centre)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const auto &[colour, width] : {std::pair{Qt::white, 5.0}, {Qt::black, 2.0}}) {
        painter.setPen(QPen(colour, width));
        painter.drawEllipse(centre, 7.0, 7.0);
    }
    painter.restore();
}

} // namespace ormic
