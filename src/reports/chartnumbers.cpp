/*
 * Puts the charts' numbers into translatable sentences. Small builders for a cell count, a share
 * and a strain feed the tooltips and the longer descriptions, so that both word a number the same
 * way. The history texts read a HistoryCounts and look a turn up only after checking it against
 * Last().
 */
#include "reports/chartnumbers.h"

#include "model/rounding.h"
#include "paint/numbers.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace ormic {

namespace {

// Beyond this many strains a tooltip puts several on a line, so that it
// stays within the screen.
constexpr qsizetype OnePerLine = 10;
// Eleven strains thus take three lines, of 4, 4 and 3, while ten still take ten lines.
constexpr qsizetype PerLine = 4;

QString StrainCellsText(const StrainCells &strain)
{
    return QStringLiteral("Virus #%1: %2").arg(strain.Number).arg(CellsText(strain.Cells));
}

// Begins in lower case because HistoryDescription puts it in mid-sentence; HistoryToolTip raises
// the first letter itself.
QString WithoutCellsText(const HistoryTurn &counts)
{
    return QCoreApplication::translate("ChartNumbers", "вирусов без клеток: %1").arg(counts.Strains - counts.Holding.size());
}

} // namespace

// The count is passed to translate() as well, where it selects the plural form of the word; the
// digits are written separately in front of it.
QString CellsText(int cells)
{
    return Number(static_cast<double>(cells)) + QLatin1Char(' ')
        + QCoreApplication::translate("ChartNumbers", "клеток", "after a count of cells", cells);
}

QString FieldShareText(int cells)
{
    // Tenths of a percent of 2,500 cells: cells * 1000 / 2500.
    const std::int64_t tenths = RoundDiv(std::int64_t{cells} * 1000, CellCount);
    // 1200 cells make 480 tenths, split into 48 and 0; 7 cells make 2.8, rounded to 3 and shown as
    // 0,3. abs() keeps a minus sign from appearing after the comma.
    return QCoreApplication::translate("ChartNumbers", "%1,%2 %").arg(tenths / 10).arg(std::abs(tenths % 10));
}

QString BarToolTip(int number, int cells)
{
    // Both texts go in through one arg() call, which replaces in a single pass, so the percent
    // sign in the share is not scanned for place markers.
    return QCoreApplication::translate("ChartNumbers", "Virus #%1: %2, %3 поля").arg(number).arg(CellsText(cells), FieldShareText(cells));
}

QString BarChartDescription(int turn, std::span<const int> counts)
{
    if (counts.empty())
        return QCoreApplication::translate("ChartNumbers", "Столбцов нет: ни одного хода с вирусами ещё не сделано.");
    QStringList bars;
    for (std::size_t i = 0; i < counts.size(); ++i)
        bars << BarToolTip(static_cast<int>(i) + 1, counts[i]);
    // The bars go in last, so no later arg() scans their percent signs.
    return QCoreApplication::translate("ChartNumbers", "Ход %1. %2.").arg(Number(turn)).arg(bars.join(QStringLiteral("; ")));
}

QString HistoryToolTip(int turn, const HistoryCounts &counts)
{
    // The empty text makes a ChartView hide its tooltip. A turn within the range that has no
    // record gets a sentence of its own below.
    if (turn < 0 || turn > counts.Last())
        return {};
    const std::optional<HistoryTurn> at = counts.At(turn);
    if (!at)
        return QCoreApplication::translate("ChartNumbers", "Ход %1: вирусов не было").arg(Number(turn));
    QStringList lines{QCoreApplication::translate("ChartNumbers", "Ход %1").arg(Number(turn))};
    const qsizetype perLine = at->Holding.size() > OnePerLine ? PerLine : 1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(at->Holding.size()); i += perLine) {
        QStringList line;
        for (qsizetype k = i; k < std::min<qsizetype>(i + perLine, at->Holding.size()); ++k)
            line << StrainCellsText(at->Holding[static_cast<std::size_t>(k)]);
        lines << line.join(QStringLiteral("; "));
    }
    lines << WithoutCellsText(*at);
    lines.back()[0] = lines.back()[0].toUpper();
    return lines.join(QLatin1Char('\n'));
}

QString HistoryDescription(const HistoryCounts &counts)
{
    const int last = counts.Last();
    // A negative Last() means that nothing is recorded, and it has to be ruled out before the
    // optional is dereferenced.
    if (last < 0)
        return QCoreApplication::translate("ChartNumbers", "На графике ещё нет ни одного хода.");
    // The newest turn is always recorded: a turn is recorded only when it plots.
    const HistoryTurn newest = *counts.At(last);
    QStringList strains;
    for (const StrainCells &strain : newest.Holding)
        strains << StrainCellsText(strain);
    strains << WithoutCellsText(newest);
    return QCoreApplication::translate("ChartNumbers", "Последний ход на графике: %1. %2.").arg(Number(last)).arg(strains.join(QStringLiteral("; ")));
}

QString TurnText(int turn)
{
    return QCoreApplication::translate("ChartNumbers", "Сделано ходов: %1").arg(Number(turn));
}

} // namespace ormic
