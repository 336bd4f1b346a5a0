#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ormic::ConfigureApplication();
    ormic::TfmMain fmMain;
    fmMain.move(fmMain.screen()->availableGeometry().center() - fmMain.rect().center());
    fmMain.show();
    return app.exec();
}
