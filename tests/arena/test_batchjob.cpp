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

// A commit's folder: the outputs hold an older set, and a stopped job's
// rows wait beside them.
struct OldSetAndRows {
    QTemporaryDir dir;
    fs::path out = dir.filePath("r.csv").toStdString();
    fs::path json = dir.filePath("r.csv.json").toStdString();
    fs::path summary = dir.filePath("s.json").toStdString();

    OldSetAndRows(const QStringList &rows, bool oldSettings)
    {
        WriteFileAtomically(out, "old runs\n");
        if (oldSettings)
            WriteFileAtomically(json, "old settings\n");
        WriteFileAtomically(summary, "old summary\n");
        Stopped(out, Duel, rows);
    }
};

// A disk whose reads fail past the file's first block.
long FailPastTheFirstBlock(int fd, void *data, std::size_t size, std::int64_t offset)
{
    if (offset > 0) {
        errno = EIO;
        return -1;
    }
    return ::pread(fd, data, size, offset);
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
        // A kill while the side file was saved left its staging folder.
        QVERIFY(QDir(dir.path()).mkdir(".r.csv.part.bands.ormic-Ab12Cd"));
        {
            BatchJob job(Pictured, out, {}, true, {});
            QVERIFY(!Entries(dir).contains(".r.csv.part.bands.ormic-Ab12Cd"));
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
    // process holds it, also when the working file was removed by hand; the
    // first finishes with its own rows.
    void theLockDecides()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        auto first = std::make_unique<BatchJob>(Duel, out, std::vector<fs::path>{}, false, std::stop_token{});
        KeepAll(*first);
        first->Append("0,1,a");
        const QString refused = Refusal([&] { BatchJob second(Other, out, {}, false, {}); });
        QVERIFY2(refused.endsWith("/r.csv: another process (pid " + QString::number(::getpid())
                                  + ") is working on this output; wait for it to finish, or stop it"),
                 qPrintable(refused));

        QVERIFY(QFile::remove(QString::fromStdString(BatchJob::PartOf(out).string())));
        QVERIFY(Refusal([&] { BatchJob second(Other, out, {}, false, {}); }).contains("another process"));
        first->Finish({});
        QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n"));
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
    // completes the set (or finds the old one whole) and removes every
    // leftover. A plain start then goes ahead from nothing; a resume (a
    // cluster's requeue landing during the commit) keeps the rows, to finish
    // from them without playing one again.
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
        const OldSetAndRows folder({"0,1,a"}, true);
        const auto &[dir, out, json, summary] = folder;
        static int stopAt;
        stopAt = 2 * renamed;
        const pid_t child = fork();
        if (child == 0) {
            AtomicFiles::BeforeStep = [](std::size_t step) {
                if (static_cast<int>(step) == stopAt)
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
        {
            BatchJob next(Duel, out, {out, json, summary}, resume, {});
            QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n"));
            QVERIFY(SettingsOfTheirFile(out, Duel));
            QCOMPARE(Read(summary), QByteArray("new summary\n"));
            QCOMPARE(next.Resuming(), resume);
            if (resume)
                QCOMPARE(KeepAll(next), std::vector<std::string>{"0,1,a"});
        }
        QStringList left{"r.csv", "r.csv.json", "s.json"};
        if (resume)
            left.insert(2, "r.csv.part");
        QCOMPARE(Entries(dir), left);
    }

    // A commit that fails at any of its steps (a rename, a folder's sync)
    // keeps every row: the next start puts the set in place when every file
    // of it is at hand, and a resume finishes without playing a row again.
    // When a staged file was lost, the old set stays whole and the rows
    // make the new one.
    void aFailedCommitKeepsEveryRow_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("resume");
        for (int step = 0; step < 6; ++step) {
            QTest::addRow("step %d, then a resume", step) << step << false << true;
            QTest::addRow("step %d, then a plain start", step) << step << false << false;
        }
        QTest::addRow("a staged file lost, then a resume") << 0 << true << true;
    }
    void aFailedCommitKeepsEveryRow()
    {
        QFETCH(int, step);
        QFETCH(bool, lost);
        QFETCH(bool, resume);
        const OldSetAndRows folder({"0,1,a", "1,2,b"}, false);
        const auto &[dir, out, json, summary] = folder;
        const QByteArray work = Read(BatchJob::PartOf(out));
        struct Restore {
            ~Restore() { AtomicFiles::BeforeStep = nullptr; }
        } restore;
        static int failAt;
        failAt = step;
        AtomicFiles::BeforeStep = [](std::size_t at) {
            if (static_cast<int>(at) == failAt)
                throw FileError("the disk said no");
        };
        {
            BatchJob job(Duel, out, {out, json, summary}, true, {});
            KeepAll(job);
            QVERIFY_THROWS_EXCEPTION(FileError, job.Finish({BatchJob::TextOutput(summary, "new summary\n")}));
        }
        AtomicFiles::BeforeStep = nullptr;
        QCOMPARE(Read(BatchJob::PartOf(out)), work);
        if (lost) {
            const QStringList staged = QDir(dir.path()).entryList({".s.json.ormic-*"}, QDir::Dirs | QDir::Hidden);
            QCOMPARE(staged.size(), 1);
            QVERIFY(QDir(dir.filePath(staged.front())).removeRecursively());
        }
        {
            BatchJob next(Duel, out, {out, json, summary}, resume, {});
            QCOMPARE(next.Resuming(), resume);
            if (lost) {
                QCOMPARE(Read(out), QByteArray("old runs\n"));
                QCOMPARE(Read(summary), QByteArray("old summary\n"));
            } else {
                QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n1,2,b\n"));
                QCOMPARE(Read(summary), QByteArray("new summary\n"));
            }
            if (resume) {
                QCOMPARE(KeepAll(next), (std::vector<std::string>{"0,1,a", "1,2,b"}));
                next.Finish({BatchJob::TextOutput(summary, "new summary\n")});
            }
        }
        QCOMPARE(Read(out), QByteArray("run,seed,outcome\n0,1,a\n1,2,b\n"));
        QVERIFY(SettingsOfTheirFile(out, Duel));
        QCOMPARE(Read(summary), QByteArray("new summary\n"));
        QCOMPARE(Entries(dir), (QStringList{"r.csv", "r.csv.json", "s.json"}));
    }

    // A read that fails is no end of the working file: nothing is cut, no
    // output is written from part of the rows, and the failure is told.
    void aFailedReadIsAnError()
    {
        struct Restore {
            decltype(WorkFile::SystemRead) saved = WorkFile::SystemRead;
            ~Restore() { WorkFile::SystemRead = saved; }
        } restore;
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        QStringList rows;
        for (int i = 0; i < 3000; ++i)  // past the first block read
            rows << QStringLiteral("%1,%2,outcome of a run long enough").arg(i).arg(i + 1);
        Stopped(out, Duel, rows);
        const QByteArray work = Read(BatchJob::PartOf(out));
        WorkFile::SystemRead = FailPastTheFirstBlock;
        {
            BatchJob job(Duel, out, {}, true, {});
            try {
                KeepAll(job);
                QFAIL("a failed read was taken for the end of the file");
            } catch (const FileError &e) {
                QVERIFY2(QString(e.what()).contains("r.csv.part: cannot read the working file: "
                                                    + QString::fromUtf8(std::strerror(EIO))),
                         e.what());
            }
        }
        QCOMPARE(Read(BatchJob::PartOf(out)), work);

        // Read back whole, then a failure while the output is copied from it.
        WorkFile::SystemRead = restore.saved;
        BatchJob job(Duel, out, {}, true, {});
        QCOMPARE(KeepAll(job).size(), std::size_t{3000});
        job.Sync();
        WorkFile::SystemRead = FailPastTheFirstBlock;
        QVERIFY_THROWS_EXCEPTION(FileError, job.Finish({}));
        QVERIFY(!QFile::exists(QString::fromStdString(out.string())));
        QCOMPARE(Read(BatchJob::PartOf(out)), work);
    }

    // Every writer of a set takes the locks of all its files: a second one
    // on any of them is refused, naming the file and the holder, whatever
    // kind of writer either is; and none writes beside a stopped batch's
    // working file.
    void everyWriterTakesTheLocks()
    {
        QTemporaryDir dir;
        const auto at = [&](const char *name) { return fs::path(dir.filePath(name).toStdString()); };
        const QString holder = " another process (pid " + QString::number(::getpid()) + ") is working on this output";
        {
            BatchJob batch(Duel, at("r.csv"), {at("r.csv"), at("r.csv.json"), at("s.json")}, false, {});
            KeepAll(batch);
            batch.Append("0,1,a");
            const QString merge = Refusal([&] {
                BatchJob job(BatchJob::WriteOnly{}, Duel.Settings, at("r.csv"), {at("r.csv"), at("r.csv.json")});
            });
            QVERIFY2(merge.endsWith("/r.csv:" + holder + "; wait for it to finish, or stop it"), qPrintable(merge));
            const QString json = Refusal([&] { BatchJob job(Other, at("x.csv"), {at("x.csv"), at("s.json")}, false, {}); });
            QVERIFY2(json.contains("/s.json:" + holder), qPrintable(json));
            // The window's save of a batch it played, into the same file.
            QVERIFY(QDir(dir.path()).mkdir("w"));
            BatchJob window(Other, at("w/runs.csv"), {}, false, {});
            KeepAll(window);
            window.Append("0,9,z");
            const QString save = Refusal([&] { window.Export(at("r.csv"), Other.Settings, {}); });
            QVERIFY2(save.contains("/r.csv:" + holder), qPrintable(save));
        }
        {
            BatchJob merge(BatchJob::WriteOnly{}, Duel.Settings, at("m.csv"), {at("m.csv"), at("m.csv.json")});
            QVERIFY(Refusal([&] { BatchJob job(Duel, at("m.csv"), {}, false, {}); }).contains("/m.csv:" + holder));
            merge.Finish({}, std::string("run,seed,outcome\n"));
        }
        QCOMPARE(Read(at("m.csv")), QByteArray("run,seed,outcome\n"));
        // r.csv's batch was left stopped: no other hand writes r.csv now.
        QVERIFY(Refusal([&] {
                    BatchJob job(BatchJob::WriteOnly{}, Duel.Settings, at("r.csv"), {at("r.csv"), at("r.csv.json")});
                }).contains("r.csv.part: the working file of a stopped batch is here"));
        QCOMPARE(QDir(dir.path()).entryList({"*.ormic-lock"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Settings name the hash of their file and of their own keys: a key
    // edited by hand is found as surely as an edited row.
    void editedSettingsAreFound()
    {
        QTemporaryDir dir;
        const fs::path out = dir.filePath("r.csv").toStdString();
        Stopped(out, Duel, {"0,1,a"});
        {
            BatchJob job(Duel, out, {}, true, {});
            KeepAll(job);
            job.Finish({});
        }
        QVERIFY(SettingsOfTheirFile(out, Duel));
        const QByteArray settings = Read(SettingsPathOf(out));
        QVERIFY(settings.contains("\"seed\": 42"));
        Write(SettingsPathOf(out), QByteArray(settings).replace("\"seed\": 42", "\"seed\": 43"));
        QVERIFY(Refusal([&] { CheckFileHash(ReadWholeFile(SettingsPathOf(out)), SettingsPathOf(out), out); })
                    .contains("or those settings were changed"));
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
