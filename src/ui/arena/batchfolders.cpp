// The batch folders of the window's arena in the system's temporary folder:
// their names, the space a batch takes there, and the leftovers of windows
// that were killed.
#include "ui/arena/batchfolders.h"

#include <QDir>
#include <QFile>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace ormic {

namespace {

const QString FolderPrefix = QStringLiteral("ormic-arena-");

// Whether a process holds the working file locked: a batch job keeps its
// lock as long as its window keeps the batch.
bool Held(const QString &part)
{
    const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::uintmax_t Digits(std::int64_t value)
{
    return std::to_string(value).size();
}

} // namespace

QString BatchFolderTemplate()
{
    return QDir::temp().filePath(FolderPrefix + QStringLiteral("XXXXXX"));
}

void RemoveDeadBatchFolders()
{
    const QDir temp = QDir::temp();
    for (const QString &name : temp.entryList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir folder(temp.filePath(name));
        // A folder without a working file may belong to a window that is
        // starting its batch this moment.
        const QString part = folder.filePath(QStringLiteral("runs.csv.part"));
        if (QFile::exists(part) && !Held(part))
            folder.removeRecursively();
    }
}

std::uintmax_t RunsFileBound(std::int64_t runs, int strains, std::int32_t turns)
{
    // run,seed,outcome,winner,turn,counts... then a tab, the row's check of
    // 16 hexadecimal digits and the line's end.
    const std::uintmax_t line = Digits(runs) + 1 + 20 + 1 + 7 + 1 + Digits(strains) + 1 + Digits(turns)
                                + static_cast<std::uintmax_t>(strains) * (1 + 4) + 1 + 16 + 1;
    return static_cast<std::uintmax_t>(runs) * line;
}

} // namespace ormic
