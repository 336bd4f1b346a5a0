/*
 * Gives a window an Escape shortcut through an action it owns, working whichever of its widgets
 * has the focus.
 */
#include "ui/controls/escapecloses.h"

#include <QAction>
#include <QWidget>

namespace ormic {

void CloseOnEscape(QWidget *window)
{
    auto *close = new QAction(window);
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    window->addAction(close);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
}

} // namespace ormic
