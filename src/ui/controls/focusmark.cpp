#include "ui/controls/focusmark.h"

#include <QPainter>
#include <QWidget>

namespace ormic {

void PaintFocusMark(QWidget *control)
{
    QPainter painter(control);
    // Two pixels wide: one would pass for a frame's shading.
    painter.setPen(QPen(control->palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(control->rect()).adjusted(1, 1, -1, -1));
}

} // namespace ormic
