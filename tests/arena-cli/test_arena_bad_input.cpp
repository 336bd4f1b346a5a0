/*
 * Runs the built ormic-arena program on faulty scenarios, arguments, outputs and merge inputs, and
 * checks how it refuses them. One data table feeds one test method: a row gives the scenario, an
 * optional earlier run that makes inputs, the command to refuse, a part of the expected message,
 * and files to write last. The method sets up a temporary folder in that order, lists it, runs the
 * command and compares the listing afterwards. Rows share no files, so they can be added or moved
 * freely, but the steps inside a row depend on their order.
 */
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "files/fnv1a.h"
#include "arena/settingsfile.h"
#include "support/arena.h"

using namespace ormic::testing;

namespace {

// The three values add up to exactly 100, the largest sum allowed, so the strain itself is never
// the fault in a row that uses it.
const QByteArray Strain = R"({"toxic": 40, "speed": 30, "vitality": 30})";

// `viruses` is the inside of the JSON array and `rest` is pasted in after its closing bracket, so
// `rest` must begin with a comma. Scenario(Strain, R"(, "cells": [])") ends in `], "cells": []}`.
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

namespace {

// The text with each "{hash of NAME}" replaced by the hash its settings give
// NAME, a file written before it, and the settings' other keys: so a file
// edited on purpose is taken in as its settings' own, and the check behind
// that one is reached.
QByteArray WithHashes(QString text, const QTemporaryDir &dir)
{
    // The capture takes the file name up to the closing brace: "{hash of w.csv}" gives w.csv.
    static const QRegularExpression named(QStringLiteral("\\{hash of ([^}]+)\\}"));
    // Matching starts afresh after each replacement, because the offsets of the old match no
    // longer fit the changed text. Text without a placeholder, such as a CSV, skips the loop and
    // is never parsed as JSON.
    for (QRegularExpressionMatch m = named.match(text); m.hasMatch(); m = named.match(text)) {
        // The named file must already be on disk, so it has to come before its settings in a row's
        // `files`. ReadAll() gives empty bytes for a file it cannot open, and the hash would then
        // be that of an empty file.
        const QByteArray bytes = ReadAll(dir.filePath(m.captured(1)));
        const std::uint64_t file = ormic::Fnv1a().Add(std::string_view(bytes.data(), bytes.size())).Value();
        // The text is parsed with the placeholder still in it, so the placeholder must stand
        // inside a JSON string. Malformed settings would make parse() throw.
        const std::string hash = ormic::FileHashName(file, nlohmann::ordered_json::parse(text.toStdString()));
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromStdString(hash));
    }
    return text.toUtf8();
}

} // namespace

class ArenaBadInputTest : public QObject {
    Q_OBJECT

private slots:
    // Every refusal: status 2, one line on stderr that names the fault,
    // nothing on stdout, and no file left behind, not even a temporary one.
    void refusedWithOneLineAndNoFile_data()
    {
        // An empty value means that no s.json is written at all, which the first row uses.
        QTest::addColumn<QByteArray>("scenario");  // written as s.json
        QTest::addColumn<QStringList>("prepare");  // an arena run that makes inputs first
        QTest::addColumn<QStringList>("arguments");
        // Matched as a part of the line, so a row may stop before wording it does not want to fix,
        // such as the JSON parser's own text.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");  // name, content, ...: written after `prepare`

        // Names two outputs, so a row built on it also shows that neither is left behind. Rows
        // that add options to it repeat some that are already here.
        const QStringList run{"run", "s.json", "--runs", "3", "--turns", "5", "--out", "runs.csv", "--json", "sum.json"};
        // A scenario without fault, so that rows about arguments, outputs and merging cannot be
        // refused for its sake.
        const QByteArray good = Scenario(Strain + ", " + Strain, R"(, "cells": [{"virus": 1, "x": 1, "y": 1}])");

        // Scenarios, one row per kind of fault.
        QTest::newRow("unreadable file") << QByteArray() << QStringList() << run
                                         << "s.json: cannot read the file" << QStringList();
        // The text is 12 characters long, so column 13 is the place just after its end, where the
        // next key was expected.
        QTest::newRow("malformed JSON") << QByteArray(R"({"ormic": 1,)") << QStringList() << run
                                        << "s.json: line 1, column 13: " << QStringList();
        QTest::newRow("no format") << QByteArray(R"({"viruses": []})") << QStringList() << run
                                   << "s.json: not an Ormic scenario" << QStringList();
        QTest::newRow("later format") << QByteArray(R"({"ormic": 2, "viruses": []})") << QStringList() << run
                                      << "s.json: ormic: format version 2 is later" << QStringList();
        QTest::newRow("unknown key") << Scenario(Strain, R"(, "celts": [])") << QStringList() << run
                                     << "s.json: celts: unknown key" << QStringList();
        QTest::newRow("wrong type") << Scenario(R"({"toxic": "40", "speed": 30, "vitality": 30})") << QStringList() << run
                                    << "s.json: viruses[0].toxic: " << QStringList();
        // The sum is above 100 here too, but the row expects the complaint about the single value.
        QTest::newRow("value out of range") << Scenario(R"({"toxic": 0, "speed": 101, "vitality": 0})") << QStringList()
                                            << run << "s.json: viruses[0].speed: 101 is out of range" << QStringList();
        // 50 + 50 + 1 = 101, one too many. The first strain is valid, so the message must point at
        // index 1.
        QTest::newRow("sum above 100") << Scenario(Strain + R"(, {"toxic": 50, "speed": 50, "vitality": 1})")
                                       << QStringList() << run << "s.json: viruses[1]: toxic + speed + vitality is 101" << QStringList();
        // "virus" in a cell counts from 1, while the indexes in messages count from 0. With one
        // strain, 1 is the last valid number and 2 is the first wrong one.
        QTest::newRow("virus that does not exist") << Scenario(Strain, R"(, "cells": [{"virus": 2, "x": 1, "y": 1}])")
                                                   << QStringList() << run << "s.json: cells[0].virus: virus 2 does not exist" << QStringList();
        QTest::newRow("coordinates outside the field") << Scenario(Strain, R"(, "cells": [{"virus": 1, "x": 1, "y": 51}])")
                                                       << QStringList() << run << "s.json: cells[0].y: 51 is out of range" << QStringList();
        QTest::newRow("more than 100 strains") << ManyStrains(101) << QStringList() << run
                                               << "s.json: viruses: 101 strains" << QStringList();
        // The numbers fit a field of 50 by 50: a block of size 10 takes 100 of the 2500 squares
        // and leaves 2400, one fewer than the 2401 asked for. Each cell entry is valid alone.
        QTest::newRow("fewer empty cells than random ones, found by the run")
            << Scenario(Strain, R"(, "cells": [{"virus": 1, "x": 1, "y": 1, "size": 10}, {"virus": 1, "random": 2401}])")
            << QStringList() << run << "s.json: cells[1].random: " << QStringList();

        // Arguments.
        QTest::newRow("no command") << good << QStringList() << QStringList() << "no command: give one of run, sweep, merge" << QStringList();
        QTest::newRow("unknown option") << good << QStringList() << (run + QStringList{"--fast"})
                                        << "unexpected argument: --fast" << QStringList();
        // `run` already holds --runs 3, so this is a second --runs. The row expects the bad value
        // to be named, not the repetition; the same goes for the --turns row below.
        QTest::newRow("no runs") << good << QStringList() << (run + QStringList{"--runs", "0"})
                                 << "--runs: 0 is not a whole number 1 ... 100000000" << QStringList();
        QTest::newRow("runs not a number") << good << QStringList() << (run + QStringList{"--runs", "many"})
                                           << "--runs: many is not a whole number" << QStringList();
        QTest::newRow("no turns") << good << QStringList() << (run + QStringList{"--turns", "0"})
                                  << "--turns: 0 is not a whole number 1 ... 2147483647" << QStringList();
        QTest::newRow("no threads") << good << QStringList() << (run + QStringList{"--threads", "0"})
                                    << "--threads: 0 is not a whole number 1 ... 1024" << QStringList();
        // The upper bound is 2^64 - 1, the largest value of an unsigned 64-bit number.
        QTest::newRow("negative seed") << good << QStringList() << (run + QStringList{"--seed", "-1"})
                                       << "--seed: -1 is not a whole number 0 ... 18446744073709551615" << QStringList();
        // K counts from 0, so the last shard of two is 1/2.
        QTest::newRow("shard K = M") << good << QStringList() << (run + QStringList{"--shard", "2/2"})
                                     << "--shard 2/2: expected K/M with 0 <= K < M" << QStringList();
        // Written out in full because `run` brings an --out along, which would satisfy the rule
        // tested here.
        QTest::newRow("shard without its runs file")
            << good << QStringList() << QStringList{"run", "s.json", "--shard", "0/2"} << "--shard needs --out" << QStringList();
        // The missing folder is not created for the user, and the unchanged listing at the end
        // confirms it.
        QTest::newRow("output folder missing") << good << QStringList()
                                               << QStringList{"run", "s.json", "--runs", "2", "--out", "no/runs.csv"}
                                               << "no/runs.csv: cannot write the file: no folder no" << QStringList();
        QTest::newRow("output on a folder") << good << QStringList() << QStringList{"run", "s.json", "--json", "."}
                                            << ".: cannot write the file: it is a folder" << QStringList();
        QTest::newRow("two outputs on one path")
            << good << QStringList() << QStringList{"run", "s.json", "--out", "x.csv", "--json", "x.csv"}
            << "x.csv: named for two outputs at once" << QStringList();

        QTest::newRow("unknown command") << good << QStringList() << QStringList{"rnu", "s.json"}
                                         << "unknown command \"rnu\": the commands are run, sweep and merge"
                                         << QStringList();
        // --threads takes the 2 as its value, so only 3 and 4 are left over.
        QTest::newRow("extra words, in the order given")
            << good << QStringList() << (run + QStringList{"--threads", "2", "3", "4"})
            << "unexpected arguments: 3 4" << QStringList();
        // After -- nothing is read as an option, so --out and its value become plain words.
        QTest::newRow("extra words after --, in the order given")
            << good << QStringList() << QStringList{"run", "s.json", "--", "--out", "x.csv"}
            << "unexpected arguments: --out x.csv" << QStringList();
        // Both values are valid, so the repetition is the only thing left to complain about.
        QTest::newRow("an option twice") << good << QStringList() << (run + QStringList{"--runs=1", "--runs=2"})
                                         << "--runs: given more than once; give it once" << QStringList();
        QTest::newRow("an option without its value") << good << QStringList() << (run + QStringList{"--seed"})
                                                     << "--seed: needs a value" << QStringList();
        // The value is there but empty, as a separate argument. In the "--seed=" form below, the
        // same nothing counts as a missing value, hence the other message.
        QTest::newRow("an empty seed") << good << QStringList() << (run + QStringList{"--seed", ""})
                                       << "--seed: an empty seed" << QStringList();
        QTest::newRow("an empty seed after =") << good << QStringList() << (run + QStringList{"--seed="})
                                               << "--seed: needs a value" << QStringList();
        QTest::newRow("a sweep's empty seed") << good << QStringList()
                                              << QStringList{"sweep", "s.json", "--strain", "1", "--seed", ""}
                                              << "--seed: an empty seed" << QStringList();

        // An empty value, as an unset variable in a script gives, is not an
        // option left out: the batch would be played and lost.
        const QStringList shortRun{"run", "s.json", "--runs", "3", "--turns", "5"};
        // Neither this nor shortRun names an output, so the empty option added below is the first
        // of its kind on the line.
        const QStringList shortSweep{"sweep", "s.json", "--strain", "1", "--step", "50", "--runs", "1", "--turns", "5"};
        // An unsharded batch that leaves a.csv and its settings behind. The merge rows need a
        // complete input, or they could be refused for a missing shard instead.
        const QStringList wholeBatch{"run", "duel.json", "--runs", "4", "--turns", "5", "--seed", "8", "--out", "a.csv"};
        // Each entry lists the file options its command is tried with; together they make eight
        // rows.
        const struct {
            QStringList Prepare;
            QStringList Command;
            QStringList Options;
        } emptyFileNames[] = {{{}, shortRun, {"--out", "--json", "--plot"}},
                              {{}, shortSweep, {"--out", "--plot"}},
                              {wholeBatch, {"merge", "a.csv"}, {"--out", "--json", "--plot"}}};
        // Row names are put together from the command and the option, such as "run with an empty
        // --out", so a failure names the exact pair.
        for (const auto &[prepare, command, options] : emptyFileNames)
            for (const QString &option : options)
                QTest::addRow("%s with an empty %s", qPrintable(command.front()), qPrintable(option))
                    << good << prepare << (command + QStringList{option, ""})
                    << option + ": an empty file name; give a file name or leave " + option + " out" << QStringList();
        // A real --out is given, so the rule that --shard needs one cannot be what refuses the
        // command.
        for (const QStringList &command : {shortRun, shortSweep})
            QTest::addRow("%s with an empty --shard", qPrintable(command.front()))
                << good << QStringList() << (command + QStringList{"--out", "r.csv", "--shard", ""})
                << "--shard: an empty shard; give K/M or leave --shard out" << QStringList();

        // Whole numbers as the program writes them: no sign, no leading zero.
        QTest::newRow("shard -0/1") << good << QStringList() << (run + QStringList{"--shard", "-0/1"})
                                    << "--shard -0/1: expected K/M" << QStringList();
        // Read leniently this would be 0/2, a valid shard, so only the spelling is at fault.
        QTest::newRow("shard 00/02") << good << QStringList() << (run + QStringList{"--shard", "00/02"})
                                     << "--shard 00/02: expected K/M" << QStringList();
        QTest::newRow("runs with a leading zero") << good << QStringList() << QStringList{"run", "s.json", "--runs", "010"}
                                                  << "--runs: 010 is not a whole number 1 ... 100000000" << QStringList();
        QTest::newRow("seed with leading zeros") << good << QStringList() << (run + QStringList{"--seed", "007"})
                                                 << "--seed: 007 is not a whole number 0 ... 18446744073709551615"
                                                 << QStringList();
        QTest::newRow("seed minus zero") << good << QStringList() << (run + QStringList{"--seed", "-0"})
                                         << "--seed: -0 is not a whole number" << QStringList();
        QTest::newRow("step with a leading zero") << good << QStringList() << QStringList{"sweep", "s.json", "--strain", "1", "--step", "05"}
                                                  << "--step: 05 is not a whole number 1 ... 100" << QStringList();

        // Numbers too large for their type are refused, never read as others.
        QTest::newRow("shard count past 2^31") << good << QStringList() << (run + QStringList{"--shard", "0/99999999999"})
                                               << "--shard 0/99999999999: expected K/M" << QStringList();
        QTest::newRow("runs past 2^64") << good << QStringList() << (run + QStringList{"--runs", "99999999999999999999"})
                                        << "--runs: 99999999999999999999 is not a whole number 1 ... 100000000"
                                        << QStringList();
        // 2147483648 is 2^31, one above the largest accepted number of turns.
        QTest::newRow("turns past 2^31") << good << QStringList() << (run + QStringList{"--turns", "2147483648"})
                                         << "--turns: 2147483648 is not a whole number" << QStringList();
        // This is 2^64 itself, the first value that an unsigned 64-bit seed cannot hold; wrapped
        // around, it would be 0.
        QTest::newRow("seed past 2^64") << good << QStringList() << (run + QStringList{"--seed", "18446744073709551616"})
                                        << "--seed: 18446744073709551616 is not a whole number" << QStringList();
        // The settings replace those that the Shard0 run wrote, since `files` are written after
        // `prepare`. The runs file a.csv stays as the program made it.
        QTest::newRow("settings with runs past the bound")
            << good << Shard0 << QStringList{"merge", "a.csv"} << "a.csv.json: \"runs\" must be a whole number 1 ... 100000000"
            << QStringList{"a.csv.json", R"({"ormic_arena": 1, "scenario_hash": "x", "strains": 2, "runs": 1000000000000, "turns": 5, "seed": 8, "shard": "0/2"})"};
        QTest::newRow("settings whose version is text")
            << good << Shard0 << QStringList{"merge", "a.csv"} << "a.csv.json: not a batch settings file of this version"
            << QStringList{"a.csv.json", R"({"ormic_arena": "1"})"};

        // Outputs, checked before any run.
        QTest::newRow("output onto a device") << good << QStringList() << QStringList{"run", "s.json", "--out", "/dev/full"}
                                              << "/dev/full: cannot write the file: it is a device" << QStringList();
        QTest::newRow("picture where nothing can be made")
            << good << QStringList() << QStringList{"run", "s.json", "--plot", "/proc/p.png"}
            << "/proc/p.png: cannot write the file: No such file or directory" << QStringList();
        // The trailing slash makes the test create a folder. The empty string beside it just
        // completes the pair.
        QTest::newRow("a folder in the way") << good << QStringList() << QStringList{"run", "s.json", "--out", "runs.csv"}
                                             << "runs.csv: cannot write the file: it is a folder"
                                             << QStringList{"runs.csv/", ""};
        // The two names differ as text but lead to one file, so comparing the strings would not be
        // enough.
        QTest::newRow("one file spelled two ways")
            << good << QStringList() << QStringList{"run", "s.json", "--out", "r.csv", "--json", "./r.csv"}
            << "./r.csv: named for two outputs at once (also r.csv)" << QStringList();
        QTest::newRow("runs file onto the scenario") << good << QStringList() << QStringList{"run", "s.json", "--out", "s.json"}
                                                     << "s.json: would overwrite the input s.json" << QStringList();
        // The settings file is named after the runs file with .json added, so --out s would write
        // s.json, which is the scenario. The sweep row below meets the same rule.
        QTest::newRow("settings onto the scenario") << good << QStringList() << QStringList{"run", "s.json", "--out", "s"}
                                                    << "s.json: would overwrite the input s.json" << QStringList();
        QTest::newRow("summary onto the scenario") << good << QStringList() << QStringList{"run", "s.json", "--json", "./s.json"}
                                                   << "./s.json: would overwrite the input s.json" << QStringList();
        QTest::newRow("sweep onto its scenario")
            << good << QStringList() << QStringList{"sweep", "s.json", "--strain", "1", "--out", "s"}
            << "s.json: would overwrite the input s.json" << QStringList();

        // Working files.
        QTest::newRow("resume without a runs file") << good << QStringList() << (QStringList{"run", "s.json", "--resume"})
                                                    << "--resume needs --out" << QStringList();
        // While a batch is under way its rows go to the --out name with .part added. Without
        // --resume such a file is neither continued nor overwritten.
        QTest::newRow("a stopped batch's working file, without resume")
            << good << QStringList() << run << "runs.csv.part: the working file of a stopped batch is here"
            << QStringList{"runs.csv.part", "ormic-batch 1\nrun,seed,outcome,winner,turn,count_1,count_2\n0,1,extinct,,0,0,0\n"};
        QTest::newRow("resume a working file of an earlier version")
            << good << QStringList() << (run + QStringList{"--resume"})
            << "runs.csv.part: line 1: not the working file of a batch of this program, or edited by hand"
            << QStringList{"runs.csv.part", "run,seed,outcome,winner,turn,count_1,count_2\n0,1,extinct,,0,0,0\n1,2,extinct,,0,0,0\n"};

        // Merging.
        QTest::newRow("merge nothing") << good << QStringList() << QStringList{"merge"} << "RUNS is required" << QStringList();
        QTest::newRow("merge a file that is not there") << good << QStringList() << QStringList{"merge", "gone.csv"}
                                                        << "gone.csv: cannot read the file" << QStringList();
        // Shard0 makes 0/2 only, so the other half of the batch is not there to merge.
        QTest::newRow("merge a missing shard") << good << Shard0 << QStringList{"merge", "a.csv", "--json", "m.json"}
                                               << "merge: shard 1/2 is missing" << QStringList();
        QTest::newRow("merge a shard twice") << good << Shard0 << QStringList{"merge", "a.csv", "a.csv"}
                                             << "a.csv and a.csv are both shard 0/2" << QStringList();
        QTest::newRow("merge onto its input") << good << Shard0 << QStringList{"merge", "a.csv", "--out", "a.csv"}
                                              << "a.csv: would overwrite the input a.csv" << QStringList();
        // The output is the settings file, but the message names the runs file it belongs to,
        // since the two count as one input.
        QTest::newRow("merge onto its input's settings") << good << Shard0 << QStringList{"merge", "a.csv", "--json", "a.csv.json"}
                                                         << "a.csv.json: would overwrite the input a.csv" << QStringList();
        // With 200 turns numbered from 0 the last one is 199. The placeholder gives the settings a
        // hash that fits the edited file, so the check of the median is reached. w.csv is listed
        // first because the hash is taken from it.
        QTest::newRow("merge a sweep whose median lies past the limit")
            << good << QStringList() << QStringList{"merge", "w.csv", "--out", "m.csv"}
            << "w.csv: line 2: median_turn 99999.0 lies past the last turn, 199"
            << QStringList{"w.csv",
                           "toxic,speed,vitality,runs,wins,win_rate,ci_low,ci_high,median_turn\n"
                           "0,0,100,2,1,0.500000,0.094531,0.905469,99999.0\n"
                           "0,100,0,2,0,0.000000,0.000000,0.657620,\n"
                           "100,0,0,2,0,0.000000,0.000000,0.657620,\n",
                           "w.csv.json",
                           R"({"ormic_sweep": 1, "scenario_hash": "x", "scenario": "duel.json", "strains": 2, "strain": 1, "color": "Red", "step": 100, "runs": 2, "turns": 200, "seed": 1, "race": false, "shard": "0/1", "csv_hash": "{hash of w.csv}"})"};
        // A runs file and its settings go together: the settings name the
        // file's hash, so a file edited, or of another batch, beside them is
        // found before anything is merged.
        QTest::newRow("merge a runs file its settings were not written with")
            << good << Shard0 << QStringList{"merge", "a.csv", "--out", "m.csv"}
            << "a.csv: not the file its settings a.csv.json were written with"
            << QStringList{"a.csv", "run,seed,outcome,winner,turn,count_1,count_2\n"};
        // The other way round: a.csv is as the program wrote it, and the replaced settings carry
        // no hash to compare it with.
        QTest::newRow("merge settings that name no file")
            << good << Shard0 << QStringList{"merge", "a.csv", "--out", "m.csv"}
            << "a.csv.json: names no \"csv_hash\" of a.csv"
            << QStringList{"a.csv.json", R"({"ormic_arena": 1, "scenario_hash": "x", "strains": 2, "runs": 4, "turns": 5, "seed": 8, "shard": "0/2"})"};
        QTest::newRow("merge a scenario as runs") << good << QStringList() << QStringList{"merge", "s.json"}
                                                  << "s.json: line 1: not the header of a runs file" << QStringList();
    }
    void refusedWithOneLineAndNoFile()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(QStringList, prepare);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QStringList, files);

        // The folder and what is in it are removed when the row ends, also when a check returns
        // early.
        QTemporaryDir dir;
        if (!scenario.isEmpty())
            WriteAll(dir.filePath("s.json"), scenario);
        // The batches made by `prepare` play this example, so it is put into the folder for every
        // row.
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        // If the preparing run failed, the command could be refused for want of its input and the
        // row would pass or fail for the wrong reason.
        if (!prepare.isEmpty())
            QCOMPARE(RunArena(prepare, dir.path()).Status, 0);
        // Files go in pairs of name and content, in the order listed, so a later one can carry the
        // hash of an earlier one.
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            if (files[i].endsWith('/'))
                QVERIFY(QDir(dir.path()).mkdir(files[i]));
            else
                WriteAll(dir.filePath(files[i]), WithHashes(files[i + 1], dir));
        }
        // Taken after all the setup, so inputs and prepared outputs count as already there and
        // only what the refused command adds or removes shows up.
        const QStringList before = FilesIn(dir.path());

        const Finished f = RunArena(arguments, dir.path());
        // RunArena() reports -1 when the program crashes, so a crash cannot pass for a refusal.
        QCOMPARE(f.Status, 2);
        QVERIFY2(f.Out.isEmpty(), f.Out);
        const QString err = QString::fromUtf8(f.Err);
        // One newline, standing at the very end, means exactly one line.
        QVERIFY2(err.startsWith("ormic-arena: ") && err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(FilesIn(dir.path()), before);
    }
};

// No widgets are used here, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(ArenaBadInputTest)
#include "test_arena_bad_input.moc"
