#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ormic {

// Where a window of `size` (its frame) opens on the screen's free area
// `free` beside the main window's frame `main`: to its right, else to its
// left, where it fits whole; else against the screen's edge farther from
// the main window, so that it covers as little of it as it can. Never
// beyond the free area's top left.
QPoint PlaceBeside(QRect free, QRect main, QSize size);

// Moves `window`, before it is first shown, beside `main` on main's screen.
void OpenBeside(QWidget *window, const QWidget *main);

// Shows `window` raised and active: the first time beside `main`, not over
// its controls; after that where the user left it.
void ShowBeside(QWidget *window, const QWidget *main);

} // namespace ormic
