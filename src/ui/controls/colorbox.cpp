/*
 * Fills a combo box with colours and finds or reads them by the value kept in each item's data, so
 * the swatch and the name serve display alone.
 */
#include "ui/controls/colorbox.h"

#include "paint/canvas.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

namespace ormic {

namespace {

QIcon Swatch(TColor color)
{
    QPixmap pixmap(14, 10);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than its size each way: 13 x 9 keeps the
    // frame inside the 14 x 10 pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

void FillStandardColors(QComboBox *box)
{
    box->setIconSize(QSize(14, 10));
    for (const NamedColor &color : StandardColors)
        box->addItem(Swatch(color.Value), QString::fromLatin1(color.Name), QVariant::fromValue(color.Value));
}

std::vector<TColor> ColorsOf(const QComboBox *box)
{
    std::vector<TColor> colors;
    colors.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        colors.push_back(box->itemData(i).value<TColor>());
    return colors;
}

void SelectColor(QComboBox *box, TColor color)
{
    const int index = box->findData(QVariant::fromValue(color));
    if (index >= 0)
        box->setCurrentIndex(index);
}

TColor SelectedColor(const QComboBox *box)
{
    return box->currentData().value<TColor>();
}

} // namespace ormic
