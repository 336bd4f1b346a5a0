#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "files/files.h"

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
