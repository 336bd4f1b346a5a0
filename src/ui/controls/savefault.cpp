/*
 * Looks for an obstacle to writing a path, folder first and then the file, and returns the first
 * one found as a translated phrase.
 */
#include "ui/controls/savefault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ormic {

QString SaveFault(const QString &path)
{
    const QFileInfo file(path);
    // A bare file name resolves against the current directory, so that directory is the one
    // checked.
    const QFileInfo folder(file.absolutePath());
    const auto named = [](const QFileInfo &info) { return QDir::toNativeSeparators(info.absoluteFilePath()); };
    if (!folder.exists())
        return QCoreApplication::translate("SaveFault", "папки «%1» нет").arg(named(folder));
    if (!folder.isDir())
        return QCoreApplication::translate("SaveFault", "«%1» не папка").arg(named(folder));
    if (!folder.isWritable())
        return QCoreApplication::translate("SaveFault", "в папку «%1» нельзя писать").arg(named(folder));
    // A file that does not exist yet is fine, and isFile() is false for it, so existence is tested
    // first.
    if (file.exists() && !file.isFile())
        return QCoreApplication::translate("SaveFault", "«%1» не обычный файл").arg(named(file));
    if (file.exists() && !file.isWritable())
        return QCoreApplication::translate("SaveFault", "файл «%1» нельзя перезаписать").arg(named(file));
    return {};
}

} // namespace ormic
