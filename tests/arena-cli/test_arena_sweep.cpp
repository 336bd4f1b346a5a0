/*
 * Runs the arena program on small sweeps and batches and checks its exit status, report, messages
 * and output files. Most tests add options to one shared sweep command with a fixed seed, so
 * results from different thread counts, shards and merges can be compared byte for byte. Each test
 * works in its own temporary folder and can therefore check the whole list of files left there.
 * Refused commands come from a table of command lines and message fragments, and must exit with 2.
 */
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "support/arena.h"

using namespace ormic::testing;

namespace {

// A sweep small enough for a test: 15 splits of three runs, cut short.
const QStringList Sweep{"sweep", Example("three-way.json"), "--strain", "3", "--step", "25", "--runs", "3",
                        "--turns", "40", "--seed", "9"};

// The report but the time it took.
QByteArray Untimed(QByteArray report)
{
    // The timing differs between runs even with the same seed, so the report is cut where it
    // starts; a report without that line comes back whole.
    const qsizetype timing = report.indexOf("Turns simulated:");
    return timing < 0 ? report : report.left(timing);
}

} // namespace

class ArenaSweepTest : public QObject {
    Q_OBJECT

private slots:
    void sweepWritesItsFileAndPicture()
    {
        QTemporaryDir dir;
        const Finished done = RunArena(Sweep + QStringList{"--threads", "2", "--out", "sweep.csv", "--plot", "sweep.png"},
                                       dir.path());
        QCOMPARE(done.Status, 0);
        QVERIFY2(done.Err.isEmpty(), done.Err.constData());
        const QByteArray csv = ReadAll(dir.filePath("sweep.csv"));
        QVERIFY(csv.startsWith("toxic,speed,vitality,runs,wins,win_rate,ci_low,ci_high,median_turn\n0,0,100,3,"));
        // One line end for the header and one per split: steps of 25 cut 100 into 4 parts, which
        // three properties can share in 15 ways, so 16.
        QCOMPARE(csv.count('\n'), 16);
        QVERIFY(ReadAll(dir.filePath("sweep.csv.json")).contains("\"strain\": 3"));
        const QImage picture(dir.filePath("sweep.png"));
        QCOMPARE(picture.size(), QSize(1100, 900));
        QVERIFY(done.Out.startsWith("Sweep of strain 3 (Blue) on three-way.json: 15 splits of step 25, up to 3 runs each\n"));
        // 15 splits of 3 runs make 45. The match stops at the last label because the figures after
        // it depend on the machine.
        QVERIFY(done.Out.contains("Runs played: 45\nBatch seed: 9 (engine 2)\nTurns simulated: "));
        // The exact list also catches a working file left behind.
        QCOMPARE(FilesIn(dir.path()), (QStringList{"sweep.csv", "sweep.csv.json", "sweep.png"}));
    }

    void shardsMergeIntoTheSameFileAndPicture()
    {
        QTemporaryDir dir;
        // Both pictures are called sweep.svg, in two folders, because an SVG carries its file's
        // name as its title and different names would make the bytes differ.
        QVERIFY(QDir(dir.path()).mkpath("whole") && QDir(dir.path()).mkpath("merged"));
        const Finished whole = RunArena(Sweep + QStringList{"--threads", "1", "--out", "whole/sweep.csv", "--plot",
                                                            "whole/sweep.svg"},
                                        dir.path());
        QCOMPARE(whole.Status, 0);
        QStringList shards;
        for (int k = 0; k < 4; ++k) {
            const QString name = QString("sweep-%1.csv").arg(k);
            const Finished shard = RunArena(Sweep + QStringList{"--shard", QString("%1/4").arg(k), "--out", name}, dir.path());
            QCOMPARE(shard.Status, 0);
            // 15 splits over 4 shards give 4, 4, 4 and 3, so only the last shard, k = 3, is one
            // short.
            QVERIFY(shard.Out.startsWith(QString("Shard %1/4: %2 of the sweep's 15 splits\n").arg(k).arg(k < 3 ? 4 : 3).toUtf8()));
            shards << name;
        }
        // Merging in the order 3, 2, 1, 0 checks that the result does not depend on the order in
        // which the shards are named.
        std::reverse(shards.begin(), shards.end());
        const Finished merged = RunArena(QStringList{"merge"} + shards + QStringList{"--out", "merged/sweep.csv", "--plot",
                                                                                      "merged/sweep.svg"},
                                         dir.path());
        QCOMPARE(merged.Status, 0);
        QVERIFY2(merged.Err.isEmpty(), merged.Err.constData());
        QCOMPARE(ReadAll(dir.filePath("merged/sweep.csv")), ReadAll(dir.filePath("whole/sweep.csv")));
        // The settings must match too, so neither the thread count nor the sharding may leave a
        // trace in them.
        QCOMPARE(ReadAll(dir.filePath("merged/sweep.csv.json")), ReadAll(dir.filePath("whole/sweep.csv.json")));
        const QByteArray svg = ReadAll(dir.filePath("whole/sweep.svg"));
        QCOMPARE(ReadAll(dir.filePath("merged/sweep.svg")), svg);
        QVERIFY(QSvgRenderer(svg).isValid());
        QCOMPARE(Untimed(merged.Out), Untimed(whole.Out));
    }

    void racingSaysWhatItSaved()
    {
        QTemporaryDir dir;
        // With 3 runs a split the race drops nothing: 15 times 3 is 45 of 45, hence 1.0 times
        // fewer. The test is of the wording and of the flag in the settings file, not of a real
        // saving.
        const Finished raced = RunArena(Sweep + QStringList{"--race", "--out", "raced.csv"}, dir.path());
        QCOMPARE(raced.Status, 0);
        QVERIFY(raced.Out.contains("Runs played: 45 of the 45 a full sweep plays (1.0 times fewer), racing\n"));
        QVERIFY(ReadAll(dir.filePath("raced.csv.json")).contains("\"race\": true"));
    }

    void runDrawsItsBatch()
    {
        QTemporaryDir dir;
        const QStringList batch{"run", Example("three-way.json"), "--runs", "6", "--turns", "80", "--seed", "3"};
        QCOMPARE(RunArena(batch + QStringList{"--threads", "1", "--plot", "one.png"}, dir.path()).Status, 0);
        QCOMPARE(RunArena(batch + QStringList{"--threads", "2", "--plot", "two.png"}, dir.path()).Status, 0);
        // The upper-case ending checks that the picture format is told from the name without
        // regard to case.
        QCOMPARE(RunArena(batch + QStringList{"--plot", "runs.SVG"}, dir.path()).Status, 0);
        QCOMPARE(QImage(dir.filePath("one.png")).size(), QSize(1100, 800));
        // The same seed on one thread and on two must draw the same bytes, however the runs were
        // shared out.
        QCOMPARE(ReadAll(dir.filePath("two.png")), ReadAll(dir.filePath("one.png")));
        QVERIFY(QSvgRenderer(dir.filePath("runs.SVG")).isValid());
    }

    void refusedBeforeAnyWork_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QStringList scenario{Example("three-way.json")};
        // 100 divided by 3 leaves 1, so the splits could not add up to 100.
        QTest::newRow("step 3") << QStringList{"sweep", scenario[0], "--strain", "1", "--step", "3"}
                                << "--step 3: the step must divide 100";
        QTest::newRow("no such strain") << QStringList{"sweep", scenario[0], "--strain", "4"} << "has no strain 4, only 1 ... 3";
        QTest::newRow("no strain") << QStringList{"sweep", scenario[0]} << "--strain is required";
        QTest::newRow("racing shards") << QStringList{"sweep", scenario[0], "--strain", "1", "--race", "--shard", "0/2",
                                                      "--out", "s.csv"}
                                       << "--race cannot be split over shards";
        QTest::newRow("shard without a file") << QStringList{"sweep", scenario[0], "--strain", "1", "--shard", "1/2"}
                                              << "--shard needs --out";
        QTest::newRow("sweep picture format") << QStringList{"sweep", scenario[0], "--strain", "1", "--plot", "s.gif"}
                                              << "s.gif: unknown picture format, the name must end in .svg or .png";
        QTest::newRow("run picture format") << QStringList{"run", scenario[0], "--plot", "runs"}
                                            << "runs: unknown picture format";
        QTest::newRow("picture in no folder") << QStringList{"sweep", scenario[0], "--strain", "1", "--plot", "no/s.png"}
                                              << "no/s.png: cannot write the file: no folder no";
        // The name ends in .png, so it passes as a picture and the clash with --out is what gets
        // refused.
        QTest::newRow("picture over the sweep file") << QStringList{"sweep", scenario[0], "--strain", "1", "--out", "s.png",
                                                                    "--plot", "s.png"}
                                                     << "s.png: named for two outputs at once";
    }

    // A refusal is exit 2, a single line of error, no report and no file. The folder starts empty,
    // so anything found in it afterwards was written by the arena.
    void refusedBeforeAnyWork()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const Finished refused = RunArena(arguments, dir.path());
        QCOMPARE(refused.Status, 2);
        QVERIFY2(refused.Err.contains(message.toUtf8()), refused.Err.constData());
        QCOMPARE(refused.Err.count('\n'), 1);
        QVERIFY(refused.Out.isEmpty());
        QVERIFY(FilesIn(dir.path()).isEmpty());
    }

    void mergeRefusesWhatItCannotDraw()
    {
        QTemporaryDir dir;
        QCOMPARE(RunArena({"run", Example("duel.json"), "--runs", "2", "--turns", "5", "--seed", "1", "--out", "runs.csv"},
                          dir.path())
                     .Status,
                 0);
        QCOMPARE(RunArena(Sweep + QStringList{"--out", "sweep.csv"}, dir.path()).Status, 0);
        const Finished batch = RunArena({"merge", "runs.csv", "--plot", "runs.png"}, dir.path());
        QCOMPARE(batch.Status, 2);
        QVERIFY(batch.Err.contains("--plot: runs files do not hold the populations turn by turn"));
        const Finished sweep = RunArena({"merge", "sweep.csv", "--json", "sweep.json"}, dir.path());
        QCOMPARE(sweep.Status, 2);
        QVERIFY(sweep.Err.contains("--json: a sweep has no summary file"));
        // The sweep is named first and sets what the merge expects; the runs file is then refused
        // through its settings file.
        const Finished mixed = RunArena({"merge", "sweep.csv", "runs.csv", "--out", "all.csv"}, dir.path());
        QCOMPARE(mixed.Status, 2);
        QVERIFY2(mixed.Err.contains("runs.csv.json: not a sweep settings file"), mixed.Err.constData());
        // Only the files of the two successful commands may remain: the refused merges leave no
        // picture, summary or merged file.
        QCOMPARE(FilesIn(dir.path()), (QStringList{"runs.csv", "runs.csv.json", "sweep.csv", "sweep.csv.json"}));
    }
};

QTEST_MAIN(ArenaSweepTest)
#include "test_arena_sweep.moc"
