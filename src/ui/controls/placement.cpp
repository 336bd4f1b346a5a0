/*
 * Opens a window next to the main one: ShowBeside marks it with a property once placed, OpenBeside
 * collects the screen and frame sizes, and PlaceBeside does the arithmetic on plain rectangles.
 */
#include "ui/controls/placement.h"

#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ormic {

QPoint PlaceBeside(QRect free, QRect main, QSize size)
{
    QPoint at;
    // QRect::right() is the last pixel inside, hence the + 1: main ending at 1299, width 300 and
    // free ending at 1599 give 1300 + 300 <= 1600, an exact fit.
    if (main.right() + 1 + size.width() <= free.right() + 1)
        at = QPoint(main.right() + 1, main.top());
    else if (main.left() - size.width() >= free.left())
        at = QPoint(main.left() - size.width(), main.top());
    else if (main.center().x() < free.center().x())
        at = QPoint(free.right() + 1 - size.width(), free.top());
    else
        at = QPoint(free.left(), free.top());
    // The lower bound is applied last, so a window too wide keeps its left edge visible: free 0 to
    // 799 and width 1000 give -200, then 0.
    at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - size.width())));
    at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - size.height())));
    return at;
}

void OpenBeside(QWidget *window, const QWidget *main)
{
    const QScreen *screen = main->screen();
    if (!screen)
        return;
    // A window not yet shown has no frame: the main window's frame stands in.
    const QSize frame = main->frameGeometry().size() - main->size();
    window->move(PlaceBeside(screen->availableGeometry(), main->frameGeometry(), window->size() + frame));
}

void ShowBeside(QWidget *window, const QWidget *main)
{
    static const char *const placed = "ormicPlacedBeside";
    if (!window->property(placed).toBool()) {
        OpenBeside(window, main);
        window->setProperty(placed, true);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ormic
