/*
 * Runs the ormic-arena program as a child process and checks its exit status, its printed text and
 * the files it writes. Ordinary cases go through RunArena with a temporary folder, where relative
 * output names land and are read back for comparison. Cases about terminal display instead fork
 * onto a pseudo-terminal and read both output streams mixed together. Much of the checking
 * compares one run with another, so a fixed seed, or one read back from the output, is what makes
 * the results comparable.
 */
#include <QTemporaryDir>
#include <QTest>

#include "support/arena.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ormic::testing;

namespace {

// Everything the summary says but the time it took.
QByteArray Untimed(QByteArray table)
{
    // The search for " in " starts at the turns line, so the same word earlier in the summary
    // cannot cut it short. "Turns simulated: 15 in ..." becomes "Turns simulated: 15" and a
    // newline; whatever followed is dropped too.
    const qsizetype timing = table.indexOf(" in ", table.indexOf("Turns simulated:"));
    return timing < 0 ? table : table.left(timing) + "\n";
}

// What the program shows on a terminal (forkpty gives it one), and its status.
QByteArray OnTerminal(const QStringList &arguments, int &status)
{
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    // status keeps the caller's value here; the empty result is what makes the caller's text
    // checks fail.
    if (child < 0)
        return {};
    if (child == 0) {
        // words owns the bytes that argv points into, so it has to stay alive and unchanged until
        // execv.
        std::vector<QByteArray> words{QByteArray("ormic-arena")};
        for (const QString &a : arguments)
            words.push_back(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &w : words)
            argv.push_back(w.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(ORMIC_ARENA, argv.data());
        // Reached only if execv failed. _exit leaves the forked copy of the test without running
        // its destructors or exit handlers, and 127 fails the caller's status check.
        _exit(127);
    }
    QByteArray seen;
    char buffer[4096];
    // Read until the end before waiting: a child that fills the terminal's buffer blocks until
    // someone reads. On Linux the end may show as an error rather than 0, once the child's side is
    // closed, so both end the loop.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, n);
    waitpid(child, &status, 0);
    close(master);
    return seen;
}

} // namespace

class ArenaCliTest : public QObject {
    Q_OBJECT

private slots:
    // The batch played on one thread is the reference; two threads, and then three merged shards,
    // must give the same bytes.
    void sameRunsWhateverTheThreadsOrShards()
    {
        QTemporaryDir dir;
        const QStringList batch{"run", Example("three-way.json"), "--runs", "24", "--turns", "150", "--seed", "2024"};
        const Finished one = RunArena(batch + QStringList{"--threads", "1", "--out", "one.csv", "--json", "one.json"},
                                      dir.path());
        QCOMPARE(one.Status, 0);
        QVERIFY(one.Err.isEmpty());  // not a terminal: no progress bar
        const Finished two = RunArena(batch + QStringList{"--threads", "2", "--out", "two.csv", "--json", "two.json"},
                                      dir.path());
        QCOMPARE(two.Status, 0);
        const QByteArray csv = ReadAll(dir.filePath("one.csv"));
        // One header line and 24 runs.
        QCOMPARE(csv.count('\n'), 25);
        QVERIFY(csv.startsWith("run,seed,outcome,winner,turn,count_1,count_2,count_3\n0,"));
        QCOMPARE(ReadAll(dir.filePath("two.csv")), csv);
        QCOMPARE(ReadAll(dir.filePath("two.json")), ReadAll(dir.filePath("one.json")));
        QCOMPARE(Untimed(two.Out), Untimed(one.Out));
        QVERIFY(one.Out.contains("Batch seed: 2024 (engine 2)\n"));

        QStringList shards;
        for (int k = 0; k < 3; ++k) {
            const QString name = QString("runs-%1.csv").arg(k);
            const Finished shard = RunArena(batch + QStringList{"--shard", QString("%1/3").arg(k), "--out", name},
                                            dir.path());
            QCOMPARE(shard.Status, 0);
            // 24 runs over 3 shards leave 8 for each.
            QVERIFY(shard.Out.startsWith(QString("Shard %1/3: 8 of the batch's 24 runs\n").arg(k).toUtf8()));
            shards << name;
        }
        const Finished merged = RunArena(QStringList{"merge"} + shards + QStringList{"--out", "merged.csv", "--json", "merged.json"},
                                         dir.path());
        QCOMPARE(merged.Status, 0);
        QCOMPARE(ReadAll(dir.filePath("merged.csv")), csv);
        // The settings written beside the CSV must match as well, not only the rows.
        QCOMPARE(ReadAll(dir.filePath("merged.csv.json")), ReadAll(dir.filePath("one.csv.json")));
        QCOMPARE(ReadAll(dir.filePath("merged.json")), ReadAll(dir.filePath("one.json")));
        // The merged summary is compared as it is: it must already end at the turn count, with no
        // time after it.
        QCOMPARE(merged.Out, Untimed(one.Out));
    }

    // Shards played by different engines are not one batch, whatever else
    // they share; each engine's batch merges on its own.
    void mergeRefusesShardsOfTwoEngines()
    {
        QTemporaryDir dir;
        const QStringList batch{"run", Example("duel.json"), "--runs", "6", "--turns", "30", "--seed", "5"};
        // Writes e1-0.csv, e2-1.csv and e1-1.csv; the name takes only the shard's first character,
        // as a slash would mean a folder.
        for (const auto &[shard, engine] : {std::pair{"0/2", "1"}, {"1/2", "2"}, {"1/2", "1"}})
            QCOMPARE(RunArena(batch + QStringList{"--shard", shard, "--engine", engine, "--out",
                                                  QString("e%1-%2.csv").arg(engine, QString(shard).left(1))},
                              dir.path())
                         .Status,
                     0);
        // The shard numbers 0 and 1 fit together, so the engine is the only thing left to refuse.
        const Finished mixed = RunArena({"merge", "e1-0.csv", "e2-1.csv"}, dir.path());
        QCOMPARE(mixed.Status, 2);
        QVERIFY2(mixed.Err.contains("e2-1.csv: engine 2, but 1 in e1-0.csv; not shards of one batch"), mixed.Err.constData());
        const Finished same = RunArena({"merge", "e1-0.csv", "e1-1.csv", "--out", "one.csv"}, dir.path());
        QCOMPARE(same.Status, 0);
        QVERIFY(same.Out.contains("Batch seed: 5 (engine 1)\n"));
        QVERIFY(ReadAll(dir.filePath("one.csv.json")).contains("\"engine\": 1,"));
    }

    // Without --seed the program picks one; the printed value must be enough to play the batch
    // again.
    void aClockSeedIsPrintedAndRepeatsTheBatch()
    {
        QTemporaryDir dir;
        const QStringList batch{"run", Example("duel.json"), "--runs", "4", "--turns", "20"};
        const Finished first = RunArena(batch + QStringList{"--out", "first.csv"}, dir.path());
        QCOMPARE(first.Status, 0);
        const qsizetype at = first.Out.indexOf("Batch seed: ");
        QVERIFY(at >= 0);
        // 12 is the length of "Batch seed: ", and the seed runs to the next space. With the label
        // at 0 and "5 (engine 1)" after it, the space is at 13, so 13 - 12 = 1 character is taken.
        const QByteArray seed = first.Out.mid(at + 12, first.Out.indexOf(' ', at + 12) - at - 12);
        const Finished again = RunArena(batch + QStringList{"--seed", QString(seed), "--out", "again.csv"}, dir.path());
        QCOMPARE(again.Status, 0);
        QCOMPARE(ReadAll(dir.filePath("again.csv")), ReadAll(dir.filePath("first.csv")));
    }

    void summaryCountsEveryOutcome()
    {
        QTemporaryDir dir;
        // A limit of 3 turns stops every duel before anyone wins.
        const Finished f = RunArena({"run", Example("duel.json"), "--runs", "5", "--turns", "3", "--seed", "1", "--json", "s.json"},
                                    dir.path());
        QCOMPARE(f.Status, 0);
        QVERIFY2(f.Out.contains("Turn limit reached:   5 of 5 runs (limit 3 turns)\n"), f.Out);
        // 5 runs of 3 turns each make 15.
        QVERIFY2(f.Out.contains("Turns simulated: 15 in "), f.Out);
        const QByteArray json = ReadAll(dir.filePath("s.json"));
        QVERIFY2(json.contains("\"limit\": 5") && json.contains("\"turns_simulated\": 15"), json);
        // Without --out, no CSV or working file may remain.
        QCOMPARE(FilesIn(dir.path()), QStringList{"s.json"});
    }

    // On a terminal the bar goes to stderr; forkpty gives the program one.
    void progressBarOnATerminal()
    {
        int master = -1;
        const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            const QByteArray scenario = Example("duel.json").toLocal8Bit();
            // The arguments are variadic, so the closing null needs the cast to be passed as a
            // pointer.
            execl(ORMIC_ARENA, "ormic-arena", "run", scenario.constData(), "--runs", "6", "--turns", "400", "--seed",
                  "3", static_cast<char *>(nullptr));
            _exit(127);
        }
        QByteArray seen;
        char buffer[4096];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            seen.append(buffer, n);
        int status = 0;
        waitpid(child, &status, 0);
        close(master);
        // WEXITSTATUS means something only after a normal exit, so a death by signal is ruled out
        // first.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY2(seen.contains("[##############################] 6/6 runs"), seen);
        QVERIFY2(seen.contains(" runs/s ") && seen.contains(" left"), seen);
        // The summary goes to standard output, which is this same terminal, so it turns up in the
        // same bytes as the bar.
        QVERIFY2(seen.contains("Batch seed: 3"), seen);
    }

    // Racing shows what it knows: the splits still in the race, the runs
    // played, and the budget only as an upper bound.
    void racingProgressOnATerminal()
    {
        int status = 0;
        const QByteArray seen = OnTerminal({"sweep", Example("duel.json"), "--strain", "1", "--step", "50", "--runs", "20",
                                            "--turns", "30", "--seed", "4", "--race"},
                                           status);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY2(seen.contains(" of 6 splits in the race, "), seen);
        QVERIFY2(seen.contains(" runs played, at most "), seen);
        // The plain batch's bar shows what is left; a race must not promise that.
        QVERIFY2(!seen.contains(" left"), seen);
    }

    // Output that does not arrive is a failure, as for any standard tool.
    void stdoutThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a batch's summary") << QStringList{"run", Example("duel.json"), "--runs", "2", "--turns", "5", "--seed", "1"};
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("a command's help") << QStringList{"merge", "--help"};
        QTest::newRow("version") << QStringList{"--version"};
    }
    void stdoutThatCannotBeWrittenFails()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        // On Linux, writes to /dev/full fail with "No space left on device". Standard error stays
        // on its own pipe, so the message can still be read.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(ORMIC_ARENA), arguments);
        QVERIFY(process.waitForFinished(-1));
        // 1 marks failed output, apart from the 2 that a refused merge gives.
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardError(),
                 QByteArray("ormic-arena: cannot write to standard output: No space left on device\n"));
    }

    void versionIsPrinted()
    {
        QTemporaryDir dir;
        const Finished f = RunArena({"--version"}, dir.path());
        QCOMPARE(f.Status, 0);
        QCOMPARE(f.Out, QByteArray("ormic-arena " ORMIC_VERSION "\n"));
    }

    void helpSucceeds()
    {
        QTemporaryDir dir;
        const Finished f = RunArena({"run", "--help"}, dir.path());
        QCOMPARE(f.Status, 0);
        QVERIFY(f.Out.contains("--shard"));
    }
};

// Runs the private slots without a GUI, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ArenaCliTest)
#include "test_arena_cli.moc"
