#pragma once

#include <QCoreApplication>
#include <QString>

namespace ormic {

// The program's title, shown on its task-bar button and in the About window.
inline QString ApplicationTitle()
{
    return QCoreApplication::translate("Application", "Модель \"Ормик\"");
}

// Name, version, the window font (the platform's sans font, 11 pixels) and
// Qt's own Russian translations for the running application; call after the
// QApplication exists.
void ConfigureApplication();

} // namespace ormic
