/*
 * Cuts a shell block out of README.md, runs it in a temporary directory, then plays the same
 * scenario, run count and seed through a single RunArena call. The output files of both ways must
 * match byte for byte. The arguments of the single call are read from the block, so the README's
 * numbers can change without an edit here.
 */
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/arena.h"

using namespace ormic::testing;

// The README's GNU parallel example, run word for word: four shards at once,
// then their merge, which must be the batch played in one piece.
class ReadmeParallelTest : public QObject {
    Q_OBJECT

private slots:
    void theReadmeCommandGivesTheWholeBatch()
    {
        const QString readme = QString::fromUtf8(ReadAll(QStringLiteral(ORMIC_SOURCE_DIR "/README.md")));
        const QString arena = readme.mid(readme.indexOf("\n## Arena\n"));
        // The block must open with the parallel command right after its fence; [^`]* then takes
        // every line up to the closing fence.
        const QRegularExpressionMatch block =
            QRegularExpression("```sh\n(parallel ormic-arena [^`]*)```").match(arena);
        QVERIFY2(block.hasMatch(), "no GNU parallel example in the README's Arena section");
        const QString commands = block.captured(1);
        const QString runs = QRegularExpression("--runs (\\d+)").match(commands).captured(1);
        const QString seed = QRegularExpression("--seed (\\d+)").match(commands).captured(1);
        const QString scenario = QRegularExpression("run (\\S+\\.json)").match(commands).captured(1);
        // A pattern that did not match captures an empty string, so this stops the test before it
        // runs arena with blank arguments.
        QVERIFY(!runs.isEmpty() && !seed.isEmpty() && !scenario.isEmpty());

        QTemporaryDir dir;
        // The README names its scenario by a relative path, which this link makes resolve inside
        // the temporary directory.
        QVERIFY(QFile::link(QStringLiteral(ORMIC_SOURCE_DIR "/examples"), dir.filePath("examples")));
        const Finished shell = RunShell(commands, dir.path());
        QVERIFY2(shell.Status == 0, shell.Err);

        const Finished whole = RunArena({"run", scenario, "--runs", runs, "--seed", seed, "--out",
                                         "whole.csv", "--json", "whole.json"},
                                        dir.path());
        QCOMPARE(whole.Status, 0);
        // The shard files show that the batch really was split before the merge.
        for (int k = 0; k < 4; ++k)
            QVERIFY(QFile::exists(dir.filePath(QString("runs-%1.csv").arg(k))));
        QCOMPARE(ReadAll(dir.filePath("runs.csv")), ReadAll(dir.filePath("whole.csv")));
        QCOMPARE(ReadAll(dir.filePath("summary.json")), ReadAll(dir.filePath("whole.json")));
        // One line per run plus the header; two equally short files would pass the comparisons
        // above.
        QCOMPARE(ReadAll(dir.filePath("runs.csv")).count('\n'), runs.toInt() + 1);
    }
};

QTEST_GUILESS_MAIN(ReadmeParallelTest)
#include "test_readme_parallel.moc"
