#include "ui/application.h"

#include <QApplication>
#include <QFont>

namespace ormic {

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Ormic"));
    QApplication::setApplicationVersion(QStringLiteral(ORMIC_VERSION));
    // The installed desktop entry's name: desktops match the window to its
    // menu entry and icon by it.
    QApplication::setDesktopFileName(QStringLiteral("io.github.ormic.Ormic"));
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace ormic
