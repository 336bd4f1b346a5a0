#pragma once

#include "arena/runner.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace ormic {

// What the list shows of a run; its counts stay in the runs file.
struct ListedRun {
    std::int64_t Run = 0;
    std::uint64_t Seed = 0;
    std::int32_t Turn = 0;
    std::int16_t Winner = -1;  // 0-based, -1 without a victory
    Outcome End = Outcome::Limit;
};

// The runs of a batch as a table: run, seed, outcome, winner, turn. It keeps
// the first MaxRows runs, 2.4 MB, however long the batch: the runs file
// holds every one of them.
class RunsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr std::int64_t MaxRows = 100'000;
    enum Column { RunColumn, SeedColumn, OutcomeColumn, WinnerColumn, TurnColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void Clear();
    // Runs in run order, after those already listed; those past MaxRows are left out.
    void Append(std::span<const RunResult> runs);
    const ListedRun &At(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ListedRun> rows_;
};

// The runs list in a window of its own, sorted by a click on a column's
// header, or from the keyboard by Ctrl and the column's number; a
// double-click (or Enter) on a run asks for that run in the main window.
class RunsWindow : public QWidget {
    Q_OBJECT

public:
    explicit RunsWindow(QWidget *parent = nullptr);

    RunsModel &Model() { return *model_; }
    // Says how many runs of how many asked for were played, how many are
    // listed, and whether they are kept to be saved.
    void ShowCount(std::int64_t done, std::int64_t asked, bool kept);

signals:
    void RunChosen(const ormic::ListedRun &run);

private:
    void Choose(const QModelIndex &index);
    // As a click on the column's header: again on the same column reverses the order.
    void SortBy(int column);

    RunsModel *model_ = nullptr;
    QSortFilterProxyModel *sorted_ = nullptr;
    QTableView *Table_Runs = nullptr;
    QLabel *Label_RunsNote = nullptr;
};

} // namespace ormic
