/*
 * Drives a window through clicks and key presses, and the arena program as a child process.
 * PlayBatch is built from OpenArenaTab, Type and Click, and WaitIdle waits out the batch it
 * starts. A QVERIFY or QCOMPARE that fails in one of these helpers records the failure but returns
 * only from that helper, so the calling test runs on.
 */
#include "support/arena.h"

#include "support/screen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace ormic::test {

QString Example(const char *name)
{
    return QStringLiteral(ORMIC_EXAMPLES "/") + QLatin1String(name);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SaveGrab(QWidget *widget, const QString &name)
{
    QVERIFY(widget->grab().save(QDir::temp().filePath(name)));
}

int RunArena(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ORMIC_ARENA), arguments);
    // -1 waits without a limit; the default gives up after 30 seconds.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void Click(QWidget *control)
{
    ClickThrough(control, control->rect().center());
}

void OpenArenaTab(Window &w)
{
    auto *tabs = w->findChild<QTabBar *>();
    ClickThrough(tabs, tabs->tabRect(2).center());
    QCOMPARE(w.find<QTabWidget>("PageControl1")->currentIndex(), 2);
}

void Type(Window &w, const char *edit, const QString &text)
{
    auto *control = w.find<QLineEdit>(edit);
    Click(control);
    control->selectAll();
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
    // Catches an edit that dropped or changed a typed character before a batch runs on other
    // numbers.
    QCOMPARE(control->text(), text);
}

void PlayBatch(Window &w, const QString &runs, const QString &turns, const QString &seed)
{
    OpenArenaTab(w);
    Type(w, "Edit_Runs", runs);
    Type(w, "Edit_Turns", turns);
    Type(w, "Edit_Seed", seed);
    Click(w.find<QPushButton>("Button_Play"));
    QVERIFY(w->ArenaBusy());
}

void WaitIdle(Window &w)
{
    QTRY_VERIFY_WITH_TIMEOUT(!w->ArenaBusy() && w.find<QPushButton>("Button_Play")->isEnabled(), 300'000);
}

QString StrainCell(Window &w, int row, int column)
{
    QTableWidgetItem *item = w.find<QTableWidget>("Table_Strains")->item(row, column);
    return item ? item->text() : QString();
}

int ArenaThreads()
{
    int count = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The kernel ends the name with a newline, hence the trim. A thread that ended since the
        // listing cannot be opened and is not counted.
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "ormic-arena")
            ++count;
    }
    return count;
}

} // namespace ormic::test
