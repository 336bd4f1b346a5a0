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

    // Help, version and options it does not know end the program here.
    QCommandLineParser parser;
    ormic::DeclareOptions(parser);
    const QCommandLineOption language(QStringLiteral("language"), QString::fromLatin1(ormic::LanguageOptionHelp),
                                      QStringLiteral("ru|en"));
    parser.addOption(language);
    parser.process(app);
    const auto chosen = ormic::ChooseLanguage(parser.value(language));
    if (!chosen) {
        std::fprintf(stderr, "%s: --language: %s is neither ru nor en\n", qPrintable(QApplication::applicationName()),
                     qPrintable(parser.value(language)));
        return 1;
    }
    ormic::UseLanguage(*chosen);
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
