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

} // namespace ormic
