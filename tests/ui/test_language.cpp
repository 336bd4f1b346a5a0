// The dialogs and buttons Qt makes for the window speak the window's
// language: a file dialog's title and buttons read Russian, or English when
// the window speaks English, and an error box's read Russian.
#include "support/window.h"

#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormic;

namespace {

// The captions of the buttons of the modal dialog that the action opens,
// without their mnemonic marks, and its title; the dialog is then closed.
QStringList ButtonsOfDialogOpenedBy(const std::function<void()> &action, QString *title = nullptr)
{
    QStringList captions;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watch.stop();
        if (title)
            *title = dialog->windowTitle();
        for (const QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
            for (const QAbstractButton *button : box->buttons())
                if (button->isVisible())
                    captions << button->text().remove(u'&');
        dialog->reject();
    });
    watch.start();
    action();
    return captions;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void fileDialogsSpeakTheWindowsLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("open") << false << false << "Открыть сценарий" << QStringList{"Открыть", "Отмена"};
        QTest::newRow("save") << false << true << "Сохранить сценарий" << QStringList{"Сохранить", "Отмена"};
        QTest::newRow("open, English") << true << false << "Open scenario" << QStringList{"Open", "Cancel"};
        QTest::newRow("save, English") << true << true << "Save scenario" << QStringList{"Save", "Cancel"};
    }
    void fileDialogsSpeakTheWindowsLanguage()
    {
        QFETCH(bool, english);
        QFETCH(bool, saving);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        test::Window w(1, english ? Language::English : Language::Russian);
        w.typeCount(QStringLiteral("2"));  // something to save
        const ScenarioDialogs tests = SetScenarioDialogs({});
        QString shownTitle;
        const QStringList shown = ButtonsOfDialogOpenedBy([&] {
            QTest::keyClick(w->windowHandle(), saving ? Qt::Key_S : Qt::Key_O, Qt::ControlModifier);
        }, &shownTitle);
        SetScenarioDialogs(tests);
        QCOMPARE(shown, captions);
        QCOMPARE(shownTitle, title);
    }

    // The arena's words about the file stay as they are; the box is Russian.
    // Its one button reads "OK" in Russian too, so the box is checked for
    // Qt's standard caption in the language loaded, and that language for
    // being Russian.
    void errorBoxSpeaksRussian()
    {
        test::Window w;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("broken.ormic.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{");
        file.close();
        const ErrorReporter tests = SetErrorReporter({});
        const QStringList shown = ButtonsOfDialogOpenedBy([&] { w->OpenScenario(path); });
        SetErrorReporter(tests);
        // The scenario library's own words wait behind the details' button.
        QCOMPARE(shown, (QStringList{QCoreApplication::translate("QPlatformTheme", "OK"),
                                     QCoreApplication::translate("QMessageBox", "Show Details...")}));
        QCOMPARE(shown.back(), QStringLiteral("Показать подробности..."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        QCOMPARE(w.errors, QStringList());
    }
};

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
