#include "ui/arena/failuretext.h"

#include "files/files.h"

#include <new>

namespace ormic {

QString ArenaFailureText(const std::exception &e)
{
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Не хватило памяти.");
    QString what;
    if (const auto *file = dynamic_cast<const FileError *>(&e))
        what = file->Reading() ? QStringLiteral("Не удалось прочитать файл.")
                               : QStringLiteral("Не удалось записать файл: на диске нет места или нет доступа.");
    else
        what = QStringLiteral("Непредвиденная ошибка программы.");
    return what + QStringLiteral("\nПодробности: ") + QString::fromStdString(e.what());
}

} // namespace ormic
