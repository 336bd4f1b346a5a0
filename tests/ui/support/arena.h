#pragma once

#include "support/window.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace ormic::test {

// A scenario of the examples folder, by its file name.
QString Example(const char *name);

// The whole file, or nothing when it cannot be read.
QByteArray ReadAll(const QString &path);

// A grab of the widget in the temporary folder under `name`, to look at.
void SaveGrab(QWidget *widget, const QString &name);

// Runs ormic-arena in `folder` to its end: its exit status, -1 for a crash.
int RunArena(const QStringList &arguments, const QString &folder);

// A click at the middle of a control, through its window.
void Click(QWidget *control);

// The arena's tab, chosen by a click on its tab.
void OpenArenaTab(Window &w);

// Replaces an edit's text the way a user does: click, select all, delete, type.
void Type(Window &w, const char *edit, const QString &text);

// Types the batch's runs, turn limit and seed and presses "Играть".
void PlayBatch(Window &w, const QString &runs, const QString &turns, const QString &seed);

// Until the end is shown: the worker's thread is joined one event before
// the window handles the end, which gives the controls back.
void WaitIdle(Window &w);

// The text of a cell of the tab's table, empty where there is none.
QString StrainCell(Window &w, int row, int column);

// The threads the process has that carry the arena worker's name.
int ArenaThreads();

} // namespace ormic::test
