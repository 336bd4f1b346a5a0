#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "shared/testsize.h"
#include "support/arena.h"

#include <csignal>

#include <sys/stat.h>

using namespace ormic::testing;

namespace {

// Waits until the working file holds a run, so a stop keeps something.
bool WaitForRuns(const QString &part)
{
    QElapsedTimer timer;
    timer.start();
    while (ReadAll(part).count('\n') < 3 && timer.elapsed() < 20000)
        QTest::qWait(5);
    return ReadAll(part).count('\n') >= 3;
}

// A batch far too long to finish, stopped by SIGTERM once it kept runs.
void StopLongBatch(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    StartArena(process, arguments, folder);
    QVERIFY(WaitForRuns(folder + "/r.csv.part"));
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 143);
}

QStringList Long(const QString &scenario, const QString &seed)
{
    return {"run", scenario, "--runs", "100000", "--turns", "100", "--seed", seed, "--threads", "1", "--out", "r.csv"};
}

// The two shards of a small batch of the duel in `folder`, a0.csv and a1.csv.
bool TwoShards(const QString &folder)
{
    for (const QString shard : {"0", "1"})
        if (RunArena({"run", "duel.json", "--runs", "6", "--turns", "40", "--seed", "2", "--shard", shard + "/2", "--out",
                      "a" + shard + ".csv"},
                     folder)
                .Status
            != 0)
            return false;
    return true;
}

// The duel with strain 1's toxicity changed: another batch of the same seed and output.
QByteArray OtherDuel()
{
    QByteArray text = ReadAll(Example("duel.json"));
    const QRegularExpressionMatch toxic = QRegularExpression(R"("toxic": (\d+))").match(QString::fromUtf8(text));
    const int value = toxic.captured(1).toInt();
    text.replace(toxic.captured(0).toUtf8(), QStringLiteral("\"toxic\": %1").arg(value > 0 ? value - 1 : 1).toUtf8());
    return text;
}

} // namespace

class ArenaJobTest : public QObject {
    Q_OBJECT

private slots:
    // What a stopped batch kept is taken back only when it is this batch's
    // own: another batch's working file, a row edited by hand or one added
    // from elsewhere is refused with one line naming the file and the
    // place, and the working file stays as it was.
    void anotherBatchsWorkIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("another batch's working file") << "swap" << "r.csv.part: the stopped batch is another one: scenario_hash";
        QTest::newRow("a winner flipped by hand") << "flip" << "r.csv.part: line 3: not a row this batch wrote";
        QTest::newRow("a row of another batch added") << "add" << ": not a row this batch wrote";
        QTest::newRow("resumed by the other engine") << "engine" << "r.csv.part: the stopped batch is another one: engine";
    }
    void anotherBatchsWorkIsRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        StopLongBatch(Long("duel.json", "42"), dir.path());
        const QString part = dir.filePath("r.csv.part");
        QByteArray text = ReadAll(part);
        QStringList resume = Long("duel.json", "42") + QStringList{"--resume"};
        if (how == "swap") {
            QTemporaryDir other;
            WriteAll(other.filePath("duel.json"), OtherDuel());
            StopLongBatch(Long("duel.json", "42"), other.path());
            QVERIFY(QFile::remove(part));
            QVERIFY(QFile::copy(other.filePath("r.csv.part"), part));
            text = ReadAll(part);
        } else if (how == "flip") {
            QList<QByteArray> lines = text.split('\n');
            QList<QByteArray> fields = lines[2].split(',');
            fields[2] = fields[2] == "victory" ? "limit" : "victory";
            lines[2] = fields.join(',');
            text = lines.join('\n');
            WriteAll(part, text);
        } else if (how == "engine") {
            resume << "--engine" << "1";
        } else {
            text += "3,1,extinct,,4,0,0\n";
            WriteAll(part, text);
        }
        const Finished resumed = RunArena(resume, dir.path());
        QCOMPARE(resumed.Status, 2);
        QVERIFY2(resumed.Err.startsWith("ormic-arena: " + refusal.toUtf8()) || resumed.Err.contains(refusal.toUtf8()),
                 resumed.Err.constData());
        QCOMPARE(resumed.Err.count('\n'), 1);
        QCOMPARE(ReadAll(part), text);
        QVERIFY(!QFile::exists(dir.filePath("r.csv")));
    }

    // A batch resumed without --engine goes on with the engine it was
    // started with: a batch of engine 1 stopped and resumed is the batch of
    // engine 1 never stopped.
    void aResumedBatchKeepsItsEngine()
    {
        const QStringList arguments{"run", "duel.json", "--runs", SmallSizes() ? "60" : "300", "--turns", "100",
                                    "--seed", "8", "--threads", "1", "--out", "r.csv"};
        QTemporaryDir reference;
        QFile::copy(Example("duel.json"), reference.filePath("duel.json"));
        QCOMPARE(RunArena(arguments + QStringList{"--engine", "1"}, reference.path()).Status, 0);

        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        StopLongBatch(arguments + QStringList{"--engine", "1"}, dir.path());
        QCOMPARE(RunArena(arguments + QStringList{"--resume"}, dir.path()).Status, 0);
        for (const char *name : {"r.csv", "r.csv.json"})
            QVERIFY2(ReadAll(dir.filePath(name)) == ReadAll(reference.filePath(name)), name);
        QVERIFY(ReadAll(dir.filePath("r.csv.json")).contains("\"engine\": 1,"));
    }

    // A picture asked for on resume needs populations the stopped batch
    // never kept: refused, saying so, and every kept run is still there.
    void aPictureAddedOnResumeIsRefused()
    {
        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        StopLongBatch(Long("duel.json", "7"), dir.path());
        const QByteArray kept = ReadAll(dir.filePath("r.csv.part"));
        const Finished resumed = RunArena(Long("duel.json", "7") + QStringList{"--plot", "p.svg", "--resume"}, dir.path());
        QCOMPARE(resumed.Status, 2);
        QVERIFY2(resumed.Err.contains("started without a picture (--plot)"), resumed.Err.constData());
        QCOMPARE(ReadAll(dir.filePath("r.csv.part")), kept);
        QVERIFY(!QFile::exists(dir.filePath("p.svg")));
    }

    // The populations a stopped batch left beside its working file go with
    // it: once the working file is removed to start over, the picture of
    // the new batch is that of a batch never stopped.
    void aLeftoverSideFileIsNotUsed()
    {
        const QStringList arguments{"run", "duel.json", "--runs", SmallSizes() ? "50" : "200", "--turns", "100", "--seed", "3",
                                    "--threads", "1", "--out", "r.csv", "--plot", "p.svg"};
        QTemporaryDir reference;
        QFile::copy(Example("duel.json"), reference.filePath("duel.json"));
        QCOMPARE(RunArena(arguments, reference.path()).Status, 0);

        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        StopLongBatch(arguments, dir.path());
        QVERIFY(QFile::exists(dir.filePath("r.csv.part.bands")));
        QVERIFY(QFile::remove(dir.filePath("r.csv.part")));
        QCOMPARE(RunArena(arguments + QStringList{"--resume"}, dir.path()).Status, 0);
        for (const char *name : {"r.csv", "r.csv.json", "p.svg"})
            QVERIFY2(ReadAll(dir.filePath(name)) == ReadAll(reference.filePath(name)), qPrintable(name));
        QCOMPARE(FilesIn(dir.path()), (QStringList{"duel.json", "p.svg", "r.csv", "r.csv.json"}));
    }

    // The outputs' locks decide who writes them: a second batch on the same
    // output, also once its working file was removed by hand, and a merge
    // onto it are refused naming the process that works there, which ends
    // with its own files.
    void twoProcessesOnOneOutput()
    {
        // Long enough that the others start while it plays: engine 1, whose
        // turns cost several times engine 2's.
        const QStringList first{"run", "duel.json", "--runs", SmallSizes() ? "60" : "600", "--turns", "100", "--seed", "42",
                                "--threads", "1", "--out", "r.csv", "--engine", "1"};
        QTemporaryDir reference;
        QFile::copy(Example("duel.json"), reference.filePath("duel.json"));
        QCOMPARE(RunArena(first, reference.path()).Status, 0);

        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        QVERIFY(TwoShards(dir.path()));
        QProcess a;
        StartArena(a, first, dir.path());
        QVERIFY(WaitForRuns(dir.filePath("r.csv.part")));
        const QString busy = QStringLiteral("ormic-arena: r.csv: another process (pid %1) is working on this output; "
                                            "wait for it to finish, or stop it\n")
                                 .arg(a.processId());
        const Finished b = RunArena(Long("duel.json", "99"), dir.path());
        QCOMPARE(b.Status, 2);
        QCOMPARE(QString::fromUtf8(b.Err), busy);
        const Finished merge = RunArena({"merge", "a0.csv", "a1.csv", "--out", "r.csv"}, dir.path());
        QCOMPARE(merge.Status, 2);
        QCOMPARE(QString::fromUtf8(merge.Err), busy);

        QVERIFY(QFile::remove(dir.filePath("r.csv.part")));
        const Finished c = RunArena(Long("duel.json", "99"), dir.path());
        QCOMPARE(c.Status, 2);
        QCOMPARE(QString::fromUtf8(c.Err), busy);
        QVERIFY2(a.state() == QProcess::Running, "the first batch ended before the others began; it is too short to show the race");
        QVERIFY(a.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QVERIFY(ReadAll(dir.filePath("r.csv")) == ReadAll(reference.filePath("r.csv")));
        QVERIFY(ReadAll(dir.filePath("r.csv.json")) == ReadAll(reference.filePath("r.csv.json")));
        QCOMPARE(FilesIn(dir.path()), (QStringList{"a0.csv", "a0.csv.json", "a1.csv", "a1.csv.json", "duel.json", "r.csv",
                                                   "r.csv.json"}));
    }

    // A commit that fails (here the picture meets a full disk; an SVG, as a
    // PNG is drawn on Qt's own threads, which ThreadSanitizer cannot follow) exits 1,
    // keeps every run and says so in the user's own paths, naming the
    // command that finishes the batch; that command plays no run again and
    // writes the very files of a batch never stopped.
    void aFailedCommitKeepsTheRuns()
    {
        const QStringList batch{"run", "duel.json", "--runs", "20", "--turns", "60", "--seed", "5", "--threads", "1",
                                "--out", "r.csv", "--json", "s.json", "--plot", "p.svg"};
        QTemporaryDir reference;
        QFile::copy(Example("duel.json"), reference.filePath("duel.json"));
        QCOMPARE(RunArena(batch, reference.path()).Status, 0);
        QVERIFY(QFileInfo(reference.filePath("p.svg")).size() > 16 * 1024);

        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        // 16 KiB files at most: the runs fit, the picture does not.
        const Finished failed = RunShell("trap '' XFSZ; ulimit -f 16; exec ormic-arena " + batch.join(' '), dir.path());
        QCOMPARE(failed.Status, 1);
        const QString err = QString::fromUtf8(failed.Err);
        QVERIFY2(err.startsWith("ormic-arena: p.svg: cannot write the file: ") && !err.contains(".ormic-")
                     && err.contains("; the runs played are kept in r.csv.part: once that is mended, finish the batch "
                                     "without playing them again with: ormic-arena "),
                 qPrintable(err));
        QCOMPARE(ReadAll(dir.filePath("r.csv.part")).count('\n'), 22);
        const QString finish = err.mid(err.indexOf("with: ") + 6).trimmed();
        QVERIFY2(finish.endsWith(" --resume"), qPrintable(finish));
        const Finished finished = RunShell("exec " + finish, dir.path());
        QCOMPARE(finished.Status, 0);
        QVERIFY2(!finished.Out.contains("per second"), finished.Out.constData());  // no run played here, so no pace
        for (const QString file : {"r.csv", "r.csv.json", "s.json", "p.svg"})
            QVERIFY2(ReadAll(dir.filePath(file)) == ReadAll(reference.filePath(file)), qPrintable(file));
        QCOMPARE(FilesIn(dir.path()), (QStringList{"duel.json", "p.svg", "r.csv", "r.csv.json", "s.json"}));
    }

    // Until the scenario is read a signal ends the program as it would any
    // other: a scenario that never comes (a pipe nobody writes) is not a hang.
    void aSignalEndsTheWaitForTheScenario()
    {
        QTemporaryDir dir;
        QVERIFY(::mkfifo(qPrintable(dir.filePath("pipe.json")), 0600) == 0);
        QProcess process;
        StartArena(process, {"run", "pipe.json", "--runs", "10", "--out", "r.csv"}, dir.path());
        QTest::qWait(300);
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        const bool ended = process.waitForFinished(10000);
        if (!ended)
            process.kill();
        QVERIFY(ended);
        QVERIFY(process.exitStatus() == QProcess::CrashExit || process.exitCode() == 130);
        QCOMPARE(FilesIn(dir.path()), QStringList{"pipe.json"});
    }

    // A batch that cannot start (the scenario asks for more random cells
    // than are empty) leaves no working file in the way of the next one.
    void aFailedStartLeavesNothing()
    {
        QTemporaryDir dir;
        WriteAll(dir.filePath("full.json"), R"({"ormic": 1, "viruses": [{"toxic": 30, "speed": 30, "vitality": 30},
            {"toxic": 30, "speed": 30, "vitality": 30}], "cells": [{"virus": 1, "x": 1, "y": 1, "size": 50},
            {"virus": 2, "random": 1}]})");
        const Finished failed = RunArena({"run", "full.json", "--runs", "5", "--out", "r.csv"}, dir.path());
        QCOMPARE(failed.Status, 2);
        QCOMPARE(FilesIn(dir.path()), QStringList{"full.json"});
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        QCOMPARE(RunArena({"run", "duel.json", "--runs", "5", "--out", "r.csv"}, dir.path()).Status, 0);
    }

    // A merge killed while it wrote left a staging folder: the next merge
    // onto that output removes it.
    void aMergeRemovesWhatAKilledMergeLeft()
    {
        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        QVERIFY(TwoShards(dir.path()));
        QVERIFY(QDir(dir.path()).mkdir(".m.csv.ormic-Ab12Cd"));
        WriteAll(dir.filePath(".m.csv.ormic-Ab12Cd/m.csv"), QByteArray(1000, 'x'));
        QCOMPARE(RunArena({"merge", "a0.csv", "a1.csv", "--out", "m.csv"}, dir.path()).Status, 0);
        QCOMPARE(FilesIn(dir.path()),
                 (QStringList{"a0.csv", "a0.csv.json", "a1.csv", "a1.csv.json", "duel.json", "m.csv", "m.csv.json"}));
    }

    // Names as long as a file name may be: the working and staging files
    // beside them are shortened, not refused.
    void theLongestNamesWork()
    {
        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        const QString out = QString(246, 'r') + ".csv";  // its settings, OUT.json, 255 bytes long
        const QString summary = QString(250, 's') + ".json";
        const Finished f = RunArena({"run", "duel.json", "--runs", "20", "--turns", "50", "--seed", "1", "--out", out,
                                     "--json", summary},
                                    dir.path());
        QCOMPARE(f.Status, 0);
        QCOMPARE(ReadAll(dir.filePath(out)).count('\n'), 21);
        QCOMPARE(FilesIn(dir.path()), (QStringList{"duel.json", out, out + ".json", summary}));
    }
};

QTEST_GUILESS_MAIN(ArenaJobTest)
#include "test_arena_job.moc"
