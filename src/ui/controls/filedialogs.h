#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ormic {

// The window's two questions about scenario files: which one to open, and
// where to save. An empty answer means the user cancelled. Tests replace
// them, as they replace the error report.
QString AskOpenScenarioPath(QWidget *parent);
QString AskSaveScenarioPath(QWidget *parent);

struct ScenarioDialogs {
    std::function<QString(QWidget *)> Open;
    std::function<QString(QWidget *)> Save;
};
// Installs replacements and returns the previous ones; empty functions
// restore the file dialogs.
ScenarioDialogs SetScenarioDialogs(ScenarioDialogs dialogs);

// The folder the next dialog opens in: that of a file saved or opened.
// Called once the file is written or read, so a failed save is never
// where the next dialog starts.
void RememberFolder(const QString &path);

// Where to save the arena's files: the name of the CSV file, which the
// files saved with it are named after; `suggested` is the name offered.
// Empty when the user cancelled.
QString AskSaveArenaPath(QWidget *parent, const QString &title, const QString &suggested);

using ArenaDialog = std::function<QString(QWidget *, const QString &suggested)>;
// Installs a replacement and returns the previous one; an empty function
// restores the file dialog.
ArenaDialog SetArenaDialog(ArenaDialog dialog);

} // namespace ormic
