#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "files/files.h"
#include "files/lockedfile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <stdexcept>

#include <unistd.h>

using namespace ormic;
namespace fs = std::filesystem;

namespace {

QStringList EntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Read(const fs::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void committedFilesAreAllInPlace()
    {
        QTemporaryDir dir;
        const fs::path a = dir.filePath("a.csv").toStdString();
        const fs::path b = dir.filePath("b.svg").toStdString();
        WriteFileAtomically(a, "old");
        {
            AtomicFiles files;
            files.Stage(a, "new a");
            files.Stage(b, [](const fs::path &staged) {
                // A writer that names its content after the file sees the target's name.
                QCOMPARE(QString::fromStdString(staged.filename().string()), QStringLiteral("b.svg"));
                WriteFileAtomically(staged, "new b");
            });
            QCOMPARE(Read(a), QByteArray("old"));  // nothing shows before the commit
            files.Commit();
        }
        QCOMPARE(Read(a), QByteArray("new a"));
        QCOMPARE(Read(b), QByteArray("new b"));
        QCOMPARE(EntriesOf(dir.path()), (QStringList{"a.csv", "b.svg"}));
    }

    // A failure before the commit leaves the old files and no staged one.
    void aFailureLeavesNothing()
    {
        QTemporaryDir dir;
        const fs::path a = dir.filePath("a.csv").toStdString();
        WriteFileAtomically(a, "old");
        try {
            AtomicFiles files;
            files.Stage(a, "new");
            files.Stage(dir.filePath("p.png").toStdString(), [](const fs::path &) { throw std::runtime_error("cannot draw"); });
            files.Commit();
            QFAIL("committed");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(Read(a), QByteArray("old"));
        QCOMPARE(EntriesOf(dir.path()), QStringList{"a.csv"});
    }

    // A staging folder a killed process left is found and removed.
    void leftoversOfAKillAreRemoved()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(".r.csv.ormic-Ab12Cd"));
        WriteFileAtomically(dir.filePath(".r.csv.ormic-Ab12Cd/r.csv").toStdString(), "half");
        QVERIFY(QDir(dir.path()).mkpath(".other.ormic-Ab12Cd"));
        AtomicFiles::RemoveLeftovers(dir.filePath("r.csv").toStdString());
        QCOMPARE(EntriesOf(dir.path()), QStringList{".other.ormic-Ab12Cd"});
    }

    // Every output that could not be written is refused at once, with the
    // reason, and nothing is left where it was tried.
    void badOutputsAreRefused_data()
    {
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << QStringList{"gone/r.csv"} << "gone/r.csv: cannot write the file: no folder gone: No such file or directory";
        QTest::newRow("a folder in the way") << QStringList{"sub"} << "sub: cannot write the file: it is a folder";
        QTest::newRow("a folder by its name") << QStringList{"sub/."} << "sub/.: cannot write the file: it is a folder";
        QTest::newRow("a file as folder") << QStringList{"plain/r.csv"} << "plain/r.csv: cannot write the file: plain: Not a directory";
        QTest::newRow("a device") << QStringList{"/dev/full"} << "/dev/full: cannot write the file: it is a device";
        QTest::newRow("a symbolic link") << QStringList{"link"} << "link: cannot write the file: it is a symbolic link";
        QTest::newRow("where nothing can be made") << QStringList{"/proc/r.csv"} << "/proc/r.csv: cannot write the file: ";
        QTest::newRow("one file twice") << QStringList{"r.csv", "sub/../r.csv"}
                                        << "sub/../r.csv: named for two outputs at once (also r.csv)";
        QTest::newRow("a hard link of another output") << QStringList{"plain", "hard"}
                                                       << "hard: named for two outputs at once (also plain)";
        QTest::newRow("the input") << QStringList{"./in.json"} << "./in.json: would overwrite the input in.json";
    }
    void badOutputsAreRefused()
    {
        QFETCH(QStringList, outputs);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        WriteFileAtomically(dir.filePath("plain").toStdString(), "x");
        WriteFileAtomically(dir.filePath("in.json").toStdString(), "{}");
        QVERIFY(QFile::link("plain", dir.filePath("link")));
        QCOMPARE(::link(qPrintable(dir.filePath("plain")), qPrintable(dir.filePath("hard"))), 0);
        const QStringList before = EntriesOf(dir.path());
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        std::vector<fs::path> paths;
        for (const QString &o : outputs)
            paths.emplace_back(o.toStdString());
        const std::vector<fs::path> inputs{"in.json"};
        QString error;
        try {
            CheckOutputPaths(paths, inputs);
        } catch (const FileError &e) {
            error = e.what();
        }
        QDir::setCurrent(cwd);
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QCOMPARE(EntriesOf(dir.path()), before);
        QCOMPARE(EntriesOf(dir.filePath("sub")), QStringList());
    }

    // A folder where new files cannot be made: by its mode for a user; as
    // root, whom modes do not stop, a file system that makes no files.
    void aFolderThatRefusesNewFilesIsRefused()
    {
        QTemporaryDir dir;
        QString folder = dir.filePath("ro");
        QVERIFY(QDir(dir.path()).mkdir("ro"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (::geteuid() == 0)
            folder = QStringLiteral("/sys");
        const std::vector<fs::path> outputs{(folder + "/r.csv").toStdString()};
        try {
            CheckOutputPaths(outputs, {});
            QFAIL("accepted");
        } catch (const FileError &e) {
            QVERIFY2(QString(e.what()).startsWith(folder + "/r.csv: cannot write the file: "), e.what());
        }
        QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(EntriesOf(dir.filePath("ro")), QStringList());
    }

    // What only the commit itself would meet is refused before any work:
    // a path whose staged file would be too long, a file marked not to be
    // changed (where the file system and the user can mark one).
    void whatTheCommitWouldMeetIsRefused()
    {
        QTemporaryDir dir;
        QString folder = dir.path();
        while (folder.size() < 3800)
            folder += "/" + QString(200, 'f');
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/" + QString(4050 - folder.size(), 'r');  // fits PATH_MAX; staged, it does not
        QVERIFY(target.size() < 4096);
        QVERIFY_THROWS_EXCEPTION(FileError, CheckOutputPaths(std::vector<fs::path>{target.toStdString()}, {}));

        const fs::path fixed = dir.filePath("fixed.csv").toStdString();
        WriteFileAtomically(fixed, "x");
        const int fd = ::open(fixed.c_str(), O_RDONLY);
        int flags = 0;
        const bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (marked) {
            QString error;
            try {
                CheckOutputPaths(std::vector<fs::path>{fixed}, {});
            } catch (const FileError &e) {
                error = e.what();
            }
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            QVERIFY2(error.contains("fixed.csv: cannot write the file: ") && error.contains("not to be changed"),
                     qPrintable(error));
        }
        ::close(fd);
    }

    // A failure while a file is staged names the file the user asked for,
    // never its hidden staging name.
    void aStagingFailureNamesTheTarget()
    {
        QTemporaryDir dir;
        const fs::path target = dir.filePath("p.svg").toStdString();
        AtomicFiles files;
        try {
            files.Stage(target, [](const fs::path &staged) { throw FileError(staged.string() + ": No space left"); });
            QFAIL("staged");
        } catch (const FileError &e) {
            QCOMPARE(QString(e.what()), QString::fromStdString(target.string() + ": No space left"));
        }
    }

    // A set's record written for "./r.csv" is completed by a start that
    // names "r.csv", and a kill while the record itself was written leaves
    // no staging folder behind.
    void aRecordIsTheSameHoweverTheFileIsSpelled()
    {
        QTemporaryDir dir;
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        struct Back {
            QString cwd;
            ~Back()
            {
                QDir::setCurrent(cwd);
                AtomicFiles::BeforeStep = nullptr;
            }
        } back{cwd};
        WriteFileAtomically("r.csv.part", "work");
        AtomicFiles::BeforeStep = [](std::size_t) { throw FileError("stopped"); };
        {
            AtomicFiles files;
            files.Stage("./r.csv", "new");
            const std::vector<fs::path> remove{"./r.csv.part"};
            QVERIFY_THROWS_EXCEPTION(FileError, files.CommitSet("./r.csv", remove));
        }
        AtomicFiles::BeforeStep = nullptr;
        QVERIFY(QDir().mkpath("..r.csv.ormic-commit.ormic-Ab12Cd"));
        QCOMPARE(AtomicFiles::Recover("r.csv"), AtomicFiles::Recovery::Completed);
        QCOMPARE(Read("r.csv"), QByteArray("new"));
        QCOMPARE(EntriesOf(dir.path()), QStringList{"r.csv"});
    }

    // The lock holds the file its path names, also when the owner before
    // removed it between this one's open and its lock.
    void aLockIsOnTheFileItsPathNames()
    {
        QTemporaryDir dir;
        const fs::path path = dir.filePath("l").toStdString();
        long holder = -1;
        {
            std::optional<LockedFile> first = LockedFile::Take(path, holder);
            QVERIFY(first && first->Named());
            QVERIFY(!LockedFile::Take(path, holder));
            QCOMPARE(holder, static_cast<long>(::getpid()));
            first->Unlink();
        }
        struct Restore {
            ~Restore() { LockedFile::BeforeLock = nullptr; }
        } restore;
        WriteFileAtomically(path, "");
        LockedFile::BeforeLock = [](const fs::path &named) {
            LockedFile::BeforeLock = nullptr;
            ::unlink(named.c_str());
        };
        std::optional<LockedFile> taken = LockedFile::Take(path, holder);
        QVERIFY(taken && taken->Named());
    }

    void goodOutputsPass()
    {
        QTemporaryDir dir;
        WriteFileAtomically(dir.filePath("old.csv").toStdString(), "x");
        const std::vector<fs::path> outputs{dir.filePath("new.csv").toStdString(), dir.filePath("old.csv").toStdString()};
        CheckOutputPaths(outputs, {});
        QCOMPARE(EntriesOf(dir.path()), QStringList{"old.csv"});
    }
};

QTEST_GUILESS_MAIN(FilesTest)
#include "test_files.moc"
