#include "ui/controls/columnwidth.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace ormic {

int ColumnWidth(const QTableView *view, int column, const QString &widestCell, bool icon)
{
    const QHeaderView *header = view->horizontalHeader();
    // Measured in the fonts the widgets are drawn in, which their style
    // gives them when first polished.
    view->ensurePolished();
    header->ensurePolished();
    QFont font = header->font();
    if (header->highlightSections())
        font.setBold(true);
    const QString head = view->model() ? view->model()->headerData(column, Qt::Horizontal).toString() : QString();
    const QStyle *style = header->style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The style takes the mark's room from the label: half the header's
    // height and a margin on each side.
    const int height = std::max(header->height(), header->sizeHint().height());
    const int mark = header->isSortIndicatorShown() ? height / 2 + 2 * margin : 0;
    const int forHead = QFontMetrics(font).horizontalAdvance(head) + 2 * margin + mark;
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int forCell = view->fontMetrics().horizontalAdvance(widestCell) + cellMargin
                        + (icon ? view->iconSize().width() + 4 : 0);
    return std::max(forHead, forCell) + 1;
}

} // namespace ormic
