/*
 * Picks a Russian sentence by the exception's dynamic type and appends its own message, except
 * when memory ran out.
 */
#include "ui/arena/failuretext.h"

#include "files/files.h"

#include <QCoreApplication>

#include <new>

namespace ormic {

QString ArenaFailureText(const std::exception &e)
{
    // Returns before the details line is added.
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QCoreApplication::translate("ArenaFailure", "Не хватило памяти.");
    QString what;
    // Reading() separates a failed read from a failed write; anything that is not a FileError
    // counts as unexpected.
    if (const auto *file = dynamic_cast<const FileError *>(&e))
        what = file->Reading() ? QCoreApplication::translate("ArenaFailure", "Не удалось прочитать файл.")
                               : QCoreApplication::translate(
                                     "ArenaFailure", "Не удалось записать файл: на диске нет места или нет доступа.");
    else
        what = QCoreApplication::translate("ArenaFailure", "Непредвиденная ошибка программы.");
    return what + QCoreApplication::translate("ArenaFailure", "\nПодробности: ") + QString::fromStdString(e.what());
}

} // namespace ormic
