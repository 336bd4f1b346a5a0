#include "ui/controls/columnwidth.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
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
    // The cell as the view's items measure themselves: the style's margins
    // around the text and the icon, which a sum of widths misses by a pixel
    // or two, enough to cut a name short. The grid line takes one more.
    QStyleOptionViewItem item;
    item.initFrom(view);
    item.font = view->font();
    item.fontMetrics = view->fontMetrics();
    item.text = widestCell;
    item.features = QStyleOptionViewItem::HasDisplay;
    if (icon) {
        item.features |= QStyleOptionViewItem::HasDecoration;
        item.decorationSize = view->iconSize();
    }
    const int forCell = style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), view).width();
    return std::max(forHead, forCell) + 1;
}

} // namespace ormic
