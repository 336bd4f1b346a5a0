#pragma once

#include <QList>
#include <QPoint>
#include <QRegion>

class QWidget;

namespace ormic::test {

// What the screen shows of a widget, in its top-level window's coordinates:
// its box, cut to its parents' boxes, minus everything drawn over it. Found
// from what each widget paints, not from how Qt routes clicks: a widget with
// children of its own covers only the pixels it paints itself, one without
// covers its whole box.
QRegion VisibleArea(const QWidget *widget);

// The centre of an area and a point near each of its four corners, each
// inside the area.
QList<QPoint> ProbePoints(const QRegion &area);

// A random point of an area, from a number that picks it.
QPoint PointIn(const QRegion &area, quint64 pick);

// The visible, enabled widgets of a window that a user clicks: those with no
// visible children of their own, in stacking order.
QList<QWidget *> Controls(QWidget *window);

// A left click at a point of a top-level window, handed to the window's
// QWindow so that Qt's own hit-testing picks the receiver, as for a user's
// click. Returns the widget the press reached first. A drop-down list the
// click opens is closed again.
QWidget *ClickWindow(QWidget *window, QPoint at);

// A click at a point of a widget (in its own coordinates), through its window.
QWidget *ClickThrough(QWidget *widget, QPoint at);

} // namespace ormic::test
