/*
 * Works out which part of a widget is left on screen, picks points in such a region and sends
 * clicks through the window. Widgets are walked in paint order, and a widget's area is its clipped
 * box minus what later ones put over it. Regions are in the top-level window's coordinates, so
 * their points go straight to ClickWindow, while ClickThrough maps a widget's own point first. No
 * result is kept between calls, so a region must be found again after the layout changes.
 */
#include "support/screen.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ormic::test {

namespace {

// Qt keeps children() in stacking order, bottom first, and PaintOrder relies on that. Child
// windows such as dialogs are left out because they have their own surface and coordinates.
QList<QWidget *> ShownChildren(const QWidget *widget)
{
    QList<QWidget *> shown;
    for (QObject *child : widget->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && w->isVisible())
            shown << w;
    return shown;
}

// Every shown widget of the window in the order it is painted: a parent
// before its children, siblings from the bottom of the stack to its top.
void PaintOrder(QWidget *widget, QList<QWidget *> &order)
{
    order << widget;
    for (QWidget *child : ShownChildren(widget))
        PaintOrder(child, order);
}

QRect BoxInWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The box as its parents let it be seen.
QRegion ClippedBox(const QWidget *widget)
{
    QRegion box(BoxInWindow(widget));
    for (const QWidget *p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        box &= BoxInWindow(p);
    return box;
}

// The pixels a widget draws itself, without its children.
QRegion PaintedBy(const QWidget *widget)
{
    if (ShownChildren(widget).isEmpty())
        return ClippedBox(widget);
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out DrawChildren and DrawWindowBackground, so the transparent image
    // receives just the widget's own drawing.
    const_cast<QWidget *>(widget)->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRegion painted(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
    return painted.translated(BoxInWindow(widget).topLeft()) & ClippedBox(widget);
}

} // namespace

QRegion VisibleArea(const QWidget *widget)
{
    QList<QWidget *> order;
    PaintOrder(widget->window(), order);
    QRegion area = ClippedBox(widget);
    const qsizetype from = order.indexOf(const_cast<QWidget *>(widget));
    // Only widgets later in the order can cover this one. Its descendants also come later, but
    // they count as part of it and take nothing away.
    for (qsizetype i = from + 1; i < order.size(); ++i)
        if (!widget->isAncestorOf(order[i]))
            area -= PaintedBy(order[i]);
    return area;
}

QList<QPoint> ProbePoints(const QRegion &area)
{
    // Slivers a pixel or two wide are left out where anything else is seen.
    QList<QRect> pieces;
    for (const QRect &r : area)
        if (r.width() >= 5 && r.height() >= 5)
            pieces << r;
    // An area made of slivers alone is still probed, so its thin pieces are taken after all.
    if (pieces.isEmpty())
        pieces = QList<QRect>(area.begin(), area.end());
    const auto inset = [](const QRect &r) {
        // The inset keeps at least one pixel: a width of 5 moves each side in by 2 and leaves 1,
        // while a width of 1 is not moved.
        const int dx = std::min(2, (r.width() - 1) / 2);
        const int dy = std::min(2, (r.height() - 1) / 2);
        return r.adjusted(dx, dy, -dx, -dy);
    };
    const QRect bounds = area.boundingRect();
    QList<QPoint> points;
    // The area must not be empty, since max_element needs at least one piece to point to.
    const QRect largest = *std::max_element(pieces.begin(), pieces.end(), [](const QRect &a, const QRect &b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    // The centre of the bounds can fall in a gap, as in an L-shaped area; the largest piece's
    // centre is inside by construction.
    points << (area.contains(bounds.center()) ? bounds.center() : largest.center());
    const QPoint corners[] = {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()};
    for (const QPoint corner : corners) {
        QPoint best;
        int bestDistance = -1;
        for (const QRect &piece : pieces) {
            const QRect r = inset(piece);
            const QPoint candidate(corner.x() == bounds.left() ? r.left() : r.right(),
                                   corner.y() == bounds.top() ? r.top() : r.bottom());
            const int distance = (candidate - corner).manhattanLength();
            if (bestDistance < 0 || distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
        points << best;
    }
    return points;
}

QPoint PointIn(const QRegion &area, quint64 pick)
{
    qint64 pixels = 0;
    for (const QRect &r : area)
        pixels += qint64(r.width()) * r.height();
    if (pixels == 0)
        return QPoint(-1, -1);
    // The pick is wrapped to a pixel number and counted off rectangle by rectangle. With pieces of
    // 10x2 and 5x4, a pick of 65 gives 25 of 40; the first piece takes 20, and 5 falls in the
    // second at column 0, row 1.
    qint64 n = qint64(pick % quint64(pixels));
    for (const QRect &r : area) {
        const qint64 size = qint64(r.width()) * r.height();
        if (n < size)
            return r.topLeft() + QPoint(int(n % r.width()), int(n / r.width()));
        n -= size;
    }
    return QPoint(-1, -1);
}

QList<QWidget *> Controls(QWidget *window)
{
    QList<QWidget *> order;
    PaintOrder(window, order);
    QList<QWidget *> controls;
    for (QWidget *w : order)
        if (w != window && w->isEnabled() && ShownChildren(w).isEmpty())
            controls << w;
    return controls;
}

namespace {

class FirstPress : public QObject {
public:
    QWidget *receiver = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!receiver && event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            receiver = static_cast<QWidget *>(watched);
        // Returning false lets the press travel on, so the click still has its normal effect.
        return false;
    }
};

} // namespace

QWidget *ClickWindow(QWidget *window, QPoint at)
{
    FirstPress press;
    qApp->installEventFilter(&press);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    qApp->removeEventFilter(&press);
    // An open popup would take the next click in place of the window.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    return press.receiver;
}

QWidget *ClickThrough(QWidget *widget, QPoint at)
{
    return ClickWindow(widget->window(), widget->mapTo(widget->window(), at));
}

} // namespace ormic::test
