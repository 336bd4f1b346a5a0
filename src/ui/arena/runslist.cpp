/*
 * Holds a capped copy of a batch's results in a table model and shows it in a sortable window.
 * Results enter through Append in run order, and the view reads them through a sorting proxy, so
 * sorting never reorders the stored rows. The model therefore answers each cell twice: as text for
 * display and as a raw number for the proxy to compare. A row the user activates is mapped back
 * through the proxy before its run is handed out in a signal.
 */
#include "ui/arena/runslist.h"

#include "plots/plotstyle.h"
#include "ui/controls/columnwidth.h"
#include "ui/controls/escapecloses.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QAction>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ormic {

namespace {

QString OutcomeText(Outcome end)
{
    switch (end) {
    case Outcome::Victory:
        return QCoreApplication::translate("RunsList", "победа");
    case Outcome::Extinct:
        return QCoreApplication::translate("RunsList", "все вымерли");
    case Outcome::Limit:
        break;
    }
    // Limit and any value outside the enumerators end here, so there is always a text.
    return QCoreApplication::translate("RunsList", "предел ходов");
}

} // namespace

void RunsModel::Clear()
{
    beginResetModel();
    rows_.clear();
    // clear() alone keeps the vector's capacity; this asks for the memory of a long batch to be
    // given back.
    rows_.shrink_to_fit();
    endResetModel();
}

void RunsModel::Append(std::span<const RunResult> runs)
{
    // The inner min keeps the unsigned subtraction from wrapping below zero. With 99 990 rows
    // listed and 25 runs arriving, room is 10, so 10 are taken and 15 dropped.
    const auto room = static_cast<std::size_t>(MaxRows) - std::min(rows_.size(), static_cast<std::size_t>(MaxRows));
    const std::size_t taken = std::min(room, runs.size());
    // Inserting nothing would announce a last row before the first, which beginInsertRows does not
    // allow.
    if (taken == 0)
        return;
    const int first = static_cast<int>(rows_.size());
    // The last row is inclusive: 10 runs after 99 990 rows are announced as rows 99 990 to 99 999.
    // The rows must be added between this call and endInsertRows, or the proxy loses step with the
    // model.
    beginInsertRows({}, first, first + static_cast<int>(taken) - 1);
    for (const RunResult &r : runs.first(taken))
        rows_.push_back({r.Run, r.Seed, r.Turn, static_cast<std::int16_t>(r.Winner), r.End});
    endInsertRows();
}

int RunsModel::rowCount(const QModelIndex &parent) const
{
    // Cells of a table have no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RunsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RunsModel::data(const QModelIndex &index, int role) const
{
    // At() does not check its index, so a row past the end must be turned away first.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ListedRun &r = At(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == OutcomeColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Sorting compares what this role gives: numbers as numbers.
    if (role == Qt::UserRole) {
        switch (index.column()) {
        case RunColumn:
            return QVariant::fromValue<qlonglong>(r.Run);
        case SeedColumn:
            // Stays unsigned: in a signed type, seeds from 9 223 372 036 854 775 808 up would turn
            // negative and sort first.
            return QVariant::fromValue<qulonglong>(r.Seed);
        case OutcomeColumn:
            // Sorted by the enumerator's value, not alphabetically by the words shown.
            return static_cast<int>(r.End);
        case WinnerColumn:
            // A run without a victory gives 0 and so sorts below Virus #1, which gives 1.
            return r.Winner >= 0 ? r.Winner + 1 : 0;
        case TurnColumn:
            return r.Turn;
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case RunColumn:
        return plotstyle::Number(static_cast<double>(r.Run));
    case SeedColumn:
        // Written from the integer itself: a double holds 53 bits exactly, so a twenty-digit seed
        // would come out with wrong last digits.
        return QString::number(r.Seed);
    case OutcomeColumn:
        return OutcomeText(r.End);
    case WinnerColumn:
        // Winner is 0-based, so 0 reads "Virus #1"; -1 shows the dash.
        return r.Winner >= 0 ? QStringLiteral("Virus #%1").arg(r.Winner + 1) : QStringLiteral("—");
    case TurnColumn:
        return plotstyle::Number(r.Turn);
    default:
        return {};
    }
}

QVariant RunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The rows' heads are hidden but a screen reader still meets them: they
    // name the run, counted from 0 as the runs are.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return tr("Прогон %1").arg(Number(static_cast<double>(At(section).Run)));
    // Vertical sections outside the listed rows, and roles other than display, also end up here
    // and get Qt's default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString names[ColumnCount] = {tr("Прогон"), tr("Посев"), tr("Исход"), tr("Победитель"), tr("Ход")};
    return section >= 0 && section < ColumnCount ? names[section] : QVariant();
}

RunsWindow::RunsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmRuns"));
    setWindowTitle(tr("Прогоны серии"));
    model_ = new RunsModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    // The view's row numbers belong to the proxy from here on; they index the model only after
    // mapToSource.
    sorted_->setSourceModel(model_);
    // Without this the proxy would compare the display texts, and "10" would come before "9".
    sorted_->setSortRole(Qt::UserRole);
    Table_Runs = new QTableView(this);
    Table_Runs->setObjectName(QStringLiteral("Table_Runs"));
    Table_Runs->setModel(sorted_);
    Table_Runs->setSortingEnabled(true);
    Table_Runs->sortByColumn(RunsModel::RunColumn, Qt::AscendingOrder);
    Table_Runs->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_Runs->setSelectionMode(QAbstractItemView::SingleSelection);
    Table_Runs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Runs->setTabKeyNavigation(false);
    Table_Runs->verticalHeader()->hide();
    Table_Runs->verticalHeader()->setDefaultSectionSize(18);
    Table_Runs->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the largest value of each column: run 99 999 999, a
    // twenty-digit seed, turn 2 147 483 646.
    for (const auto &[column, widest] :
         {std::pair{RunsModel::RunColumn, Number(99'999'999.0)},
          {RunsModel::SeedColumn, QStringLiteral("18446744073709551615")},
          {RunsModel::OutcomeColumn, tr("предел ходов")},
          {RunsModel::WinnerColumn, tr("Победитель")},
          {RunsModel::TurnColumn, Number(2'147'483'646.0)}})
        Table_Runs->setColumnWidth(column, ColumnWidth(Table_Runs, column, widest));
    Table_Runs->setAccessibleName(tr("Прогоны серии"));
    Table_Runs->horizontalHeader()->setAccessibleName(
        tr("Столбцы прогонов: щелчок или Ctrl с номером столбца сортирует"));
    Table_Runs->setAccessibleDescription(tr("Двойной щелчок или Enter открывает прогон в главном окне, готовым к игре; "
                                            "Ctrl+1 ... Ctrl+5 сортируют по столбцу"));
    Label_RunsNote = new QLabel(this);
    Label_RunsNote->setObjectName(QStringLiteral("Label_RunsNote"));
    Label_RunsNote->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Table_Runs);
    layout->addWidget(Label_RunsNote);
    int width = 0;
    for (int column = 0; column < RunsModel::ColumnCount; ++column)
        width += Table_Runs->columnWidth(column);
    resize(width + 60, 420);
    CloseOnEscape(this);
    // A double-click activates the run, and so does Enter.
    connect(Table_Runs, &QTableView::activated, this, &RunsWindow::Choose);
    for (int column = 0; column < RunsModel::ColumnCount; ++column) {
        auto *sort = new QAction(this);
        // Qt's digit keys have consecutive codes, so column 0 gets Ctrl+1 and column 4 gets
        // Ctrl+5.
        sort->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + column)));
        addAction(sort);
        connect(sort, &QAction::triggered, this, [this, column] { SortBy(column); });
    }
    // With 0 of 0 neither count sentence applies, so the note starts as the usage hint alone.
    ShowCount(0, 0, false);
}

void RunsWindow::ShowCount(std::int64_t done, std::int64_t asked, bool kept)
{
    const auto number = [](std::int64_t n) { return plotstyle::Number(static_cast<double>(n)); };
    QString text = tr("Двойной щелчок или Enter открывает прогон в главном окне; "
                      "щелчок по заголовку или Ctrl+1 ... Ctrl+5 сортируют.");
    // Added only for a batch that ended early: 24 of 105 is reported, while a full batch or one
    // with no finished run is not.
    if (done < asked && done > 0)
        text += tr(" Сыграно %1 из %2 прогонов.").arg(number(done), number(asked));
    // At exactly 100 000 runs the list is complete and nothing is added; from 100 001 the note
    // says the list is cut, and `kept` picks what it says of saving.
    if (done > RunsModel::MaxRows)
        text += tr(" В списке первые %1 из них").arg(number(RunsModel::MaxRows))
                + (kept ? tr("; все они сохраняются кнопкой «Сохранить...».")
                        : tr("; остальные не сохранены."));
    Label_RunsNote->setText(text);
}

void RunsWindow::SortBy(int column)
{
    QHeaderView *header = Table_Runs->horizontalHeader();
    // Read before sorting, because sortByColumn moves the indicator. A new column starts
    // ascending, a second press turns it descending, a third ascending again.
    const bool again = header->sortIndicatorSection() == column;
    Table_Runs->sortByColumn(column, again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
}

void RunsWindow::Choose(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The view's index is a proxy row: with the list reversed, row 0 may be the model's last run.
    // The signal carries a reference into the model's vector, which Clear or a growing Append can
    // invalidate, so a receiver that needs the run for longer must copy it.
    emit RunChosen(model_->At(sorted_->mapToSource(index).row()));
}

} // namespace ormic
