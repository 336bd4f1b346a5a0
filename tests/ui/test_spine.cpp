// The run toggle, the turn tick, the clear button and the speed slider,
// driven through the real window.
#include "support/screen.h"
#include "support/window.h"

#include "ui/controls/tag.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace ormic;

// Pins down the main window's opening state, layout and captions, then the behaviour of its run
// controls. Each test builds its own test::Window, so no turn count, roster or run state passes
// from one test to the next. The tests of the run controls first type a strain count, then act by
// clicks, keys or direct calls of the window's handlers, and read the result from the model, the
// timer and the widgets. The expectRunState helper is their shared check of whether a run is on. A
// slot with a matching _data slot runs once for each row of that table.
class SpineTest : public QObject {
    Q_OBJECT

private:
    static QTimer *timer(test::Window &w) { return w.find<QTimer>("Timer1"); }

    // The run state shows in three places that must agree: the button's tag, its caption, which
    // names what the next click will do, and the timer. A failed QCOMPARE returns only from this
    // helper; the test is marked as failed, but the calling slot goes on with its next line.
    static void expectRunState(test::Window &w, bool running)
    {
        auto *start = w.find<QPushButton>("Button_Start");
        QCOMPARE(Tag(start), running ? 1 : 0);
        QCOMPARE(start->text(), running ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
        QCOMPARE(timer(w)->isActive(), running);
    }

private slots:
    void freshStart()
    {
        test::Window w;
        QCOMPARE(w->windowTitle(), QStringLiteral("Ormic"));
        QCOMPARE(w->windowIconText(), QStringLiteral("Модель \"Ормик\""));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Ormic"));
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.1.1.0"));
        QVERIFY(QApplication::applicationDisplayName() == QStringLiteral("Ormic"));  // nothing appended to captions
        QCOMPARE(w->size(), QSize(622, 594));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!w->windowIcon().isNull());
        expectRunState(w, false);
        // The timer opens at 100 although the slider stands at 25, a position for which
        // speedSliderIntervals expects 150. The opening interval is therefore not worked out from
        // the slider's position.
        QCOMPARE(timer(w)->interval(), 100);
        QCOMPARE(w.find<QSlider>("TrackBar_ProgressSpeed")->value(), 25);
        QCOMPARE(w.model().Turn, 0);
        QCOMPARE(int(w.model().VirusCount), 0);
        QCOMPARE(w->BrushSize(), 1);
        QVERIFY(!w.find<QWidget>("Panel_Control")->isEnabled());
        QVERIFY(!w.find<QWidget>("Panel_Image")->isEnabled());
        QVERIFY(!w.find<QPushButton>("Button_Start")->isEnabled());
        for (std::uint8_t cell : w.model().Field)
            QCOMPARE(cell, EmptyCell);
        QCOMPARE(w.find<QLabel>("StaticText_Coord")->text(), QStringLiteral("(0,0)"));
    }

    // Places are relative to each control's own parent, which is why several rows start at (0, 0).
    // Each edit must end where its up-down begins: 567 + 31 = 598 for Edit1 and 162 + 31 = 193 for
    // Edit_Brush. Changing a width means moving the left edge by the same amount.
    void layoutPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Panel_Image") << "Panel_Image" << QRect(2, 2, 402, 402);
        QTest::newRow("PaintBox1") << "PaintBox1" << QRect(1, 1, 400, 400);
        // The number edits keep their right edges and grow to the left as
        // far as their largest numbers need in DejaVu: 100 and 256.
        QTest::newRow("Edit1") << "Edit1" << QRect(567, 4, 31, 21);
        QTest::newRow("UpDown1") << "UpDown1" << QRect(598, 4, 15, 21);
        QTest::newRow("Panel_Control") << "Panel_Control" << QRect(405, 27, 215, 397);
        QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 408, 622, 186);
        QTest::newRow("TrackBar_Toxic") << "TrackBar_Toxic" << QRect(2, 73, 210, 20);
        QTest::newRow("TrackBar_Speed") << "TrackBar_Speed" << QRect(2, 113, 210, 20);
        QTest::newRow("TrackBar_Vitality") << "TrackBar_Vitality" << QRect(2, 153, 210, 20);
        QTest::newRow("Panel1") << "Panel1" << QRect(8, 184, 199, 88);
        QTest::newRow("Image_Graph1") << "Image_Graph1" << QRect(0, 0, 199, 88);
        QTest::newRow("Edit_Brush") << "Edit_Brush" << QRect(162, 280, 31, 21);
        QTest::newRow("UpDown2") << "UpDown2" << QRect(193, 280, 15, 21);
        QTest::newRow("TrackBar_ProgressSpeed") << "TrackBar_ProgressSpeed" << QRect(5, 326, 210, 33);
        QTest::newRow("Button_Dihlofos") << "Button_Dihlofos" << QRect(6, 371, 99, 25);
        QTest::newRow("Button_Start") << "Button_Start" << QRect(112, 371, 97, 25);
        QTest::newRow("Image_Graph2") << "Image_Graph2" << QRect(0, 0, 614, 140);
        QTest::newRow("ScrollBar1") << "ScrollBar1" << QRect(0, 142, 614, 16);
        QTest::newRow("RichEdit1") << "RichEdit1" << QRect(0, 0, 489, 155);
    }
    void layoutPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        test::Window w;
        auto *control = w->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("chart tab") << "TabSheet1" << QStringLiteral("График");
        QTest::newRow("journal tab") << "TabSheet2" << QStringLiteral("Журнал");
        QTest::newRow("additions") << "CheckBox_Born" << QStringLiteral("Добавление");
        QTest::newRow("removals") << "CheckBox_Del" << QStringLiteral("Удаление");
        QTest::newRow("extinctions") << "CheckBox_Death" << QStringLiteral("Смерть");
        QTest::newRow("seedings") << "CheckBox_AddAtom" << QStringLiteral("Заселение");
        QTest::newRow("victories") << "CheckBox_Win" << QStringLiteral("Победа");
        QTest::newRow("scale 1875") << "StaticText1" << QStringLiteral("1875");
        QTest::newRow("scale 1250") << "StaticText2" << QStringLiteral("1250");
        QTest::newRow("scale 625") << "StaticText3" << QStringLiteral("625");
    }
    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        test::Window w;
        QWidget *control = w.find<QWidget>(name.toLatin1());
        // A tab's caption belongs to the QTabWidget and not to the page, so pages are asked for
        // through their index. For a control that is not a page indexOf gives -1, and the caption
        // is read by property name, which serves check boxes and labels alike without a cast.
        if (auto *tabs = w.find<QTabWidget>("PageControl1"); tabs->indexOf(control) >= 0)
            QCOMPARE(tabs->tabText(tabs->indexOf(control)), caption);
        else
            QCOMPARE(control->property("text").toString(), caption);
    }

    void everyControlUsesTheElevenPixelFont()
    {
        test::Window w;
        for (QWidget *child : w->findChildren<QWidget *>()) {
            // The search goes through the whole object tree, so it also finds widgets of separate
            // windows owned by this one.
            if (child->window() != w.window.get())
                continue;  // the About window has fonts of its own
            QCOMPARE(child->font().pixelSize(), 11);
        }
    }

    void speedSliderIntervals()
    {
        test::Window w;
        // With no strains the control panel is disabled, as freshStart shows, and a disabled
        // widget takes no key input. A count has to be typed before the slider is used.
        w.typeCount(QStringLiteral("1"));
        auto *slider = w.find<QSlider>("TrackBar_ProgressSpeed");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(timer(w)->interval(), 250);
        QTest::keyClick(slider, Qt::Key_Home);  // an action that moves nothing still sets it
        QCOMPARE(timer(w)->interval(), 250);
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(timer(w)->interval(), 50);
        // Position 25 gives 150, halfway between the 250 of Home and the 50 of End: a higher
        // position means a shorter interval.
        slider->setValue(25);
        QCOMPARE(timer(w)->interval(), 150);
    }

    // Setting the interval the timer already has does not restart it: a
    // restarted timer would have its whole interval left again.
    void theSameIntervalLeavesTheRunningTimerAlone()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        auto *slider = w.find<QSlider>("TrackBar_ProgressSpeed");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_End);
        auto *start = w.find<QPushButton>("Button_Start");
        test::ClickThrough(start, start->rect().center());
        expectRunState(w, true);
        QTimer *t = timer(w);
        // Spinning without the event loop lets time pass while the timer cannot fire and begin a
        // new interval. The loop ends with 40 ms or less left, so a restart by the next key would
        // show as a reading near 50.
        while (t->remainingTime() > 40) {
            // the clock moves on; no event is handled meanwhile
        }
        const int left = t->remainingTime();
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(t->interval(), 50);
        QVERIFY(t->isActive());
        QVERIFY2(t->remainingTime() <= left, qPrintable(QString::number(t->remainingTime())));
    }

    // The ticks are direct calls of the handler, so the count is exactly 2; the test never waits
    // in the event loop, which the real timer needs in order to fire.
    void startStopCountsTheTicksBetween()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        auto *start = w.find<QPushButton>("Button_Start");
        QTest::mouseClick(start, Qt::LeftButton);
        expectRunState(w, true);
        w->Timer1Timer();
        w->Timer1Timer();
        QTest::mouseClick(start, Qt::LeftButton);
        expectRunState(w, false);
        QCOMPARE(w.model().Turn, 2);
    }

    void timerDrivesTurnsWhileRunning()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.find<QSlider>("TrackBar_ProgressSpeed")->setValue(50);
        QTest::mouseClick(w.find<QPushButton>("Button_Start"), Qt::LeftButton);
        // Waiting here runs the event loop, so the real timer makes the turns. Even at the slowest
        // interval, 250 ms, three turns take about 750 ms, well within the limit. The check is for
        // at least 3 because more ticks may pass between two polls.
        QTRY_VERIFY_WITH_TIMEOUT(w.model().Turn >= 3, 5000);
    }

    void clearButton_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("stopped") << false;
        QTest::newRow("running") << true;
    }
    // Clearing empties both cell buffers and leaves the run stopped, whether or not it was on
    // before, but keeps the turn number and the roster of 2 strains.
    void clearButton()
    {
        QFETCH(bool, running);
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        w.clickField({20, 20});
        w->Timer1Timer();
        if (running)
            QTest::mouseClick(w.find<QPushButton>("Button_Start"), Qt::LeftButton);
        // Read after the optional start click and just before the clear, so the later comparison
        // covers the clear alone.
        const int turn = w.model().Turn;
        QTest::mouseClick(w.find<QPushButton>("Button_Dihlofos"), Qt::LeftButton);
        for (int i = 0; i < CellCount; ++i) {
            QCOMPARE(w.model().Field[i], EmptyCell);
            QCOMPARE(w.model().NextField[i], EmptyCell);
        }
        expectRunState(w, false);
        QCOMPARE(w.model().Turn, turn);
        QCOMPARE(int(w.model().VirusCount), 2);
    }

    // The turn number advances after the census: one tick takes Turn from 0 to 1, while the
    // strain's WinTurn holds the 0 that was current when the cells were counted.
    void firstTickIsTurnZero()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.clickField({100, 100});
        w->Timer1Timer();
        QCOMPARE(w.model().Turn, 1);
        QCOMPARE(w.model().Viruses[0].WinTurn, 0);  // the census of the first tick carries 0
    }

    // The run stops even while the start button, on the disabled panel,
    // cannot be clicked.
    void clearStopsTheRunWhileTheStartButtonIsDisabled()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        // The handlers are called directly because a mouse click does not reach a disabled button.
        // Typing 0 disables the start button but leaves the run going, so the clear has a run to
        // stop.
        w->Button_StartClick();
        w.typeCount(QStringLiteral("0"));
        QVERIFY(!w.find<QPushButton>("Button_Start")->isEnabled());
        expectRunState(w, true);
        w->Button_DihlofosClick();
        expectRunState(w, false);
    }

    // Typing 0 does not stop the run by itself. The next tick finds the roster empty and stops the
    // timer, yet still counts its turn.
    void emptyingTheRosterStopsTheRunAtTheNextTick()
    {
        test::Window w;
        w.typeCount(QStringLiteral("3"));
        QTest::mouseClick(w.find<QPushButton>("Button_Start"), Qt::LeftButton);
        w.typeCount(QStringLiteral("0"));
        expectRunState(w, true);
        const int turn = w.model().Turn;
        w->Timer1Timer();
        expectRunState(w, false);
        QCOMPARE(w.model().Turn, turn + 1);  // the tick still completes
    }
};

// The class is defined in a .cpp file, so its moc output must be included after it, or the
// meta-object that QTest uses to find the slots would not link.
QTEST_MAIN(SpineTest)
#include "test_spine.moc"
