#include "ui/controls/fieldview.h"

#include "paint/canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ormic {

FieldView::FieldView(const Model &model, QWidget *parent)
    : QWidget(parent), model_(model), frame_(FieldSize * CellPixels, FieldSize * CellPixels, QImage::Format_RGB32)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldView::Paint(QImage &image) const
{
    PaintCells(image, 0, 0, FieldSize, FieldSize);
}

void FieldView::PaintCells(QImage &image, int x1, int y1, int x2, int y2) const
{
    const QRgb gap = palette().color(QPalette::Button).rgb();
    DrawRect(image, x1 * CellPixels, y1 * CellPixels, x2 * CellPixels, y2 * CellPixels, gap, gap);
    const QRgb silver = ToQRgb(colors::Silver);
    const QRgb black = ToQRgb(colors::Black);
    for (int x = x1; x < x2; ++x)
        for (int y = y1; y < y2; ++y) {
            const std::uint8_t c = model_.Field[CellIndex(x, y)];
            const int left = x * CellPixels;
            const int top = y * CellPixels;
            if (c == EmptyCell)
                DrawRect(image, left, top, left + 7, top + 7, silver, silver);
            else
                DrawRect(image, left, top, left + 7, top + 7, black, ToQRgb(model_.Viruses[c].Color));
        }
}

void FieldView::UpdateCells(int x1, int y1, int x2, int y2)
{
    update(x1 * CellPixels, y1 * CellPixels, (x2 - x1) * CellPixels, (y2 - y1) * CellPixels);
}

void FieldView::paintEvent(QPaintEvent *event)
{
    // Only the cells the repaint asks for: a seeding repaints its square.
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    PaintCells(frame_, area.left() / CellPixels, area.top() / CellPixels,
               std::min(area.right() / CellPixels + 1, FieldSize), std::min(area.bottom() / CellPixels + 1, FieldSize));
    QPainter painter(this);
    painter.drawImage(event->rect(), frame_, event->rect());
}

void FieldView::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void FieldView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the view.
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(event->position().toPoint());
    pressed_ = false;
}

// A double-click is a click followed by a double-click notification, which
// the view leaves alone: the release after it is no second click.
void FieldView::mouseDoubleClickEvent(QMouseEvent *)
{
    pressed_ = false;
}

void FieldView::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMoved(event->position().toPoint());
}

} // namespace ormic
