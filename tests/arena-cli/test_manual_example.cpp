#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/arena.h"

#include <algorithm>

using namespace ormic::testing;

namespace {

// The EXAMPLES section of a manual page as a reader sees it: roff's escaped
// minus and backslash written plainly.
QString ManualExamples(const QString &page)
{
    QString text = QString::fromUtf8(ReadAll(page));
    text = text.mid(text.indexOf("\n.SH EXAMPLES\n"));
    const qsizetype next = text.indexOf("\n.SH ", 1);
    if (next > 0)
        text.truncate(next);
    return text.replace("\\-", "-").replace("\\e", "\\");
}

} // namespace

// The manual's example of watching one run of a batch in the window, run
// word for word: the seed it opens the window with must be the seed of a
// run of the batch it names, and the line it quotes that run's line.
class ManualExampleTest : public QObject {
    Q_OBJECT

private slots:
    void theWatchedSeedComesFromTheBatch()
    {
        const QString examples = ManualExamples(QStringLiteral(ORMIC_SOURCE_DIR "/data/ormic-arena.1"));
        const QRegularExpressionMatch block =
            QRegularExpression("\\.nf\\n(ormic-arena run [^\\n]*)\\n(?:sed -n (\\d+)p runs\\.csv +# run \\d+: (\\S+)\\n)?"
                               "ormic (\\S+\\.json) --seed (\\d+)\\n")
                .match(examples);
        QVERIFY2(block.hasMatch(), qPrintable("no batch and watched run among the manual's examples:\n" + examples));
        const QString batch = block.captured(1);
        const QString seed = block.captured(5);
        QVERIFY2(batch.contains(" --out runs.csv"), qPrintable(batch));

        QTemporaryDir dir;
        QVERIFY(QFile::link(QStringLiteral(ORMIC_SOURCE_DIR "/examples/") + block.captured(4),
                            dir.filePath(block.captured(4))));
        const Finished shell = RunShell(batch, dir.path());
        QVERIFY2(shell.Status == 0, shell.Err);

        const QStringList rows = QString::fromUtf8(ReadAll(dir.filePath("runs.csv"))).split('\n', Qt::SkipEmptyParts);
        QVERIFY(rows.size() > 1);
        const QStringList header = rows.first().split(',');
        QCOMPARE(header.value(1), QStringLiteral("seed"));
        const auto watched = std::find_if(rows.begin() + 1, rows.end(),
                                          [&](const QString &row) { return row.split(',').value(1) == seed; });
        QVERIFY2(watched != rows.end(), qPrintable("no run of the batch has the seed " + seed));
        if (!block.captured(2).isEmpty()) {
            QCOMPARE(rows.value(block.captured(2).toInt() - 1), block.captured(3));
            QCOMPARE(*watched, block.captured(3));
        }
    }
};

QTEST_GUILESS_MAIN(ManualExampleTest)
#include "test_manual_example.moc"
