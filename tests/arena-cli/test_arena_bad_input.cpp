#include <QTemporaryDir>
#include <QTest>

#include "support/arena.h"

using namespace ormic::testing;

namespace {

const QByteArray Strain = R"({"toxic": 40, "speed": 30, "vitality": 30})";

QByteArray Scenario(const QByteArray &viruses, const QByteArray &rest = {})
{
    return R"({"ormic": 1, "viruses": [)" + viruses + "]" + rest + "}";
}

QByteArray ManyStrains(int n)
{
    QByteArrayList strains;
    for (int i = 0; i < n; ++i)
        strains << Strain;
    return Scenario(strains.join(", "));
}

// A shard file of the batch below, made by the program itself.
const QStringList Shard0{"run", "duel.json", "--runs", "4", "--turns", "5", "--seed", "8", "--shard", "0/2", "--out", "a.csv"};

} // namespace

class ArenaBadInputTest : public QObject {
    Q_OBJECT

private slots:
    // Every refusal: status 2, one line on stderr that names the fault,
    // nothing on stdout, and no file left behind, not even a temporary one.
    void refusedWithOneLineAndNoFile_data()
    {
        QTest::addColumn<QByteArray>("scenario");  // written as s.json
        QTest::addColumn<QStringList>("prepare");  // an arena run that makes inputs first
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const QStringList run{"run", "s.json", "--runs", "3", "--turns", "5", "--out", "runs.csv", "--json", "sum.json"};
        const QByteArray good = Scenario(Strain + ", " + Strain, R"(, "cells": [{"virus": 1, "x": 1, "y": 1}])");

        // Scenarios, one row per kind of fault.
        QTest::newRow("unreadable file") << QByteArray() << QStringList() << run
                                         << "s.json: cannot read the file";
        QTest::newRow("malformed JSON") << QByteArray(R"({"ormic": 1,)") << QStringList() << run
                                        << "s.json: line 1, column 13: ";
        QTest::newRow("no format") << QByteArray(R"({"viruses": []})") << QStringList() << run
                                   << "s.json: not an Ormic scenario";
        QTest::newRow("later format") << QByteArray(R"({"ormic": 2, "viruses": []})") << QStringList() << run
                                      << "s.json: ormic: format version 2 is later";
        QTest::newRow("unknown key") << Scenario(Strain, R"(, "celts": [])") << QStringList() << run
                                     << "s.json: celts: unknown key";
        QTest::newRow("wrong type") << Scenario(R"({"toxic": "40", "speed": 30, "vitality": 30})") << QStringList() << run
                                    << "s.json: viruses[0].toxic: ";
        QTest::newRow("value out of range") << Scenario(R"({"toxic": 0, "speed": 101, "vitality": 0})") << QStringList()
                                            << run << "s.json: viruses[0].speed: 101 is out of range";
        QTest::newRow("sum above 100") << Scenario(Strain + R"(, {"toxic": 50, "speed": 50, "vitality": 1})")
                                       << QStringList() << run << "s.json: viruses[1]: toxic + speed + vitality is 101";
        QTest::newRow("virus that does not exist") << Scenario(Strain, R"(, "cells": [{"virus": 2, "x": 1, "y": 1}])")
                                                   << QStringList() << run << "s.json: cells[0].virus: virus 2 does not exist";
        QTest::newRow("coordinates outside the field") << Scenario(Strain, R"(, "cells": [{"virus": 1, "x": 1, "y": 51}])")
                                                       << QStringList() << run << "s.json: cells[0].y: 51 is out of range";
        QTest::newRow("more than 100 strains") << ManyStrains(101) << QStringList() << run
                                               << "s.json: viruses: 101 strains";
        QTest::newRow("fewer empty cells than random ones, found by the run")
            << Scenario(Strain, R"(, "cells": [{"virus": 1, "x": 1, "y": 1, "size": 10}, {"virus": 1, "random": 2401}])")
            << QStringList() << run << "s.json: cells[1].random: ";

        // Arguments.
        QTest::newRow("no command") << good << QStringList() << QStringList() << "A subcommand is required";
        QTest::newRow("unknown option") << good << QStringList() << (run + QStringList{"--fast"})
                                        << "The following argument was not expected: --fast";
        QTest::newRow("no runs") << good << QStringList() << (run + QStringList{"--runs", "0"})
                                 << "--runs: 0 is not a whole number 1 ... 100000000";
        QTest::newRow("runs not a number") << good << QStringList() << (run + QStringList{"--runs", "many"})
                                           << "--runs: many is not a whole number";
        QTest::newRow("no turns") << good << QStringList() << (run + QStringList{"--turns", "0"})
                                  << "--turns: 0 is not a whole number 1 ... 2147483647";
        QTest::newRow("no threads") << good << QStringList() << (run + QStringList{"--threads", "0"})
                                    << "--threads: 0 is not a whole number 1 ... 1024";
        QTest::newRow("negative seed") << good << QStringList() << (run + QStringList{"--seed", "-1"})
                                       << "--seed: -1 is not a whole number 0 ... 18446744073709551615";
        QTest::newRow("shard K = M") << good << QStringList() << (run + QStringList{"--shard", "2/2"})
                                     << "--shard 2/2: expected K/M with 0 <= K < M";
        QTest::newRow("shard without its runs file")
            << good << QStringList() << QStringList{"run", "s.json", "--shard", "0/2"} << "--shard needs --out";
        QTest::newRow("output folder missing") << good << QStringList()
                                               << QStringList{"run", "s.json", "--runs", "2", "--out", "no/runs.csv"}
                                               << "no/runs.csv: cannot write the file: no folder no";
        QTest::newRow("output on a folder") << good << QStringList() << QStringList{"run", "s.json", "--json", "."}
                                            << ".: cannot write the file: it is a folder";
        QTest::newRow("two outputs on one path")
            << good << QStringList() << QStringList{"run", "s.json", "--out", "x.csv", "--json", "x.csv"}
            << "x.csv: named for two outputs at once";

        // Merging.
        QTest::newRow("merge nothing") << good << QStringList() << QStringList{"merge"} << "RUNS is required";
        QTest::newRow("merge a file that is not there") << good << QStringList() << QStringList{"merge", "gone.csv"}
                                                        << "gone.csv: cannot read the file";
        QTest::newRow("merge a missing shard") << good << Shard0 << QStringList{"merge", "a.csv", "--json", "m.json"}
                                               << "merge: shard 1/2 is missing";
        QTest::newRow("merge a shard twice") << good << Shard0 << QStringList{"merge", "a.csv", "a.csv"}
                                             << "a.csv and a.csv are both shard 0/2";
        QTest::newRow("merge onto its input") << good << Shard0 << QStringList{"merge", "a.csv", "--out", "a.csv"}
                                              << "a.csv: would overwrite the input a.csv";
        QTest::newRow("merge onto its input's settings") << good << Shard0 << QStringList{"merge", "a.csv", "--json", "a.csv.json"}
                                                         << "a.csv.json: would overwrite the input a.csv";
        QTest::newRow("merge a scenario as runs") << good << QStringList() << QStringList{"merge", "s.json"}
                                                  << "s.json: line 1: not the header of a runs file";
    }
    void refusedWithOneLineAndNoFile()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(QStringList, prepare);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        QTemporaryDir dir;
        if (!scenario.isEmpty())
            WriteAll(dir.filePath("s.json"), scenario);
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        if (!prepare.isEmpty())
            QCOMPARE(RunArena(prepare, dir.path()).Status, 0);
        const QStringList before = FilesIn(dir.path());

        const Finished f = RunArena(arguments, dir.path());
        QCOMPARE(f.Status, 2);
        QVERIFY2(f.Out.isEmpty(), f.Out);
        const QString err = QString::fromUtf8(f.Err);
        QVERIFY2(err.startsWith("ormic-arena: ") && err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(FilesIn(dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(ArenaBadInputTest)
#include "test_arena_bad_input.moc"
