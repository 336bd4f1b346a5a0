#include "ui/controls/filedialogs.h"

#include <QCoreApplication>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

#include <utility>

namespace ormic {

namespace {

ScenarioDialogs &Replacements()
{
    static ScenarioDialogs dialogs;
    return dialogs;
}

// Both dialogs start where the last file was opened or saved.
QString &LastDirectory()
{
    static QString directory;
    return directory;
}

// Icons and type names told from a file's name alone. Qt's own provider
// guesses a type by reading the file, and a read of a file under /proc
// (kmsg) or of a named pipe waits for ever.
class NameOnlyIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QCoreApplication::translate("FileDialogs", "Папка");
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

QString Ask(QWidget *parent, QFileDialog::AcceptMode mode)
{
    const bool saving = mode == QFileDialog::AcceptSave;
    NameOnlyIcons icons;  // outlives the dialog, which does not own it
    QFileDialog dialog(parent,
                       saving ? QCoreApplication::translate("FileDialogs", "Сохранить сценарий")
                              : QCoreApplication::translate("FileDialogs", "Открыть сценарий"),
                       LastDirectory(),
                       QCoreApplication::translate("FileDialogs", "Сценарии (*.ormic.json *.json);;Все файлы (*)"));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) {
        // A name typed without an extension gets the scenario file type's.
        dialog.setDefaultSuffix(QStringLiteral("ormic.json"));
        dialog.selectFile(QStringLiteral("scenario.ormic.json"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void RememberFolder(const QString &path)
{
    LastDirectory() = QFileInfo(path).absolutePath();
}

QString AskOpenScenarioPath(QWidget *parent)
{
    if (Replacements().Open)
        return Replacements().Open(parent);
    return Ask(parent, QFileDialog::AcceptOpen);
}

QString AskSaveScenarioPath(QWidget *parent)
{
    if (Replacements().Save)
        return Replacements().Save(parent);
    return Ask(parent, QFileDialog::AcceptSave);
}

ScenarioDialogs SetScenarioDialogs(ScenarioDialogs dialogs)
{
    return std::exchange(Replacements(), std::move(dialogs));
}

namespace {

ArenaDialog &ArenaReplacement()
{
    static ArenaDialog dialog;
    return dialog;
}

} // namespace

QString AskSaveArenaPath(QWidget *parent, const QString &title, const QString &suggested)
{
    if (ArenaReplacement())
        return ArenaReplacement()(parent, suggested);
    NameOnlyIcons icons;  // outlives the dialog, which does not own it
    QFileDialog dialog(parent, title, LastDirectory(),
                       QCoreApplication::translate("FileDialogs", "Таблицы CSV (*.csv);;Все файлы (*)"));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

ArenaDialog SetArenaDialog(ArenaDialog dialog)
{
    return std::exchange(ArenaReplacement(), std::move(dialog));
}

} // namespace ormic
