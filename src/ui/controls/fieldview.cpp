#include "ui/controls/fieldview.h"

#include "paint/canvas.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ormic {

namespace {

constexpr int LastCell = FieldSize - 1;

// One pixel wide, clipped to the image.
void Outline(QImage &image, QRect box, QRgb color)
{
    DrawRect(image, box.left(), box.top(), box.right() + 1, box.top() + 1, color, color);
    DrawRect(image, box.left(), box.bottom(), box.right() + 1, box.bottom() + 1, color, color);
    DrawRect(image, box.left(), box.top(), box.left() + 1, box.bottom() + 1, color, color);
    DrawRect(image, box.right(), box.top(), box.right() + 1, box.bottom() + 1, color, color);
}

// The view as a screen reader sees it: its description is the cursor
// cell, read afresh each time, since the turns change the cell beneath a
// cursor that stands still.
class FieldAccessible : public QAccessibleWidget {
public:
    explicit FieldAccessible(FieldView *view) : QAccessibleWidget(view, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<const FieldView *>(widget())->CursorDescription();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *FieldAccessibleFactory(const QString &className, QObject *object)
{
    if (object && object->isWidgetType() && className == QLatin1String(FieldView::staticMetaObject.className()))
        return new FieldAccessible(static_cast<FieldView *>(object));
    return nullptr;
}

} // namespace

FieldView::FieldView(const Model &model, QWidget *parent)
    : QWidget(parent), model_(model), frame_(FieldSize * CellPixels, FieldSize * CellPixels, QImage::Format_RGB32)
{
    static const bool accessible = (QAccessible::installFactory(FieldAccessibleFactory), true);
    Q_UNUSED(accessible);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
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

// A black ring on the gaps around the square between two white ones, on
// the neighbours' edges and on the square's own frame: black and white
// together stand out against every colour a cell or a neighbour can have,
// and the centre keeps showing what holds the cell.
void FieldView::PaintCursor(QImage &image) const
{
    const QRect area = CursorArea(cursor_);
    Outline(image, area, ToQRgb(colors::White));
    Outline(image, area.adjusted(1, 1, -1, -1), ToQRgb(colors::Black));
    Outline(image, area.adjusted(2, 2, -2, -2), ToQRgb(colors::White));
}

QRect FieldView::CursorArea(QPoint cell) const
{
    return QRect(cell.x() * CellPixels - 2, cell.y() * CellPixels - 2, CellPixels + 3, CellPixels + 3);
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
    if (CursorShown())
        PaintCursor(frame_);
    QPainter painter(this);
    painter.drawImage(event->rect(), frame_, event->rect());
}

QString FieldView::CursorDescription() const
{
    const std::uint8_t c = model_.Field[CellIndex(cursor_.x(), cursor_.y())];
    const QString cell = tr("Клетка (%1,%2): ").arg(cursor_.x() + 1).arg(cursor_.y() + 1);
    return cell + (c == EmptyCell ? tr("пусто") : QStringLiteral("Virus #%1").arg(c + 1));
}

void FieldView::MoveCursor(QPoint cell)
{
    cell = QPoint(std::clamp(cell.x(), 0, LastCell), std::clamp(cell.y(), 0, LastCell));
    update(CursorArea(cursor_));
    cursor_ = cell;
    ShowCursor(true);
    emit CursorMoved(cursor_ * CellPixels);
    DescribeCursor();
}

void FieldView::ShowCursor(bool shown)
{
    cursorShown_ = shown;
    update(CursorArea(cursor_));
}

void FieldView::DescribeCursor()
{
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void FieldView::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int x = cursor_.x();
    const int y = cursor_.y();
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCursor({x - 1, y});
        break;
    case Qt::Key_Right:
        MoveCursor({x + 1, y});
        break;
    case Qt::Key_Up:
        MoveCursor({x, y - 1});
        break;
    case Qt::Key_Down:
        MoveCursor({x, y + 1});
        break;
    case Qt::Key_Home:
        MoveCursor(ctrl ? QPoint(0, 0) : QPoint(0, y));
        break;
    case Qt::Key_End:
        MoveCursor(ctrl ? QPoint(LastCell, LastCell) : QPoint(LastCell, y));
        break;
    case Qt::Key_PageUp:
        MoveCursor({x, 0});
        break;
    case Qt::Key_PageDown:
        MoveCursor({x, LastCell});
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held mouse button is one click; so is a held key.
        if (!event->isAutoRepeat()) {
            ShowCursor(true);
            emit Clicked(cursor_ * CellPixels);
            DescribeCursor();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FieldView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        ShowCursor(false);  // the pointer is the cursor until a key is used
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        ShowCursor(cursorShown_);  // back as it was before the window or menu took the focus
        break;
    default:
        MoveCursor(cursor_);
        break;
    }
}

void FieldView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    const auto reason = event->reason();
    ShowCursor(cursorShown_ && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason));
}

void FieldView::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void FieldView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the view.
    // The keys go on from the clicked cell.
    const QPoint pos = event->position().toPoint();
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(pos)) {
        update(CursorArea(cursor_));
        cursor_ = QPoint(pos.x() / CellPixels, pos.y() / CellPixels);
        update(CursorArea(cursor_));
        emit Clicked(pos);
    }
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
