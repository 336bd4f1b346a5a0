#pragma once

#include <QString>

namespace ormic {

// The program's title, shown on its task-bar button and in the About window.
inline const QString ApplicationTitle = QStringLiteral("Модель \"Ормик\"");

// Name, version and the window font (the platform's sans font, 11 pixels)
// of the running application; call once after the QApplication exists.
void ConfigureApplication();

} // namespace ormic
