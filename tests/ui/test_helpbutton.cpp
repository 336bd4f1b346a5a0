// The help button and F1 open the About window modally; the run goes on
// behind it.
#include "support/screen.h"
#include "support/window.h"

#include "about/aboutwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace ormic;

// Opens the About window by simulated input and inspects it from inside its own modal loop. The
// opening click, key or bAboutClick returns only once that window has closed, so a single-shot
// timer is queued first; its lambda records what it sees in a captured local and then sends the
// key that closes the window. The asserts run after control comes back. The layout test needs no
// modal loop and compares rectangles mapped to window coordinates.
class HelpButtonTest : public QObject {
    Q_OBJECT

private slots:
    void opensModallyFromButtonAndF1_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("? button") << false;
        QTest::newRow("F1") << true;
    }
    void opensModallyFromButtonAndF1()
    {
        QFETCH(bool, byKey);
        test::Window w;
        auto *about = w->findChild<TfmAbout *>(QStringLiteral("fmAbout"));
        QVERIFY(about);
        QVERIFY(!about->isVisible());
        bool seen = false;
        QTimer::singleShot(0, about, [&] {
            seen = about->isVisible() && QApplication::activeModalWidget() == about;
            QTest::keyClick(about, Qt::Key_Escape);
        });
        if (byKey)
            QTest::keyClick(w.window.get(), Qt::Key_F1);
        else
            QTest::mouseClick(w.find<QToolButton>("bAbout"), Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(!about->isVisible());
    }

    // The button stands on the tab row beside the tabs, within the row's
    // height, over no other control.
    void standsBesideTheTabsOverNothing()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        QWidget *window = w.window.get();
        const auto box = [window](const QWidget *widget) {
            return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        };
        auto *help = w.find<QToolButton>("bAbout");
        auto *tabs = w.find<QTabWidget>("PageControl1")->tabBar();
        const QRect button = box(help);
        const QRect row = box(tabs);
        QVERIFY(button.top() >= row.top() && button.bottom() <= row.bottom());
        // tabRect counts from the tab bar's own corner, so the rectangle is shifted by the row's
        // corner to meet the button's coordinates.
        const QRect lastTab = tabs->tabRect(tabs->count() - 1).translated(row.topLeft());
        QVERIFY(button.left() > lastTab.right());
        // Ancestors of the button overlap it by nature and are left out, along with its
        // descendants.
        for (QWidget *control : test::Controls(window))
            if (control != help && !control->isAncestorOf(help) && !help->isAncestorOf(control))
                QVERIFY2(!box(control).intersects(button), qPrintable(control->objectName()));
    }

    void turnsGoOnWhileItIsOpen()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.find<QSlider>("TrackBar_ProgressSpeed")->setValue(50);
        QTest::mouseClick(w.find<QPushButton>("Button_Start"), Qt::LeftButton);
        auto *about = w->findChild<TfmAbout *>(QStringLiteral("fmAbout"));
        // Read after the start click, so a turn made by that click cannot pass for one made behind
        // the dialog.
        const int before = w.model().Turn;
        int during = before;
        QTimer::singleShot(400, about, [&] {
            during = w.model().Turn;
            QTest::keyClick(about, Qt::Key_Space);
        });
        w->bAboutClick();
        QVERIFY(during > before);
    }
};

QTEST_MAIN(HelpButtonTest)
#include "test_helpbutton.moc"
