// The command line: `ormic [SCENARIO] [--seed S]`, help and version.
#include "support/window.h"

#include "scenario/scenario.h"
#include "ui/commandline.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QRegularExpression>

using namespace ormic;

namespace {

// Both paths come from macros that the build must define as string literals; the example path is
// joined to its file name at compile time.
const QString Program = QStringLiteral(ORMIC_PROGRAM);
const QString Duel = QStringLiteral(ORMIC_EXAMPLES "/duel.json");

// A status of -1 stands for a program that did not finish; err then holds this test's own message
// instead of the program's output.
struct Ran {
    int status;
    QString out;
    QString err;
};

// Runs the real program to its end and collects both output streams. The environment is a changed
// copy of the caller's, so results do not depend on the desktop or language of whoever runs the
// tests.
Ran run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets a GUI program start on a machine with no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A locale of no language Ormic speaks: Russian unless asked otherwise.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // An inherited LANGUAGE could name a preferred language of its own and undo the neutral locale
    // set above.
    environment.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(environment);
    process.start(Program, arguments);
    // Every case here ends the program before a window appears.
    if (!process.waitForFinished(60000)) {
        // Waiting again after the kill makes sure the process is gone before its QProcess is
        // destroyed. No row expects -1, so a timeout fails the status check.
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("the program did not end")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Checks the command line at three depths: the parsed options alone, the built program run as a
// child process, and the options applied to windows inside the test. The first covers many
// spellings cheaply, the second adds exit status and output streams, and the third compares the
// resulting field with one built without a window.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void startOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("seed");   // empty: none
        // Holds a fragment of the message, so a row can check just the quoted value and leave the
        // wording free.
        QTest::addColumn<QString>("fault");  // empty: accepted
        QTest::newRow("nothing") << QStringList{} << "" << "" << "";
        QTest::newRow("a scenario") << QStringList{"duel.json"} << "duel.json" << "" << "";
        QTest::newRow("with a seed") << QStringList{"duel.json", "--seed", "42"} << "duel.json" << "42" << "";
        // Zero is a seed like any other, the option may come before the file, and a file name with
        // a space stays one argument.
        QTest::newRow("seed first, with =") << QStringList{"--seed=0", "a b.json"} << "a b.json" << "0" << "";
        // The largest unsigned 64-bit number, 2^64 - 1. The next row is one higher and must be
        // refused, not wrapped to 0.
        QTest::newRow("largest seed") << QStringList{"x.json", "--seed", "18446744073709551615"} << "x.json"
                                      << "18446744073709551615" << "";
        QTest::newRow("seed too large") << QStringList{"x.json", "--seed", "18446744073709551616"} << "" << ""
                                        << "--seed: \"18446744073709551616\" не является целым числом";
        QTest::newRow("negative seed") << QStringList{"x.json", "--seed=-1"} << "" << ""
                                       << "--seed: \"-1\" не является целым числом";
        // A sign is refused even where the number itself would fit.
        QTest::newRow("signed seed") << QStringList{"x.json", "--seed", "+1"} << "" << "" << "\"+1\"";
        QTest::newRow("hex seed") << QStringList{"x.json", "--seed", "0x10"} << "" << "" << "\"0x10\"";
        QTest::newRow("seed as words") << QStringList{"x.json", "--seed", "seven"} << "" << "" << "\"seven\"";
        QTest::newRow("empty seed") << QStringList{"x.json", "--seed="} << "" << "" << "\"\"";
        QTest::newRow("seed without a file") << QStringList{"--seed", "42"} << "" << ""
                                             << "сценарий не указан";
        QTest::newRow("two files") << QStringList{"a.json", "b.json"} << "" << ""
                                   << "можно открыть только один сценарий, а указано 2";
        QTest::newRow("engine 1") << QStringList{"x.json", "--seed", "3", "--engine", "1"} << "x.json" << "3" << "";
        QTest::newRow("engine 3") << QStringList{"x.json", "--engine", "3"} << "" << ""
                                  << "--engine: \"3\" не является движком; движки: 1 и 2";
        // The engine is matched as text, so "02" is refused although its value is 2.
        QTest::newRow("engine 02") << QStringList{"x.json", "--engine=02"} << "" << "" << "\"02\"";
        QTest::newRow("engine without a file") << QStringList{"--engine", "1"} << "" << "" << "сценарий не указан";
    }

    void startOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, scenario);
        QFETCH(QString, seed);
        QFETCH(QString, fault);
        QCommandLineParser parser;
        DeclareOptions(parser);
        // parse() expects the program name first and returns its result, whereas process() would
        // end the test program on an error.
        QVERIFY(parser.parse(QStringList{"ormic"} + arguments));
        // The result holds either a message or the options, so a refused command line leaves no
        // half-filled options to read.
        const auto start = StartOptionsOf(parser);
        if (!fault.isEmpty()) {
            QVERIFY(std::holds_alternative<QString>(start));
            QVERIFY2(std::get<QString>(start).contains(fault), qPrintable(std::get<QString>(start)));
            return;
        }
        QVERIFY(std::holds_alternative<StartOptions>(start));
        const auto &options = std::get<StartOptions>(start);
        QCOMPARE(options.Scenario, scenario);
        // Presence is checked apart from the value, so a seed of 0 cannot pass for no seed.
        QCOMPARE(options.Seed.has_value(), !seed.isEmpty());
        if (options.Seed)
            QCOMPARE(QString::number(*options.Seed), seed);
        // contains() matches a whole argument, so among the accepted rows only the one with
        // "--engine 1" expects Engine::One. A new accepted row with "1" as its seed would be
        // caught by this test too.
        QCOMPARE(options.Rules, arguments.contains("1") ? Engine::One : NewGames);
    }

    void theProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--seed <S>" << "";
        QTest::newRow("Russian help") << QStringList{"--help"} << 0 << "Файл сценария." << "";
        QTest::newRow("English help") << QStringList{"--help", "--language", "en"} << 0 << "A scenario file." << "";
        // The language option applies to error messages as well as to the help.
        QTest::newRow("English fault") << QStringList{"--language", "en", Duel, "--seed", "x"} << 1 << ""
                                       << "Ormic: --seed: \"x\" is not a whole number";
        QTest::newRow("unknown language") << QStringList{"--language", "de", "--help"} << 1 << ""
                                          << "--language: de is neither ru nor en";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "1.1.1.0" << "";
        // With no language option and a neutral locale, the message comes out in Russian.
        QTest::newRow("bad seed") << QStringList{Duel, "--seed", "x"} << 1 << ""
                                  << "Ormic: --seed: \"x\" не является целым числом";
        // Only the option's name is looked for, which keeps the row independent of the sentence
        // around it.
        QTest::newRow("unknown option") << QStringList{"--sead", "1"} << 1 << "" << "sead";
        QTest::newRow("seed without its value") << QStringList{Duel, "--seed"} << 1 << "" << "seed";
    }

    void theProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Ran ran = run(arguments);
        // Compared first, so a program that hung or could not start fails here before its output
        // is examined.
        QCOMPARE(ran.status, status);
        QVERIFY2(ran.out.contains(out), qPrintable(ran.out));
        QVERIFY2(ran.err.contains(err), qPrintable(ran.err));
        // One line says what is wrong; Qt may add warnings of its own.
        if (status != 0)
            QCOMPARE(ran.err.split(u'\n').filter(QRegularExpression(QStringLiteral("^Ormic: "))).size(), 1);
    }

    // What the program does with the options it starts with, in a window
    // the test can look into: the file opened with its seed.
    void startingWithAScenarioAndASeed()
    {
        QCommandLineParser parser;
        DeclareOptions(parser);
        QVERIFY(parser.parse({"ormic", Duel, "--seed", "5"}));
        // std::get throws if the options were refused, so the test cannot go on with a fault
        // message.
        const auto options = std::get<StartOptions>(StartOptionsOf(parser));
        // The two windows get different random sources, 1 and 2. Without the scenario's seed of 5
        // their fields would have no reason to agree.
        test::Window a(1);
        test::Window b(2);
        QVERIFY(a->OpenScenario(options.Scenario, options.Seed));
        QVERIFY(b->OpenScenario(options.Scenario, options.Seed));
        QVERIFY(a.model().Field == b.model().Field);  // the seed, not the window's own source, placed them
        // The same scenario placed with the same seed and no window at all. Equal fields show that
        // the window adds no random draws of its own before placing the cells.
        Model arena{RandomSource(5), NewGames};
        ApplyScenario(ReadScenario(Duel.toStdString()), arena, "duel");
        QVERIFY(a.model().Field == arena.Field);
        // No engine was named, so the default for new games applies.
        QCOMPARE(a.model().TurnEngine(), NewGames);
    }
};

// Supplies the main() and the QApplication that the two windows need; the child processes have
// their own.
QTEST_MAIN(CommandLineTest)
#include "test_commandline.moc"
