#include "ui/application.h"

#include "language/language.h"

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
    // Russian until the program chooses (UseLanguage), for Qt's own
    // dialogs and buttons too.
    UseLanguage(Language::Russian);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace ormic
