/*
 * Declares the program's options on a parser and turns the parsed result into start options or a
 * translated error text. The parser has to pass through DeclareOptions and then parse its
 * arguments before StartOptionsOf reads it; both use the same two name constants, so the lookup
 * finds what was declared. The checks run in order, scenario count, seed, then engine, and the
 * first that fails returns its text, so one problem is told at a time.
 */
#include "ui/commandline.h"

#include <QCoreApplication>
#include <QCommandLineParser>

#include <algorithm>

namespace ormic {

namespace {

const QString SeedOption = QStringLiteral("seed");
const QString EngineOption = QStringLiteral("engine");

} // namespace

void DeclareOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine",
                                    "Модель \"Ормик\": штаммы вирусов соперничают за поле 50 x 50 клеток.\n"
                                    "Файл сценария, указанный в командной строке, открывается как новый опыт."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        SeedOption,
        QCoreApplication::translate("CommandLine",
                                    "Засеять генератор случайных чисел числом S перед тем, как разместить случайные "
                                    "клетки сценария: кнопка \"Старт\" тогда повторит прогон арены, у которого в "
                                    "столбце seed файла runs.csv стоит S."),
        QStringLiteral("S")));
    parser.addOption(QCommandLineOption(
        EngineOption,
        QCoreApplication::translate("CommandLine",
                                    "Движок N, которым играется сценарий: 2 (по умолчанию) или 1. Прогон арены "
                                    "повторяется тем движком, который записан в поле engine файла runs.csv.json; "
                                    "в файлах без этого поля прогоны сыграны движком 1."),
        QStringLiteral("N")));
    parser.addPositionalArgument(QStringLiteral("scenario"),
                                 QCoreApplication::translate("CommandLine", "Файл сценария."),
                                 QStringLiteral("[SCENARIO]"));
}

std::variant<StartOptions, QString> StartOptionsOf(const QCommandLineParser &parser)
{
    StartOptions options;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return QCoreApplication::translate("CommandLine", "можно открыть только один сценарий, а указано %1")
            .arg(files.size());
    if (!files.isEmpty())
        options.Scenario = files.constFirst();
    if (parser.isSet(SeedOption)) {
        const QString text = parser.value(SeedOption);
        // Digits only: toULongLong would also take a sign, spaces or hex.
        const bool digits = !text.isEmpty()
                            && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // Stays false when the text is not all digits, as the conversion is then skipped, and
        // turns false on overflow, so one test covers both: 18446744073709551615 passes,
        // 18446744073709551616 and an empty value are refused.
        bool ok = false;
        const qulonglong seed = digits ? text.toULongLong(&ok) : 0;
        if (!ok)
            return QCoreApplication::translate("CommandLine",
                                               "--seed: \"%1\" не является целым числом от 0 до 18446744073709551615")
                .arg(text);
        // An empty path counts as no scenario, so an empty positional argument beside --seed ends
        // here too.
        if (options.Scenario.isEmpty())
            return QCoreApplication::translate("CommandLine",
                                               "--seed задаёт посев для файла сценария, но сценарий не указан");
        // Zero is a seed like any other: the optional tells it from a missing --seed.
        options.Seed = seed;
    }
    if (parser.isSet(EngineOption)) {
        const QString text = parser.value(EngineOption);
        // Compared as text, so "01" is refused. Past this check the text is one of two values,
        // which lets the choice below take whatever is not "1" as engine 2.
        if (text != QLatin1String("1") && text != QLatin1String("2"))
            return QCoreApplication::translate("CommandLine", "--engine: \"%1\" не является движком; движки: 1 и 2")
                .arg(text);
        if (options.Scenario.isEmpty())
            return QCoreApplication::translate("CommandLine",
                                               "--engine задаёт движок для файла сценария, но сценарий не указан");
        options.Rules = text == QLatin1String("1") ? Engine::One : Engine::Two;
    }
    return options;
}

} // namespace ormic
