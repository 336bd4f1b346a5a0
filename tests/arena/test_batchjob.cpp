#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "arena/batchjob.h"
#include "arena/error.h"
#include "arena/settingsfile.h"
#include "files/files.h"
#include "shared/filesizelimit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ormic::BatchIdentity)

using namespace ormic;
namespace fs = std::filesystem;

namespace {

const BatchIdentity Duel{R"({"ormic_arena": 1, "seed": 42, "runs": 4})", "run,seed,outcome", false};
const BatchIdentity Other{R"({"ormic_arena": 1, "seed": 99, "runs": 4})", "run,seed,outcome", false};
const BatchIdentity Pictured{Duel.Settings, Duel.Header, true};

QByteArray Read(const fs::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const fs::path &path, const QByteArray &text)
{
    QFile file(QString::fromStdString(path.string()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QStringList Entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

std::vector<std::string> KeepAll(BatchJob &job, std::optional<std::string_view> side = std::nullopt)
{
    std::vector<std::string> rows;
    job.ReadRows(
        [&](std::string_view row) {
            rows.emplace_back(row);
            return true;
        },
        side);
    return rows;
}

// A stopped job of `identity` with `rows` kept, in `out`'s working file.
// The settings beside `out` are the batch's, and name out's very bytes.
bool SettingsOfTheirFile(const fs::path &out, const BatchIdentity &identity)
{
    const fs::path path = SettingsPathOf(out);
    const std::string text = ReadWholeFile(path);
    try {
        CheckFileHash(text, path, out);
    } catch (const ArenaError &e) {
        qWarning("%s", e.what());
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(text);
    json.erase("csv_hash");
    return json == nlohmann::json::parse(identity.Settings);
}

void Stopped(const fs::path &out, const BatchIdentity &identity, const QStringList &rows)
{
    BatchJob job(identity, out, {}, true, {});
    KeepAll(job);
    for (const QString &row : rows)
        job.Append(row.toStdString());
    job.Sync();
}

QString Refusal(const std::function<void()> &act)
{
    try {
        act();
    } catch (const ArenaError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

class BatchJobTest : public QObject {
    Q_OBJECT

private slots:
    // The rows of a stopped job come back in order, and the finished
    // output is the header and the rows, without their checks.
    void aStoppedJobGoesOnAndFinishes()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        Stopped(out, Duel, {"0,1,a", "1,2,b"});
        {
            BatchJob job(Duel, out, {}, true, {});
            QVERIFY(job.Resuming());
            QCOMPARE(KeepAll(job), (std::vector<std::string>{"0,1,a", "1,2,b"}));
            job.Append("2,3,c");
            job.Finish({});
        }
        QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n1,2,b\n2,3,c\n"));
        QCOMPARE(Entries(dir), (QStringList{"r.csv", "r.csv.json"}));
        QVERIFY(SettingsOfTheirFile(out, Duel));
    }

    // Nothing of another batch, or edited by hand, is taken in: each is
    // refused naming the file and the line, and the file is left as it was.
    void foreignOrEditedWorkIsRefused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a flipped field") << QByteArray("1,2,b\t") << QByteArray("1,2,c\t")
                                         << "r.csv.part: line 4: not a row this batch wrote";
        QTest::newRow("rows swapped") << QByteArray() << QByteArray() << "r.csv.part: line 3: not a row this batch wrote";
        QTest::newRow("the settings edited") << QByteArray("\"seed\":42") << QByteArray("\"seed\":43")
                                             << "r.csv.part: line 1: not the working file of a batch";
    }
    void foreignOrEditedWorkIsRefused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        const fs::path part = BatchJob::PartOf(out);
        Stopped(out, Duel, {"0,1,a", "1,2,b"});
        QByteArray text = Read(part);
        if (from.isEmpty()) {
            QList<QByteArray> lines = text.split('\n');
            std::swap(lines[2], lines[3]);
            text = lines.join('\n');
        } else {
            QVERIFY(text.contains(from));
            text.replace(from, to);
        }
        Write(part, text);
        const QString error = Refusal([&] {
            BatchJob job(Duel, out, {}, true, {});
            KeepAll(job);
        });
        QVERIFY2(error.contains("/" + refusal), qPrintable(error));
        QCOMPARE(Read(part), text);
    }

    // Another batch's working file: refused, naming what differs; a
    // picture asked on resume when the batch kept no populations, too.
    void anotherBatchIsNamed_data()
    {
        QTest::addColumn<BatchIdentity>("stopped");
        QTest::addColumn<BatchIdentity>("asked");
        QTest::addColumn<QString>("differs");
        QTest::newRow("another seed") << Duel << Other << "seed 42 (asked: 99)";
        QTest::newRow("a picture added") << Duel << Pictured << "started without a picture (--plot)";
        QTest::newRow("a picture left out") << Pictured << Duel << "started with a picture (--plot)";
    }
    void anotherBatchIsNamed()
    {
        QFETCH(BatchIdentity, stopped);
        QFETCH(BatchIdentity, asked);
        QFETCH(QString, differs);
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        Stopped(out, stopped, {"0,1,a"});
        const QByteArray before = Read(BatchJob::PartOf(out));
        const QString error = Refusal([&] { BatchJob job(asked, out, {}, true, {}); });
        QVERIFY2(error.contains("the stopped batch is another one: ") && error.contains(differs), qPrintable(error));
        QCOMPARE(Read(BatchJob::PartOf(out)), before);
        // Without --resume its rows are never thrown away either.
        QVERIFY(Refusal([&] { BatchJob job(stopped, out, {}, false, {}); }).contains("continue it with --resume"));
    }

    // A kill tears the last line, a power cut may leave zeros: both are cut
    // and played again, never refused.
    void aTornTailIsCut_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("torn") << QByteArray("2,3,c\t01ab");
        QTest::newRow("zeros") << QByteArray(40, '\0') + "\n";
    }
    void aTornTailIsCut()
    {
        QFETCH(QByteArray, tail);
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        Stopped(out, Duel, {"0,1,a", "1,2,b"});
        const QByteArray whole = Read(BatchJob::PartOf(out));
        Write(BatchJob::PartOf(out), whole + tail);
        BatchJob job(Duel, out, {}, true, {});
        QCOMPARE(KeepAll(job).size(), std::size_t{2});
        job.Sync();
        QCOMPARE(Read(BatchJob::PartOf(out)), whole);
    }

    // A side file belongs to its batch and to the rows it was saved with:
    // the rows after it are cut and played again; one of another batch,
    // edited, or left by a batch started over is never used.
    void sideFilesBelongToTheirRows()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        const fs::path side = dir.filePath("r.csv.part.bands").toStdString();
        {
            BatchJob job(Pictured, out, {}, false, {});
            KeepAll(job, ".bands");
            job.Append("0,1,a");
            job.SaveSide(".bands", "populations of one run\n");
            job.Append("1,2,b");
            job.Sync();
        }
        {
            BatchJob job(Pictured, out, {}, true, {});
            std::vector<std::string> rows;
            const BatchJob::Resumed resumed = job.ReadRows(
                [&](std::string_view row) {
                    rows.emplace_back(row);
                    return true;
                },
                ".bands");
            QCOMPARE(rows, std::vector<std::string>{"0,1,a"});
            QCOMPARE(resumed.Side, std::optional<std::string>("populations of one run\n"));
            QCOMPARE(resumed.Cut, std::int64_t{1});
        }
        const QByteArray saved = Read(side);
        Write(side, QByteArray(saved).replace("one run", "two runs"));
        QVERIFY(Refusal([&] {
                    BatchJob job(Pictured, out, {}, true, {});
                    KeepAll(job, ".bands");
                }).contains("r.csv.part.bands: line 1: damaged, or edited by hand"));

        // The working file removed by hand, as the refusals advise: the side
        // file left beside it is not the new batch's.
        Write(side, saved);
        QVERIFY(QFile::remove(QString::fromStdString(BatchJob::PartOf(out).string())));
        {
            BatchJob job(Pictured, out, {}, true, {});
            QVERIFY(!job.Resuming());
            QVERIFY(!QFile::exists(QString::fromStdString(side.string())));
        }
        // And one of another batch, put beside a stopped job.
        {
            BatchJob job(BatchIdentity{Other.Settings, Other.Header, true}, dir.filePath("x.csv").toStdString(), {},
                         false, {});
            KeepAll(job, ".bands");
            job.Append("0,1,a");
            job.SaveSide(".bands", "another batch's\n");
            job.Sync();
        }
        Stopped(out, Pictured, {"0,1,a"});
        QVERIFY(QFile::copy(dir.filePath("x.csv.part.bands"), QString::fromStdString(side.string())));
        QVERIFY(Refusal([&] {
                    BatchJob job(Pictured, out, {}, true, {});
                    KeepAll(job, ".bands");
                }).contains("r.csv.part.bands: line 1: it belongs to another batch"));
    }

    // The lock says who works on an output: a second job is told which
    // process holds it; and a job whose working file was removed and
    // taken by another finishes with its own rows, leaving the other's file.
    void theLockDecides()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        auto first = std::make_unique<BatchJob>(Duel, out, std::vector<fs::path>{}, false, std::stop_token{});
        KeepAll(*first);
        first->Append("0,1,a");
        const QString refused = Refusal([&] { BatchJob second(Other, out, {}, false, {}); });
        QVERIFY2(refused.endsWith("/r.csv.part: another process (pid " + QString::number(::getpid())
                                  + ") is working on this output; wait for it to finish, or stop it"),
                 qPrintable(refused));

        QVERIFY(QFile::remove(QString::fromStdString(BatchJob::PartOf(out).string())));
        {
            BatchJob second(Other, out, {}, false, {});
            KeepAll(second);
            second.Append("0,9,z");
            second.Sync();
            first->Finish({});
            QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n"));
            QVERIFY(Read(BatchJob::PartOf(out)).contains("0,9,z\t"));
        }
    }

    // Rows reach the file by time, whatever the pace of the rows.
    void rowsReachTheFileWithoutMoreRows()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        BatchJob job(Duel, out, {}, false, {});
        KeepAll(job);
        job.Append("0,1,a");
        QElapsedTimer waited;
        waited.start();
        while (!Read(BatchJob::PartOf(out)).contains("0,1,a\t") && waited.elapsed() < 5000)
            QTest::qWait(10);
        QVERIFY(Read(BatchJob::PartOf(out)).contains("0,1,a\t"));
    }

    // A write that fails stops the job at once and is its news: Sync and
    // the next row throw it. The file size limit makes the disk "full".
    void aFailedWriteStopsTheJob()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        BatchJob job(Duel, out, {}, false, {});
        KeepAll(job);
        {
            const testing::FileSizeLimit full(4096);
            QElapsedTimer waited;
            waited.start();
            try {
                while (!job.Token().stop_requested() && waited.elapsed() < 5000) {
                    job.Append(std::string(100, 'x'));
                    QTest::qWait(1);
                }
            } catch (const FileError &) {
                // The failure came back before the stop it asks for: either way the news.
            }
        }
        QTRY_VERIFY(job.Token().stop_requested());
        QVERIFY_THROWS_EXCEPTION(FileError, job.Sync());
        QVERIFY_THROWS_EXCEPTION(FileError, job.Append("more"));
    }

    // The disk's odd answers: a write that takes part of the text goes on
    // with the rest; one that takes nothing is a failure of its own, told
    // as such, never by an errno some earlier call left behind.
    void partialAndEmptyWrites()
    {
        struct Restore {
            decltype(WorkFile::SystemWrite) saved = WorkFile::SystemWrite;
            ~Restore() { WorkFile::SystemWrite = saved; }
        } restore;
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        // Set while no job's timer runs: the timer thread reads it.
        WorkFile::SystemWrite = [](int fd, const void *data, std::size_t size) -> long {
            return ::write(fd, data, std::min<std::size_t>(size, 1));
        };
        {
            BatchJob job(Duel, out, {}, false, {});
            KeepAll(job);
            job.Append("0,1,a");
            job.Append("1,2,b");
            job.Finish({});
        }
        QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n1,2,b\n"));

        WorkFile::SystemWrite = [](int, const void *, std::size_t) -> long {
            errno = ENOENT;
            return 0;
        };
        try {
            BatchJob job(Duel, dir.filePath("s.csv").toStdString(), {}, false, {});
            QFAIL("a disk that takes nothing was taken for one that wrote");
        } catch (const FileError &e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.contains(QString::fromUtf8(std::strerror(EIO))), qPrintable(what));
            QVERIFY2(!what.contains(QString::fromUtf8(std::strerror(ENOENT))), qPrintable(what));
        }
    }

    // A job that kept no row leaves nothing behind: a failed start never
    // blocks the next one.
    void aJobWithoutRowsLeavesNothing()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        {
            BatchJob job(Duel, out, {}, false, {});
            KeepAll(job);
        }
        QCOMPARE(Entries(dir), QStringList());
        Write(BatchJob::PartOf(out), "");  // an empty one, as a kill at the start leaves
        BatchJob job(Duel, out, {}, false, {});
        QVERIFY(!job.Resuming());
    }

    // A kill at any instant of the commit: the next job on that output
    // completes the set (or finds the old one whole), removes every
    // leftover, and goes ahead from nothing, a plain start as well as a
    // resume (a cluster's requeue landing during the commit).
    void aKillDuringTheCommitLeavesOneWholeSet_data()
    {
        QTest::addColumn<int>("renamed");
        QTest::addColumn<bool>("resume");
        for (int k = 0; k <= 2; ++k) {
            QTest::addRow("after %d renames, then a plain start", k) << k << false;
            QTest::addRow("after %d renames, then a resume", k) << k << true;
        }
    }
    void aKillDuringTheCommitLeavesOneWholeSet()
    {
        QFETCH(int, renamed);
        QFETCH(bool, resume);
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        const fs::path json = dir.filePath("r.csv.json").toStdString();
        const fs::path summary = dir.filePath("s.json").toStdString();
        WriteFileAtomically(out, "old runs\n");
        WriteFileAtomically(json, "old settings\n");
        WriteFileAtomically(summary, "old summary\n");
        Stopped(out, Duel, {"0,1,a"});
        static int stopAt;
        stopAt = renamed;
        const pid_t child = fork();
        if (child == 0) {
            AtomicFiles::BeforeRename = [](std::size_t done) {
                if (static_cast<int>(done) == stopAt)
                    _exit(0);
            };
            // The rows need not be read back to be finished, and the child
            // of a threaded process starts no thread of its own.
            BatchJob job(Duel, out, {}, true, {});
            job.Finish({BatchJob::TextOutput(summary, "new summary\n")});
            _exit(1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(Entries(dir).contains(".r.csv.ormic-commit"));

        BatchJob next(Duel, out, {out, json, summary}, resume, {});
        QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n"));
        QVERIFY(SettingsOfTheirFile(out, Duel));
        QCOMPARE(Read(summary), QByteArray("new summary\n"));
        QVERIFY(!next.Resuming());
        QCOMPARE(Entries(dir), (QStringList{"r.csv", "r.csv.json", "r.csv.part", "s.json"}));
    }

    // A name as long as a file name may be: its staging files are
    // shortened, not refused.
    void theLongestNameWorks()
    {
        QTemporaryDir dir;
        // The longest whose settings' name, OUT.json, still fits.
        const fs::path out = dir.filePath(QString(246, 'r') + ".csv").toStdString();
        {
            BatchJob job(Duel, out, {out}, false, {});
            KeepAll(job);
            job.Append("0,1,a");
            job.Sync();
        }
        BatchJob job(Duel, out, {out}, true, {});
        QCOMPARE(KeepAll(job).size(), std::size_t{1});
        job.Finish({});
        QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n"));
    }
};

QTEST_GUILESS_MAIN(BatchJobTest)
#include "test_batchjob.moc"
