#pragma once

#include <QString>

class QTableView;

namespace ormic {

// The width a table's column needs to show its head and its widest cell
// whole: the head in the font it is drawn in (bold where the selection
// marks it) beside the room the sort mark takes, the cell between the
// view's margins, with its icon where it has one.
int ColumnWidth(const QTableView *view, int column, const QString &widestCell, bool icon = false);

} // namespace ormic
