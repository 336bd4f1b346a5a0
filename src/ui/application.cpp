#include "ui/application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace ormic {

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Ormic"));
    QApplication::setApplicationVersion(QStringLiteral(ORMIC_VERSION));
    // The installed desktop entry's name: desktops match the window to its
    // menu entry and icon by it.
    QApplication::setDesktopFileName(QStringLiteral("io.github.ormic.Ormic"));
    // The window speaks Russian, and so do the dialogs and buttons Qt
    // makes for it (file dialogs, message boxes): Qt's own translations.
    // Loaded once, however often the application is configured.
    const QString qtbase = QStringLiteral("qtbase_ru");
    if (!qApp->findChild<QTranslator *>(qtbase, Qt::FindDirectChildrenOnly)) {
        auto *translator = new QTranslator(qApp);
        translator->setObjectName(qtbase);
        if (translator->load(qtbase, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace ormic
