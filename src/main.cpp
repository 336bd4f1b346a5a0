#include "ui/application.h"
#include "ui/commandline.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ormic::ConfigureApplication();

    // Help, version and options it does not know end the program here.
    QCommandLineParser parser;
    ormic::DeclareOptions(parser);
    parser.process(app);
    const auto start = ormic::StartOptionsOf(parser);
    if (const auto *fault = std::get_if<QString>(&start)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(*fault));
        return 1;
    }
    const auto &options = std::get<ormic::StartOptions>(start);

    ormic::TfmMain fmMain;
    fmMain.move(fmMain.screen()->availableGeometry().center() - fmMain.rect().center());
    fmMain.show();
    // Opened over the window, so that a file it cannot read is reported there.
    if (!options.Scenario.isEmpty())
        fmMain.OpenScenario(options.Scenario, options.Seed, options.Rules);
    return app.exec();
}
