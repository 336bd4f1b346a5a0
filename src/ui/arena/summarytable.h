#pragma once

#include "arena/tally.h"
#include "model/model.h"

#include <QTableWidget>

#include <vector>

namespace ormic {

// A batch's summary as a table: one row per strain in its colour (wins, win
// rate with its 95 % interval, median turn of victory), then the runs that
// ended with every strain extinct and those stopped by the turn limit.
// A click on a column's header sorts by it.
class SummaryTable : public QTableWidget {
    Q_OBJECT

public:
    explicit SummaryTable(QWidget *parent = nullptr);

    void ShowSummary(const BatchSummary &summary, const std::vector<TColor> &colors);
    // By a column, or the other way when it is sorted by it already.
    void SortBy(int column);

private:
    // Each row's head says the row's name, whatever order the rows are in.
    void NameRows();
    // Each column as wide as its head and its widest cell.
    void FitColumns();
    void SetRow(int row, const QIcon &icon, const QString &name, const QString &spoken,
                const std::vector<std::pair<QString, double>> &cells);
};

// The summary in a window of its own that can be made as large as a
// hundred strains need.
class SummaryWindow : public QWidget {
    Q_OBJECT

public:
    explicit SummaryWindow(QWidget *parent = nullptr);
    SummaryTable *Table() const { return Table_Summary; }

private:
    SummaryTable *Table_Summary = nullptr;
};

} // namespace ormic
