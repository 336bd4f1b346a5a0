#include "ui/arena/summarytable.h"

#include "model/colors.h"
#include "paint/canvas.h"
#include "plots/plotstyle.h"
#include "ui/controls/columnwidth.h"
#include "ui/controls/escapecloses.h"

#include <QCoreApplication>
#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <limits>

namespace ormic {

namespace {

constexpr int Columns = 4;

// A cell that sorts by its number, not by its text; cells without one sort
// below every number.
class NumberItem : public QTableWidgetItem {
public:
    NumberItem(const QString &text, double value) : QTableWidgetItem(text), value_(value) {}
    NumberItem(const QIcon &icon, const QString &text, double value) : QTableWidgetItem(icon, text), value_(value) {}
    bool operator<(const QTableWidgetItem &other) const override
    {
        return value_ < static_cast<const NumberItem &>(other).value_;
    }

private:
    double value_;
};

constexpr double None = -std::numeric_limits<double>::infinity();

QString Count(std::int64_t n)
{
    return plotstyle::Number(static_cast<double>(n));
}

std::pair<QString, double> ShareOf(std::int64_t count, std::int64_t runs)
{
    if (runs <= 0)
        return {QStringLiteral("—"), None};
    const double share = static_cast<double>(count) / static_cast<double>(runs);
    return {plotstyle::Percent(share), share};
}

// What a screen reader hears of a strain's row head: its name and colour.
QString SpokenStrain(int number, TColor color)
{
    const char *name = VirusColorName(color);
    return QCoreApplication::translate("SummaryTable", "Virus #%1, цвет %2")
        .arg(number)
        .arg(name ? QString::fromLatin1(name) : QStringLiteral("—"));
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::black);
    QPixmap inner(8, 8);
    inner.fill(ToQColor(color));
    QPainter(&pixmap).drawPixmap(1, 1, inner);
    return QIcon(pixmap);
}

} // namespace

SummaryTable::SummaryTable(QWidget *parent) : QTableWidget(0, Columns, parent)
{
    setHorizontalHeaderLabels({tr("Вирус"), tr("Побед"), tr("Доля (95 %)"),
                               tr("Медиана хода")});
    horizontalHeaderItem(2)->setToolTip(tr("Доля побед и её 95-процентный интервал"));
    horizontalHeaderItem(3)->setToolTip(tr("Медиана хода победы"));
    // The selected row is marked in the rows; a head turned bold would
    // outgrow its column.
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(15);
    verticalHeader()->setDefaultSectionSize(15);
    horizontalHeader()->setFixedHeight(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setIconSize(QSize(10, 10));
    for (int column = 1; column < Columns; ++column)
        horizontalHeaderItem(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    // A sort moves the rows but not their heads, which a screen reader
    // hears as the rows' names.
    connect(model(), &QAbstractItemModel::layoutChanged, this, &SummaryTable::NameRows);
    // Sorted from the keyboard too, as the runs list is: Ctrl with the
    // column's number, again for the other way.
    for (int column = 0; column < Columns; ++column) {
        auto *sort = new QAction(this);
        sort->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + column)));
        sort->setShortcutContext(Qt::WidgetShortcut);
        addAction(sort);
        connect(sort, &QAction::triggered, this, [this, column] { SortBy(column); });
    }
}

void SummaryTable::SortBy(int column)
{
    const QHeaderView *header = horizontalHeader();
    const bool again = header->sortIndicatorSection() == column;
    sortByColumn(column, again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder);
}

void SummaryTable::NameRows()
{
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem *first = item(row, 0))
            setVerticalHeaderItem(row, new QTableWidgetItem(first->text()));
}

void SummaryTable::FitColumns()
{
    for (int column = 0; column < Columns; ++column) {
        QString widest;
        bool icon = false;
        for (int row = 0; row < rowCount(); ++row)
            if (const QTableWidgetItem *cell = item(row, column)) {
                const bool withIcon = !cell->icon().isNull();
                const int extra = withIcon ? iconSize().width() + 4 : 0;
                if (fontMetrics().horizontalAdvance(cell->text()) + extra
                    > fontMetrics().horizontalAdvance(widest) + (icon ? iconSize().width() + 4 : 0)) {
                    widest = cell->text();
                    icon = withIcon;
                }
            }
        setColumnWidth(column, ColumnWidth(this, column, widest, icon));
    }
}

void SummaryTable::SetRow(int row, const QIcon &icon, const QString &name, const QString &spoken,
                          const std::vector<std::pair<QString, double>> &cells)
{
    auto *first = new NumberItem(icon, name, row);
    first->setData(Qt::AccessibleTextRole, spoken);
    setItem(row, 0, first);
    for (int column = 1; column < Columns; ++column) {
        const auto &[text, value] = cells[static_cast<std::size_t>(column - 1)];
        auto *item = new NumberItem(text, value);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, item);
    }
}

void SummaryTable::ShowSummary(const BatchSummary &summary, const std::vector<TColor> &colors)
{
    // Filled in the rows' own order, then sorted as the header says.
    setSortingEnabled(false);
    const std::pair<QString, double> none{QStringLiteral("—"), None};
    const int strains = static_cast<int>(summary.Strains.size());
    setRowCount(strains + 2);
    for (int i = 0; i < strains; ++i) {
        const StrainSummary &s = summary.Strains[static_cast<std::size_t>(i)];
        const std::pair<QString, double> share = summary.Runs > 0
            ? std::pair{QStringLiteral("%1 (%2–%3)")
                            .arg(plotstyle::Percent(s.WinRate), plotstyle::Number(100 * s.WinInterval.Low, 1),
                                 plotstyle::Number(100 * s.WinInterval.High, 1)),
                        s.WinRate}
            : none;
        const std::pair<QString, double> median =
            s.MedianTurn ? std::pair{plotstyle::Number(*s.MedianTurn, 1), *s.MedianTurn} : none;
        const TColor color = i < static_cast<int>(colors.size()) ? colors[static_cast<std::size_t>(i)] : 0;
        SetRow(i, Swatch(color), QStringLiteral("Virus #%1").arg(i + 1), SpokenStrain(i + 1, color),
               {{Count(s.Wins), static_cast<double>(s.Wins)}, share, median});
    }
    // A cell with nothing to say shows the dash, as the picture does: a
    // blank cell is heard as nothing at all.
    SetRow(strains, {}, tr("Все вымерли"), tr("Все вымерли"),
           {{Count(summary.Extinct), static_cast<double>(summary.Extinct)}, ShareOf(summary.Extinct, summary.Runs), none});
    SetRow(strains + 1, {}, tr("Предел ходов"), tr("Предел ходов"),
           {{Count(summary.Limit), static_cast<double>(summary.Limit)}, ShareOf(summary.Limit, summary.Runs), none});
    // The rows' heads are hidden but a screen reader still meets them: they
    // name the row, not a number counted from 1, in every order.
    NameRows();
    setSortingEnabled(true);
    // With the sort mark back in its header.
    FitColumns();
}

SummaryWindow::SummaryWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmSummary"));
    setWindowTitle(tr("Итоги серии"));
    Table_Summary = new SummaryTable(this);
    Table_Summary->setObjectName(QStringLiteral("Table_Summary"));
    Table_Summary->setAccessibleName(tr("Итоги серии"));
    Table_Summary->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Table_Summary);
    resize(440, 520);
    CloseOnEscape(this);
}

} // namespace ormic
