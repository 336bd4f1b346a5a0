// The arena's files from the window go through the arena's own writers:
// every file of a set or none, each locked against ormic-arena while it is
// written.
#include "ui/arena/arenasave.h"

#include "arena/error.h"
#include "arena/shards.h"
#include "files/files.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/savefault.h"

#include <QCoreApplication>
#include <QDir>

namespace ormic {

namespace fs = std::filesystem;

QString ShownPath(const fs::path &path)
{
    return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

fs::path Beside(const fs::path &csv, const char *ending)
{
    fs::path stem = csv;
    if (stem.extension() == ".csv")
        stem.replace_extension();
    stem += ending;
    return stem;
}

BatchJob::Output PictureOutput(const fs::path &target, QSize size, const PictureDrawing &draw)
{
    return {target, [size, draw](const fs::path &staged) {
                QString error;
                if (!WritePicture(QString::fromStdU16String(staged.u16string()), size, draw, error))
                    throw FileError(error.toStdString());
            }};
}

bool SaveArenaFiles(const std::vector<fs::path> &outputs, const std::function<void()> &write)
{
    for (const fs::path &target : outputs)
        if (const QString fault = SaveFault(QString::fromStdU16String(target.u16string())); !fault.isEmpty()) {
            ReportError(QCoreApplication::translate("ArenaSave", "Не удалось сохранить: %1.").arg(fault));
            return false;
        }
    try {
        CheckOutputPaths(outputs, {});
        write();
        return true;
    } catch (const ArenaError &) {
        // The only refusals a save meets: ormic-arena works on one of the
        // files, or left a stopped batch's working file beside it.
        ReportError(QCoreApplication::translate("ArenaSave",
                                                "Не удалось сохранить: «%1» — файл серии, которую играет или "
                                                "оставила остановленной ormic-arena (рядом лежит её рабочий файл "
                                                "«%2»). Ни один файл не изменён.")
                        .arg(ShownPath(outputs.front()), ShownPath(BatchJob::PartOf(outputs.front()))));
        return false;
    } catch (const std::exception &) {
        ReportError(QCoreApplication::translate("ArenaSave",
                                                "Не удалось сохранить в папку «%1»: запись не удалась (нет места на "
                                                "диске или нет доступа). Ни один файл не изменён.")
                        .arg(ShownPath(outputs.front().parent_path())));
        return false;
    }
}

} // namespace ormic
