#pragma once

#include <QPointF>

#include <cstddef>
#include <span>

class QPainter;

namespace ormic {

// The keys of a map of split cells, the same on every map: the arrows move
// to the neighbouring cell as drawn, Page Up and Page Down five rows, Home
// and End to the first and last split; Enter, Return and Space choose the
// cell under the cursor.
enum class CellKey { Moved, Chosen, Ignored };

// What `key` does with `cursor`, the index of a cell among `centres`, the
// cells' centres as drawn now in split order; a move changes `cursor`.
CellKey PressCellKey(int key, std::span<const QPointF> centres, std::size_t &cursor);

// The ring that shows the keys' cell, seen on any colour.
void DrawCellCursor(QPainter &painter, QPointF centre);

} // namespace ormic
