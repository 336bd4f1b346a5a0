#pragma once

#include <QString>

#include <optional>
#include <span>

#include "reports/historycounts.h"

namespace ormic {

// The numbers behind the charts in words, for tooltips and screen readers.
// Counts are written in decimal without grouping, as the journal writes them.

// "1 клетка", "3 клетки", "25 клеток", "21 клетка".
QString CellsText(int cells);

// A count's share of the field's 2,500 cells, in percent to a tenth: "48,0 %".
QString FieldShareText(int cells);

// One bar: "Virus #2: 1200 клеток, 48,0 % поля".
QString BarToolTip(int number, int cells);

// Every bar, in index order, after the census of turn: "Ход 12. Virus #1:
// 1200 клеток, 48,0 % поля; Virus #2: ...". No counts: there are no bars.
QString BarChartDescription(int turn, std::span<const int> counts);

// One column of the history: the turn on the first line, then each strain
// that held cells and how many strains held none. A turn after the last
// one recorded has no text.
QString HistoryToolTip(int turn, const HistoryCounts &counts);

// The newest turn of the history in words.
QString HistoryDescription(const HistoryCounts &counts);

// The turns completed: "Сделано ходов: 12".
QString TurnText(int turn);

} // namespace ormic
