/*
 * Checks the About window's look, its texts in both languages, what closes it and where it
 * appears. Before each test a main window is shown, a TfmAbout is made on it, and the link opener
 * is replaced by one that only records addresses, so clicking a link launches nothing. ShowModal
 * does not return until the window closes, so tests that act on the open window queue their action
 * first, through StillShownAfter or a timer of their own. Table-driven tests take their rows from
 * the slot of the same name ending in _data.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

#include "about/aboutwindow.h"
#include "about/hyperlink.h"
#include "about/starfield.h"
#include "language/language.h"

using namespace ormic;

namespace {

// Colours compared exactly: the window's fill, its one-pixel edge, the text and resting links, and
// a link under the pointer.
const QColor Background(77, 105, 142);
const QColor FrameColor(3, 12, 45);
const QColor SkyBlue(166, 202, 240);
const QColor Maroon(128, 0, 0);

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

    QWidget *mainWindow = nullptr;
    // cleanup() deletes only mainWindow, and this window goes with it as its child.
    TfmAbout *about = nullptr;
    // Addresses the links asked to open, in click order.
    QList<QUrl> opened;

    // Gives null unless a child has both the name and the type T, so asking for a QLabel checks
    // the type as well.
    template <typename T = QWidget>
    T *Control(const char *name)
    {
        return about->findChild<T *>(QLatin1String(name));
    }

    // Shows the About window modally, runs `action` while it is up and tells
    // whether the window was still shown afterwards (closing it if it was).
    bool StillShownAfter(const std::function<void()> &action)
    {
        bool shownBefore = false;
        bool shownAfter = false;
        // Queued before ShowModal blocks, this runs inside its event loop. The locals can be
        // captured by reference because they live until ShowModal has returned.
        QTimer::singleShot(0, about, [&] {
            shownBefore = about->isVisible();
            action();
            shownAfter = about->isVisible();
            // A window that survived the action would otherwise keep ShowModal from returning, and
            // the test would hang.
            if (shownAfter)
                about->reject();
        });
        about->ShowModal();
        // If the window never appeared, a result of "closed" would mean nothing, so the run stops.
        // QVERIFY does not fit here: on failure it returns without a value, and this function
        // returns bool.
        if (!shownBefore)
            qFatal("the About window was not shown");
        return shownAfter;
    }

    // Clicks at a point in the window's coordinates. The event goes to the native window rather
    // than to a widget, so Qt itself picks the control under the point, as with a real mouse. The
    // window must be on screen, since its handle may not exist before that.
    void ClickAt(const QPoint &point)
    {
        QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, point);
    }

private slots:
    // Qt Test calls this before each test and each table row, so none of them sees windows or
    // addresses left by another.
    void init()
    {
        opened.clear();
        THyperLink::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        mainWindow = new QWidget;
        // The size TfmMain gives itself, so the About window is placed over it as in the program.
        mainWindow->setFixedSize(622, 594);
        mainWindow->move(100, 100);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        about = new TfmAbout(mainWindow);
    }
    void cleanup()
    {
        delete mainWindow;
        // The opener captured this test object, so an empty one takes its place once the test is
        // over.
        THyperLink::setUrlOpener({});
    }

    void madeHidden() { QVERIFY(!about->isVisible()); }

    void windowSettings()
    {
        // Equal minimum and maximum sizes are how a fixed size shows on a widget.
        QCOMPARE(about->minimumSize(), QSize(290, 104));
        QCOMPARE(about->maximumSize(), QSize(290, 104));
        QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе..."));
        QCOMPARE(about->palette().color(QPalette::Window), Background);
        QCOMPARE(about->font().pixelSize(), 11);
    }

    // The places tile the 290 by 104 window: edges one pixel thick take the outermost rows and
    // columns, and the starfield fills the 288 by 102 inside. The side edges run from y 1 to 102,
    // leaving the corners to the top and bottom edges.
    void controlsInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("starfield") << "JvStarfield1" << QRect(1, 1, 288, 102);
        QTest::newRow("top edge") << "Shape_Up" << QRect(0, 0, 290, 1);
        QTest::newRow("right edge") << "Shape_Right" << QRect(289, 1, 1, 102);
        QTest::newRow("left edge") << "Shape_Left" << QRect(0, 1, 1, 102);
        QTest::newRow("bottom edge") << "Shape_Bottom" << QRect(0, 103, 290, 1);
    }
    void controlsInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QWidget *control = Control(name.toLatin1());
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("title") << "StaticText1" << QRect(66, 16, 153, 28)
                               << QStringLiteral("Модель \"Ормик\"") << 21;
        QTest::newRow("author") << "StaticText2" << QRect(73, 48, 37, 17)
                                << QStringLiteral("Автор:") << 11;
        QTest::newRow("site") << "StaticText3" << QRect(73, 72, 31, 17)
                              << QStringLiteral("Сайт:") << 11;
        // An empty text means the caption is not compared, only required not to be blank.
        QTest::newRow("mail link") << "HyperLink_EMail" << QRect(130, 47, 89, 17) << QString() << 11;
        QTest::newRow("web link") << "HyperLink_Web" << QRect(127, 71, 92, 17) << QString() << 11;
    }
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        auto *label = Control<QLabel>(name.toLatin1());
        QVERIFY(label);
        if (!text.isEmpty())
            QCOMPARE(label->text(), text);
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->palette().color(QPalette::WindowText), SkyBlue);
        QVERIFY(!label->autoFillBackground());
        if (name.startsWith("HyperLink")) {
            // A link sizes itself to its caption from its top-left corner.
            QCOMPARE(label->pos(), place.topLeft());
            // The click points beside the captions in clicks_data() count on this: a link wider
            // than its caption would cover them.
            QCOMPARE(label->size(), label->sizeHint());
            return;
        }
        // Its place is kept (a box too narrow for the platform font grows
        // evenly on both sides), and the box holds the whole text.
        QCOMPARE(label->y(), place.y());
        QVERIFY(label->geometry().contains(place));
        // One pixel is allowed because an odd growth cannot be split evenly. The author label
        // spans x 73 to 109, centre 91; one pixel wider on the left it spans 72 to 109, and the
        // integer centre becomes 90.
        QVERIFY(qAbs(label->geometry().center().x() - place.center().x()) <= 1);
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->height() >= label->sizeHint().height());
        QVERIFY(about->rect().contains(label->geometry()));
    }

    // In English every caption is English, each still within its box by the
    // rules above; Russian chosen again gives the Russian captions back.
    void english()
    {
        UseLanguage(Language::English);
        auto *english = new TfmAbout(mainWindow);
        // Switched back before any check, because a failed check leaves the function at once and
        // would leave English on for later tests. The window already made keeps its English
        // captions.
        UseLanguage(Language::Russian);
        QCOMPARE(english->windowTitle(), QStringLiteral("About..."));
        const QStringList expected{"The Ormic model", "Author:", "Site:"};
        for (int i = 0; i < expected.size(); ++i) {
            const auto *label = english->findChild<QLabel *>(QStringLiteral("StaticText%1").arg(i + 1));
            QVERIFY(label);
            QCOMPARE(label->text(), expected[i]);
            QVERIFY(label->width() >= label->sizeHint().width());
            QVERIFY(english->rect().contains(label->geometry()));
        }
        const auto *again = new TfmAbout(mainWindow);
        QCOMPARE(again->findChild<QLabel *>("StaticText2")->text(), QStringLiteral("Автор:"));
        QCOMPARE(again->windowTitle(), QStringLiteral("О программе..."));
    }

    // Comparing whole fonts covers underline and weight as well as size, so an underlined link
    // would fail.
    void linksUseTheWindowFont()
    {
        QCOMPARE(Control(("HyperLink_EMail"))->font(), about->font());
        QCOMPARE(Control(("HyperLink_Web"))->font(), about->font());
    }

    // Checks only the form of the targets: a mail address with a subject filled in, and a valid
    // web address.
    void linkTargets()
    {
        const QString mail = Control<THyperLink>("HyperLink_EMail")->Command();
        QVERIFY2(mail.startsWith("mailto:") && mail.contains("subject="), qPrintable(mail));
        const QUrl web(Control<THyperLink>("HyperLink_Web")->Command());
        QVERIFY(web.isValid());
        QVERIFY(web.scheme().startsWith("http"));
    }

    // Renders the window without showing it. Window coordinates are used directly as image pixels,
    // so this holds at a display scale of 1.
    void frameAndBackgroundOnScreen()
    {
        const QImage image = about->grab().toImage();
        image.save("/tmp/about.png");
        for (const QPoint &p : {QPoint(0, 0), QPoint(289, 0), QPoint(0, 103), QPoint(289, 103),
                                QPoint(145, 0), QPoint(0, 50), QPoint(289, 50), QPoint(145, 103)})
            QCOMPARE(image.pixelColor(p), FrameColor);
        // Row 8 lies above the title, which starts at y 16, so only the starfield is drawn there.
        // Of its 288 pixels at least 251 must be plain background, which leaves room for 37
        // covered by stars.
        int background = 0;
        for (int x = 1; x < 289; ++x)
            background += image.pixelColor(x, 8) == Background;
        QVERIFY(background > 250); // a star or two may cross the row
    }

    void linkColourFollowsThePointer()
    {
        auto *link = Control<THyperLink>("HyperLink_EMail");
        QCOMPARE(link->palette().color(QPalette::WindowText), SkyBlue);
        // A check that fails inside the lambda leaves only the lambda; the failure is still
        // recorded and StillShownAfter goes on to close the window. The enter and leave events are
        // sent by hand, so the real pointer's position does not matter.
        StillShownAfter([&] {
            QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), link->mapToGlobal(QPointF(3, 3)));
            QApplication::sendEvent(link, &enter);
            QCOMPARE(link->palette().color(QPalette::WindowText), Maroon);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            QCOMPARE(link->palette().color(QPalette::WindowText), SkyBlue);
        });
    }

    void keys_data()
    {
        // Keys that type a character close the window; the others do not,
        // whatever text the platform gives them. Each key comes with the
        // text X11 gives it, Delete's DEL included.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Esc") << Qt::Key_Escape << none << QStringLiteral("\x1b") << true;
        // Esc must close the window even when no text comes with it, so its text alone cannot be
        // what decides.
        QTest::newRow("Esc without text") << Qt::Key_Escape << none << QString() << true;
        QTest::newRow("Enter") << Qt::Key_Return << none << QStringLiteral("\r") << true;
        QTest::newRow("keypad Enter") << Qt::Key_Enter << none << QStringLiteral("\r") << true;
        QTest::newRow("Space") << Qt::Key_Space << none << QStringLiteral(" ") << true;
        QTest::newRow("letter") << Qt::Key_Q << none << QStringLiteral("q") << true;
        QTest::newRow("digit") << Qt::Key_7 << none << QStringLiteral("7") << true;
        QTest::newRow("Backspace") << Qt::Key_Backspace << none << QStringLiteral("\b") << true;
        QTest::newRow("Ctrl+letter") << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << QStringLiteral("\x03") << true;
        QTest::newRow("Delete") << Qt::Key_Delete << none << QStringLiteral("\x7f") << false;
        QTest::newRow("Insert") << Qt::Key_Insert << none << QString() << false;
        QTest::newRow("Home") << Qt::Key_Home << none << QString() << false;
        QTest::newRow("End") << Qt::Key_End << none << QString() << false;
        QTest::newRow("Shift") << Qt::Key_Shift << none << QString() << false;
        QTest::newRow("Left") << Qt::Key_Left << none << QString() << false;
        QTest::newRow("Down") << Qt::Key_Down << none << QString() << false;
        QTest::newRow("F1") << Qt::Key_F1 << none << QString() << false;
        QTest::newRow("F10") << Qt::Key_F10 << none << QString() << false;
    }
    // The press is sent straight to the window with the row's own text, so the outcome does not
    // depend on the keyboard layout of the machine running the test.
    void keys()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, closes);
        const bool shown = StillShownAfter([&] {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(about, &press);
        });
        QCOMPARE(shown, !closes);
        // This tells something only for the closing keys, where it proves that Enter, for one,
        // does not accept the dialog. In the other rows StillShownAfter has called reject()
        // itself.
        QCOMPARE(about->result(), int(QDialog::Rejected));
    }

    // Through the window as the platform plugin delivers keys.
    void aTypedKeyThroughTheWindowCloses()
    {
        QVERIFY(!StillShownAfter([&] { QTest::keyClick(about->windowHandle(), Qt::Key_Q); }));
    }

    // A focused control gets key presses before its window does and could use one up, such as
    // Space on a button, so none may take the focus.
    void noControlTakesTheKeys()
    {
        for (QWidget *child : about->findChildren<QWidget *>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
    }

    // Points inside each control's box on the window, as a person would aim.
    void clicks_data()
    {
        // Of these controls only the starfield lets a click close the window; on labels, edges and
        // links it stays open.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("closes");
        QTest::newRow("starfield") << "JvStarfield1" << QPoint(20, 90) << true;
        QTest::newRow("starfield corner") << "JvStarfield1" << QPoint(1, 1) << true;
        QTest::newRow("title") << "StaticText1" << QPoint(142, 30) << false;
        QTest::newRow("author label") << "StaticText2" << QPoint(91, 56) << false;
        QTest::newRow("site label") << "StaticText3" << QPoint(88, 80) << false;
        QTest::newRow("top edge") << "Shape_Up" << QPoint(145, 0) << false;
        QTest::newRow("right edge") << "Shape_Right" << QPoint(289, 50) << false;
        QTest::newRow("left edge") << "Shape_Left" << QPoint(0, 50) << false;
        QTest::newRow("bottom edge") << "Shape_Bottom" << QPoint(145, 103) << false;
        QTest::newRow("mail link") << "HyperLink_EMail" << QPoint(174, 55) << false;
        QTest::newRow("web link") << "HyperLink_Web" << QPoint(173, 79) << false;
        // The links are as wide as their captions, not their 89- and
        // 92-pixel boxes: beside the caption lies the starfield.
        QTest::newRow("beside the mail caption") << "JvStarfield1" << QPoint(216, 55) << true;
        // Both link boxes end at x 218, so x 216 is inside them but past the captions.
        QTest::newRow("beside the web caption") << "JvStarfield1" << QPoint(216, 79) << true;
    }
    void clicks()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QFETCH(bool, closes);
        // First makes sure the point really falls on the named control with the font in use;
        // otherwise the row would be testing some other control.
        QCOMPARE(about->childAt(at), Control(name.toLatin1()));
        QCOMPARE(StillShownAfter([&] { ClickAt(at); }), !closes);
        // A click on a link opens one address, not two, and a click elsewhere opens none.
        QCOMPARE(opened.size(), name.startsWith("HyperLink") ? 1 : 0);
    }

    void clickOnTheWindowItselfCloses()
    {
        // Sent to the window widget itself, at its centre, so no child on top of that point can
        // take the click first.
        QVERIFY(!StillShownAfter([&] { QTest::mouseClick(about, Qt::LeftButton); }));
    }

    void mailLinkOpensAndStarfieldThenCloses()
    {
        auto *link = Control<THyperLink>("HyperLink_EMail");
        bool openAfterLink = false;
        // Both clicks happen in one showing: the first must open the link and leave the window up,
        // the second must close it. ShowModal returns only if the second does so, as nothing else
        // here closes the window.
        QTimer::singleShot(0, about, [&] {
            ClickAt(link->geometry().center());
            openAfterLink = about->isVisible();
            ClickAt(QPoint(20, 90));
        });
        about->ShowModal();
        QVERIFY(openAfterLink);
        QCOMPARE(opened, QList<QUrl>{QUrl(link->Command())});
        QVERIFY(!about->isVisible());
        QCOMPARE(about->result(), int(QDialog::Rejected));
    }

    // The first showing centres the window on the main one; later showings keep that place even if
    // the main window has moved. With no frame around a main window at (100, 100), the place is x
    // 100 + (622 - 290) / 2 = 266 and y 100 + (594 - 104) / 2 = 345.
    void secondShowingAtTheFirstPlace()
    {
        QPoint first;
        StillShownAfter([&] { first = about->frameGeometry().topLeft(); });
        const QRect main = mainWindow->frameGeometry();
        QCOMPARE(first, QPoint(main.x() + (main.width() - 290) / 2,
                               main.y() + (main.height() - 104) / 2));

        mainWindow->move(400, 250);
        // The window system may carry out the move later. Without the wait the second showing
        // could come before it, and an unchanged place would prove nothing.
        QTRY_COMPARE(mainWindow->pos(), QPoint(400, 250));
        QPoint second;
        StillShownAfter([&] { second = about->frameGeometry().topLeft(); });
        QCOMPARE(second, first);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(AboutWindowTest)
#include "test_about_window.moc"
