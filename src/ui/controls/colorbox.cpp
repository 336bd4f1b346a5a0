#include "ui/controls/colorbox.h"

#include "ui/controls/canvas.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

namespace ormic {

const std::array<NamedColor, 16> StandardColors{{
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
}};

namespace {

QIcon Swatch(TColor color)
{
    QPixmap pixmap(14, 10);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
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
