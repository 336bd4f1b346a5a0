#include "language/language.h"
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

    // The language is chosen before the options are declared, so that the
    // help speaks it too; help, version and options it does not know then
    // end the program.
    const QCommandLineOption language(QStringLiteral("language"), QString::fromLatin1(ormic::LanguageOptionHelp),
                                      QStringLiteral("ru|en"));
    QCommandLineParser first;
    first.addOption(language);
    first.parse(app.arguments());
    const auto chosen = ormic::ChooseLanguage(first.value(language));
    if (!chosen) {
        std::fprintf(stderr, "%s: --language: %s is neither ru nor en\n", qPrintable(QApplication::applicationName()),
                     qPrintable(first.value(language)));
        return 1;
    }
    ormic::UseLanguage(*chosen);
    QCommandLineParser parser;
    ormic::DeclareOptions(parser);
    parser.addOption(language);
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
