#include "ui/mainwindow.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ormic"));
    QApplication::setApplicationVersion(QStringLiteral(ORMIC_VERSION));
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);

    ormic::TfmMain fmMain;
    // The task-bar text; Qt would append a display name to every window
    // caption, so the title is kept off the caption, which stays "Ormic".
    fmMain.setWindowIconText(QStringLiteral("Модель \"Ормик\""));
    fmMain.move(fmMain.screen()->availableGeometry().center() - fmMain.rect().center());
    fmMain.show();
    return app.exec();
}
