// The window without a mouse: Tab's reading order, the field view's cursor
// and its seeding keys, F5, and a whole experiment played with keys only.
// Every key goes to the window's QWindow, which hands it to the focused
// control after the window's shortcuts have seen it, as a user's key does.
#include "support/tabchain.h"
#include "support/window.h"

#include "about/aboutwindow.h"
#include "paint/canvas.h"
#include "reports/journalview.h"
#include "ui/controls/colorbox.h"
#include "ui/controls/fieldview.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormic;

namespace {

using Keys = QList<QKeyCombination>;

// Sends keys to the window and checks what they did to the focus, the model, the journal and the
// grabbed pixels of the field view. Tests that send keys activate their window first, because
// QApplication names a focus widget only in an active one; focusName and walk read the tab chain
// from it. The pixel tests compare grabField, which shows the cursor, with plainField, which does
// not, along rings computed from the 8-pixel cell pitch. Two tests carry out the same steps once
// through mouse or handlers and once through keys and expect equal Outcome values.
void press(test::Window &w, QKeyCombination key)
{
    QTest::keyClick(w->windowHandle(), key.key(), key.keyboardModifiers());
}

void press(test::Window &w, const Keys &keys)
{
    for (QKeyCombination key : keys)
        press(w, key);
}

void pressTimes(test::Window &w, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        press(w, key);
}

// Stops the program instead of using QVERIFY, which in a helper would return from the helper alone
// and let the test go on with no focus to read.
void activate(test::Window &w)
{
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.window.get()))
        qFatal("main window not active");
}

QString focusName()
{
    return test::StopName(QApplication::focusWidget());
}

// Tab from the focused control until the focus comes back to it.
QStringList walk(test::Window &w, QKeyCombination key)
{
    QStringList names{focusName()};
    // The bound ends a walk whose focus does not return to the start. The marker added after it
    // makes the list differ from the expected chain, so the comparison fails.
    for (int i = 0; i < 40; ++i) {
        press(w, key);
        if (focusName() == names.first())
            return names;
        names << focusName();
    }
    return names << QStringLiteral("(no cycle)");
}

QImage grabField(test::Window &w)
{
    return w.find<QWidget>("PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The field as the view draws it without any cursor.
QImage plainField(test::Window &w)
{
    QImage image(400, 400, QImage::Format_RGB32);
    w.find<FieldView>("PaintBox1")->Paint(image);
    return image;
}

// The pixels along the border of a box, those inside the view.
QList<QPoint> border(QRect box)
{
    // The ring of a cell at the edge lies partly outside: for cell (0,0) the gap ring starts at
    // -1, so its top and left sides drop out and the remaining points run from 0 to 7.
    QList<QPoint> points;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((x == box.left() || x == box.right() || y == box.top() || y == box.bottom()) && x >= 0 && y >= 0
                && x < 400 && y < 400)
                points << QPoint(x, y);
    return points;
}

// A cell is 7 pixels wide with a gap of 1 after it. The ring of gaps around cell (10,20) therefore
// spans 79 to 87 across and 159 to 167 down.
QRect gapRing(QPoint cell)
{
    return QRect(cell.x() * 8 - 1, cell.y() * 8 - 1, 9, 9);
}

QRect cellFrame(QPoint cell)
{
    return QRect(cell.x() * 8, cell.y() * 8, 7, 7);
}

// The gap ring and one pixel more: the neighbours' edges.
QRect outerRing(QPoint cell)
{
    // For cell (10,20) this is 78 to 88 across. Together with the gap ring and the cell's frame it
    // forms a band 3 pixels thick.
    return gapRing(cell).adjusted(-1, -1, 1, 1);
}

// The places of the controls, for "the layout stayed as it was".
QStringList layoutOf(QWidget *window)
{
    // findChildren descends through the whole tree. Positions are relative to the child's parent,
    // and visibility is part of the text, so a control that hides without moving still counts as a
    // change.
    QStringList places;
    for (const QWidget *child : window->findChildren<QWidget *>())
        places << QStringLiteral("%1 %2,%3 %4x%5 %6")
                      .arg(child->objectName())
                      .arg(child->x())
                      .arg(child->y())
                      .arg(child->width())
                      .arg(child->height())
                      .arg(child->isVisible());
    return places;
}

// From Edit1, which has the focus at start, into the field view.
void enterField(test::Window &w)
{
    // A failed QCOMPARE returns from this helper only; it marks the test as failed, but the caller
    // goes on to its next line.
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    press(w, Qt::SHIFT | Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("PaintBox1"));
}

// What two runs of one experiment must agree on. Both members are held by value, since the window
// of the first run is destroyed before the comparison.
struct Outcome {
    TGrid field;
    QStringList journal;
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void tabFollowsReadingOrder_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("turns");
        QTest::addColumn<QStringList>("chain");
        for (const test::TabChain &chain : test::TabChains())
            QTest::newRow(chain.Row) << chain.Count << chain.Page << chain.Turns << chain.Stops;
    }
    void tabFollowsReadingOrder()
    {
        QFETCH(QString, count);
        QFETCH(int, page);
        QFETCH(int, turns);
        QFETCH(QStringList, chain);
        test::Window w;
        activate(w);
        w.typeCount(count);
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        for (int t = 0; t < turns; ++t)
            w->Timer1Timer();
        w.find<QWidget>(qPrintable(chain.first()))->setFocus(Qt::TabFocusReason);

        const QStringList forward = walk(w, Qt::Key_Tab);
        QCOMPARE(forward, chain);
        // Walking back from A through the chain A, B, C gives A, C, B. Reversing all but the first
        // name restores A, B, C, so one expected chain can check both directions.
        QStringList backward = walk(w, Qt::SHIFT | Qt::Key_Tab);
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, chain);

        // Each next control sits lower, or on the same row further right.
        QWidget *window = w.window.get();
        // The name "tabs" stands for the tab bar, which is looked up by type; the other names are
        // object names. Rectangles are mapped to the window because the controls can have
        // different parents.
        const auto place = [&](const QString &name) {
            QWidget *control = name == QStringLiteral("tabs") ? window->findChild<QTabBar *>()
                                                               : w.find<QWidget>(qPrintable(name));
            return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
        };
        for (qsizetype i = 1; i < chain.size(); ++i) {
            const QRect before = place(chain[i - 1]);
            const QRect next = place(chain[i]);
            // Tops up to 4 pixels apart count as one row: tops of 100 and 103 need the next
            // control to begin beyond the previous one's right edge, while tops of 100 and 105
            // only need it to lie lower.
            const bool sameRow = std::abs(next.top() - before.top()) <= 4;
            QVERIFY2(sameRow ? next.left() > before.right() : next.top() > before.top(),
                     qPrintable(chain[i - 1] + QStringLiteral(" before ") + chain[i]));
        }
    }

    // A new experiment empties the history: the scroll bar has nothing to
    // scroll again and hands the focus on.
    void scrollBarLeavesTheChainWithItsRange()
    {
        test::Window w;
        activate(w);
        w.typeCount(QStringLiteral("2"));
        // The scroll bar gets its range from the recorded turns, so enough of them must pass
        // before Tab can stop there; the check on maximum proves that they did.
        for (int t = 0; t < 700; ++t)
            w->Timer1Timer();
        auto *scroll = w.find<QScrollBar>("ScrollBar1");
        QVERIFY(scroll->maximum() > 0);
        w.find<QWidget>("bAbout")->setFocus(Qt::TabFocusReason);
        press(w, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("ScrollBar1"));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("one.ormic.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"ormic": 1, "viruses": [{"toxic": 40, "speed": 30, "vitality": 30}]})");
        file.close();
        QVERIFY(w->OpenScenario(path));
        QCOMPARE(scroll->maximum(), 0);
        // The focus must land on another control of this window: neither stay on the bar that has
        // lost its range nor vanish, which would leave the keyboard user nowhere.
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != scroll);
        QCOMPARE(QApplication::focusWidget()->window(), w.window.get());
        QVERIFY(!walk(w, Qt::Key_Tab).contains(QStringLiteral("ScrollBar1")));
    }

    void firstFocusIsTheCount()
    {
        test::Window w;
        activate(w);
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
    }

    void cursorKeys_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("no key") << Keys{} << QPoint(0, 0);
        QTest::newRow("right") << Keys{Qt::Key_Right} << QPoint(1, 0);
        QTest::newRow("left at the edge") << Keys{Qt::Key_Left} << QPoint(0, 0);
        QTest::newRow("up at the edge") << Keys{Qt::Key_Up} << QPoint(0, 0);
        QTest::newRow("down down right") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right} << QPoint(1, 2);
        // Arrow keys of the keypad arrive with an extra modifier, which must not stop them from
        // moving the cursor.
        QTest::newRow("keypad arrows") << Keys{Qt::KeypadModifier | Qt::Key_Right, Qt::KeypadModifier | Qt::Key_Down}
                                       << QPoint(1, 1);
        QTest::newRow("end: the row's last cell") << Keys{Qt::Key_Down, Qt::Key_End} << QPoint(49, 1);
        QTest::newRow("home: the row's first cell") << Keys{Qt::Key_Down, Qt::Key_End, Qt::Key_Left, Qt::Key_Home}
                                                     << QPoint(0, 1);
        QTest::newRow("page down: the column's bottom") << Keys{Qt::Key_Right, Qt::Key_PageDown} << QPoint(1, 49);
        // The steps lead to (1,0), (1,49), (1,48) and back to (1,0): the column is kept while the
        // row jumps.
        QTest::newRow("page up: the column's top")
            << Keys{Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_PageUp} << QPoint(1, 0);
        QTest::newRow("ctrl+end: the last corner") << Keys{Qt::CTRL | Qt::Key_End} << QPoint(49, 49);
        QTest::newRow("no step beyond it") << Keys{Qt::CTRL | Qt::Key_End, Qt::Key_Right, Qt::Key_Down}
                                           << QPoint(49, 49);
        QTest::newRow("ctrl+home: the first corner") << Keys{Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_Home}
                                                      << QPoint(0, 0);
    }
    void cursorKeys()
    {
        QFETCH(Keys, keys);
        QFETCH(QPoint, cell);
        test::Window w;
        activate(w);
        w.typeCount(QStringLiteral("1"));
        auto *field = w.find<FieldView>("PaintBox1");
        enterField(w);
        press(w, keys);
        QCOMPARE(field->Cursor(), cell);
        QVERIFY(field->CursorShown());
        QCOMPARE(w.find<QLabel>("StaticText_Coord")->text(),
                 QStringLiteral("(%1,%2)").arg(cell.x() + 1).arg(cell.y() + 1));
        // Drawn where it is, and nowhere else.
        const QImage shown = grabField(w);
        const QImage plain = plainField(w);
        // The outline is white, black, white from the outside in, so that one of its colours
        // contrasts with whatever lies beneath.
        for (QPoint p : border(outerRing(cell)) + border(cellFrame(cell)))
            QCOMPARE(shown.pixel(p), ToQRgb(colors::White));
        for (QPoint p : border(gapRing(cell)))
            QCOMPARE(shown.pixel(p), ToQRgb(colors::Black));
        const QRect ring = outerRing(cell);
        // Sampling one pixel in three each way is enough: a stray outline would be a band 3 pixels
        // thick and 11 long, which cannot slip between the samples.
        for (int y = 0; y < 400; y += 3)
            for (int x = 0; x < 400; x += 3)
                if (!ring.contains(x, y))
                    QCOMPARE(shown.pixel(x, y), plain.pixel(x, y));
    }

    void outlineStandsOutOnEveryColour_data()
    {
        QTest::addColumn<int>("colour");  // -1: an empty cell on an empty field
        QTest::newRow("empty") << -1;
        // A window is opened here merely to read the colour list, so the rows follow whatever
        // colours ColorBox1 offers.
        test::Window w;
        auto *list = w.find<QComboBox>("ColorBox1");
        const std::vector<TColor> colours = ColorsOf(list);
        for (int i = 0; i < list->count(); ++i)
            QTest::newRow(qPrintable(list->itemText(i))) << static_cast<int>(colours[i]);
    }
    void outlineStandsOutOnEveryColour()
    {
        QFETCH(int, colour);
        test::Window w;
        activate(w);
        w.typeCount(QStringLiteral("1"));
        const QPoint cell(10, 20);
        if (colour >= 0) {
            // The cursor cell amid neighbours of its own colour, their black
            // frames next to its ring.
            w.model().Viruses[0].Color = static_cast<TColor>(colour);
            for (int x = 9; x <= 11; ++x)
                for (int y = 19; y <= 21; ++y)
                    w.model().Cell(x, y) = 0;
            w->DrawField();
        }
        const QImage unfocused = grabField(w);
        enterField(w);
        pressTimes(w, Qt::Key_Right, cell.x());
        pressTimes(w, Qt::Key_Down, cell.y());
        QCOMPARE(w.find<FieldView>("PaintBox1")->Cursor(), cell);
        const QImage focused = grabField(w);
        for (QPoint p : border(gapRing(cell)) + border(cellFrame(cell)))
            QVERIFY2(focused.pixel(p) != unfocused.pixel(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // What holds the cell still shows inside the outline.
        const QRgb centre = colour >= 0 ? ToQRgb(static_cast<TColor>(colour)) : ToQRgb(colors::Silver);
        // The centre pixel of cell (10,20) is (83,163), inside the frame that the outline covers.
        QCOMPARE(focused.pixel(cell.x() * 8 + 3, cell.y() * 8 + 3), centre);
    }

    void fieldAndLayoutStayAsTheyWereWithoutTheFocus()
    {
        test::Window w;
        activate(w);
        w.typeCount(QStringLiteral("2"));
        // Pixel (100,100) falls in cell (12,12). The click also moves the focus into the view,
        // which is why Edit1 is focused again before the reference grab.
        w.clickField({100, 100});
        w.find<QWidget>("Edit1")->setFocus(Qt::TabFocusReason);
        const QImage before = grabField(w);
        const QStringList layout = layoutOf(w.window.get());
        QCOMPARE(before, plainField(w));

        enterField(w);
        press(w, Keys{Qt::Key_Down, Qt::Key_Right, Qt::Key_End});
        QVERIFY(grabField(w) != before);
        QCOMPARE(layoutOf(w.window.get()), layout);
        press(w, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        QCOMPARE(grabField(w), before);
        QCOMPARE(layoutOf(w.window.get()), layout);
    }

    // A click gives the view the focus but shows no cursor: the pointer is
    // the mouse user's cursor. The keys go on from the clicked cell.
    void clickFocusShowsNoCursorUntilAKey()
    {
        test::Window w;
        activate(w);
        w.typeCount(QStringLiteral("1"));
        auto *field = w.find<FieldView>("PaintBox1");
        w.clickField({13 * 8 + 2, 7 * 8 + 2});
        QVERIFY(field->hasFocus());
        QVERIFY(!field->CursorShown());
        QCOMPARE(grabField(w), plainField(w));
        press(w, Qt::Key_Right);
        QVERIFY(field->CursorShown());
        // One step right of the clicked cell (13,7); a cursor that had stayed at the corner would
        // now be at (1,0).
        QCOMPARE(field->Cursor(), QPoint(14, 7));
        QCOMPARE(w.find<QLabel>("StaticText_Coord")->text(), QStringLiteral("(15,8)"));
    }

    void seedingKeyIsAClickOnTheCursorCell_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("brush");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("space, brush 1") << QKeyCombination(Qt::Key_Space) << "1" << QPoint(3, 2);
        // From column 48 a brush of 3 reaches past column 49, the last one, and the brush of 2 on
        // row 49 does the same at the bottom, so key and click must treat the edge alike.
        QTest::newRow("return, brush 3 at the right edge") << QKeyCombination(Qt::Key_Return) << "3" << QPoint(48, 10);
        QTest::newRow("keypad enter, brush 2 on the last row")
            << (Qt::KeypadModifier | Qt::Key_Enter) << "2" << QPoint(0, 49);
    }
    void seedingKeyIsAClickOnTheCursorCell()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, brush);
        QFETCH(QPoint, cell);
        // Leaves virus 2 in the cell and virus 1 selected. The brush is set last, so the first
        // click still uses the one the window opened with. Without that click, seeding virus 1
        // would have nothing to overwrite.
        const auto setup = [&](test::Window &w) {
            w.typeCount(QStringLiteral("2"));
            w.clickField({cell.x() * 8 + 1, cell.y() * 8 + 1});  // virus 2 there first
            w.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
            w->ComboBox1Change();
            w.find<QLineEdit>("Edit_Brush")->setText(brush);
        };
        Outcome clicked;
        {
            test::Window w;
            setup(w);
            w.clickField({cell.x() * 8 + 5, cell.y() * 8 + 6});
            clicked = {w.model().Field, w->Journal().Entries()};
        }
        test::Window w;
        activate(w);
        setup(w);
        w.find<QWidget>("Edit1")->setFocus(Qt::TabFocusReason);
        enterField(w);
        // setup clicked in the field, and the cursor follows a click, so it is sent back to (0,0)
        // before the steps are counted.
        press(w, Qt::CTRL | Qt::Key_Home);
        pressTimes(w, Qt::Key_Right, cell.x());
        pressTimes(w, Qt::Key_Down, cell.y());
        press(w, key);
        QCOMPARE(w.model().Field, clicked.field);
        QCOMPARE(w->Journal().Entries(), clicked.journal);
        // Equal runs could both have done nothing; index 0 in the cell shows that virus 1 replaced
        // virus 2.
        QCOMPARE(w.model().Cell(cell.x(), cell.y()), 0);
    }

    void heldSeedingKeyIsOneClick()
    {
        test::Window w;
        activate(w);
        w.typeCount(QStringLiteral("1"));
        enterField(w);
        auto *field = w.find<QWidget>("PaintBox1");
        // Only pressed, not clicked, because a release would end the hold. The entry from this
        // press is counted before the repeat is sent.
        QTest::keyPress(field, Qt::Key_Space);
        const qsizetype entries = w->Journal().Entries().size();
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(field, &repeat);
        QTest::keyRelease(field, Qt::Key_Space);
        QCOMPARE(w->Journal().Entries().size(), entries);
    }

    void f5StartsAndStopsLikeTheButton_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("in the count") << "1" << "Edit1" << true;
        QTest::newRow("in the field") << "1" << "PaintBox1" << true;
        QTest::newRow("in the journal") << "1" << "RichEdit1" << true;
        QTest::newRow("no virus: the button is disabled") << "0" << "Edit1" << false;
    }
    void f5StartsAndStopsLikeTheButton()
    {
        QFETCH(QString, count);
        QFETCH(QString, focus);
        QFETCH(bool, toggles);
        test::Window w;
        activate(w);
        w.typeCount(count);
        // The journal sits on page 1, and a control on a page that is not showing could not take
        // the focus.
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(focus == QStringLiteral("RichEdit1") ? 1 : 0);
        w.find<QWidget>(qPrintable(focus))->setFocus(Qt::TabFocusReason);
        auto *start = w.find<QPushButton>("Button_Start");
        auto *timer = w.find<QTimer>("Timer1");
        press(w, Qt::Key_F5);
        // In the row with no virus neither press may start the timer or change the caption: F5
        // must not go round the button's disabled state.
        QCOMPARE(timer->isActive(), toggles);
        QCOMPARE(start->text(), toggles ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
        press(w, Qt::Key_F5);
        QVERIFY(!timer->isActive());
        QCOMPARE(start->text(), QStringLiteral("Старт"));
        QCOMPARE(focusName(), focus);
    }

    // Two strains, a parameter, seedings of both, a run, the About window:
    // keys only, against the same experiment done through the handlers.
    void wholeExperimentWithKeysOnly()
    {
        // Both windows get this seed, so the viruses' starting values and the random draws of the
        // run agree.
        const std::uint64_t seed = 5;
        const int turns = 12;
        Outcome expected;
        int toxic = 0;
        {
            test::Window w(seed);
            w.typeCount(QStringLiteral("2"));
            // Read before the slider is cleared: the points it frees pay for the two added to
            // speed, which is why at least 2 are demanded below.
            toxic = w.model().Viruses[1].Toxic;
            w.find<QSlider>("TrackBar_Toxic")->setValue(0);
            w.find<QSlider>("TrackBar_Speed")->setValue(w.model().Viruses[1].Speed + 2);
            auto *combo = w.find<QComboBox>("ComboBox1");
            combo->setCurrentIndex(0);
            w->ComboBox1Change();
            w.clickField({3 * 8, 2 * 8});
            combo->setCurrentIndex(1);
            w->ComboBox1Change();
            w.find<QLineEdit>("Edit_Brush")->setText(QStringLiteral("2"));
            w.clickField({40 * 8, 45 * 8});
            w->Button_StartClick();
            for (int i = 0; i < turns; ++i)
                w->Timer1Timer();
            w->Button_StartClick();
            expected = {w.model().Field, w->Journal().Entries()};
        }
        QVERIFY2(toxic >= 2, "the seed must give virus 2 toxicity to move");

        test::Window w(seed);
        activate(w);
        Model &m = w.model();
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        press(w, Keys{Qt::Key_Up, Qt::Key_Up});
        QCOMPARE(m.VirusCount, 2);

        // Virus 2 is selected: its toxicity to the reserve, two points to speed.
        press(w, Keys{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
        QCOMPARE(focusName(), QStringLiteral("TrackBar_Toxic"));
        const int speed = m.Viruses[1].Speed;
        // Home drops the toxicity to 0 and each Right adds one to speed. A toxicity of 30 would
        // thus leave 30 - 2 = 28 in the reserve.
        press(w, Keys{Qt::Key_Home, Qt::Key_Tab, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(m.Viruses[1].Toxic, 0);
        QCOMPARE(m.Viruses[1].Speed, speed + 2);
        QCOMPARE(m.Viruses[1].PointsLeft, toxic - 2);

        // Virus 1 onto cell (3, 2).
        press(w, Keys{Qt::SHIFT | Qt::Key_Tab, Qt::SHIFT | Qt::Key_Tab, Qt::SHIFT | Qt::Key_Tab});
        QCOMPARE(focusName(), QStringLiteral("ComboBox1"));
        press(w, Qt::Key_Up);
        QCOMPARE(w.find<QComboBox>("ComboBox1")->currentIndex(), 0);
        press(w, Keys{Qt::SHIFT | Qt::Key_Tab, Qt::SHIFT | Qt::Key_Tab});
        QCOMPARE(focusName(), QStringLiteral("PaintBox1"));
        press(w, Keys{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down});
        QCOMPARE(w.find<QLabel>("StaticText_Coord")->text(), QStringLiteral("(4,3)"));
        press(w, Qt::Key_Space);
        QCOMPARE(m.Cell(3, 2), 0);

        // Virus 2 with a brush of 2 onto (40, 45).
        press(w, Keys{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down});
        QCOMPARE(w.find<QComboBox>("ComboBox1")->currentIndex(), 1);
        // The Tab counts depend on the stops of the page shown: five lead from ComboBox1 to
        // Edit_Brush, and seven back lead past ComboBox1 and Edit1 to the field.
        pressTimes(w, Qt::Key_Tab, 5);
        QCOMPARE(focusName(), QStringLiteral("Edit_Brush"));
        press(w, Qt::Key_Up);
        QCOMPARE(w->BrushSize(), 2);
        // pressTimes takes a bare key without modifiers, so the Shift+Tab steps are looped here.
        for (int i = 0; i < 7; ++i)
            press(w, Qt::SHIFT | Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("PaintBox1"));
        // From the last cell (49,49), nine steps left and four up give (40,45).
        press(w, Qt::CTRL | Qt::Key_End);
        pressTimes(w, Qt::Key_Left, 9);
        pressTimes(w, Qt::Key_Up, 4);
        press(w, Qt::Key_Return);
        for (int x = 40; x <= 41; ++x)
            for (int y = 45; y <= 46; ++y)
                QCOMPARE(m.Cell(x, y), 1);
        QCOMPARE(w->Journal().Entries().mid(0, 4),
                 (QStringList{QStringLiteral("#addХод 0: Добавлен Virus #1"), QStringLiteral("#addХод 0: Добавлен Virus #2"),
                              QStringLiteral("#atmХод 0: Экземпляры Virus #1 занесены в клетку (4,3)"),
                              QStringLiteral("#atmХод 0: Экземпляры Virus #2 занесены в диапазон клеток (41,46):(43,48)")}));

        // The run: F5 starts it, the turns pass, F5 stops it.
        auto *timer = w.find<QTimer>("Timer1");
        press(w, Qt::Key_F5);
        QVERIFY(timer->isActive());
        // The ticks are called here rather than awaited, so that the test
        // knows how many turns passed.
        for (int i = 0; i < turns; ++i)
            w->Timer1Timer();
        QVERIFY(timer->isActive());
        press(w, Qt::Key_F5);
        QVERIFY(!timer->isActive());
        QCOMPARE(w.find<QPushButton>("Button_Start")->text(), QStringLiteral("Старт"));
        QCOMPARE(m.Turn, turns);

        // F1 opens the About window; a typed character closes it.
        auto *about = w->findChild<TfmAbout *>(QStringLiteral("fmAbout"));
        bool opened = false;
        // Queued before F1, since that key press returns only when the dialog has closed. The
        // window handle is fetched inside the lambda, once the dialog is showing and has one.
        QTimer::singleShot(0, about, [&] {
            opened = about->isVisible() && QApplication::activeModalWidget() == about;
            QTest::keyClick(about->windowHandle(), 'q');
        });
        press(w, Qt::Key_F1);
        QVERIFY(opened);
        QVERIFY(!about->isVisible());

        // Field and journal are compared last, so a key that seeded once too often, a turn too
        // many or a change made while the About window was open would show up.
        QCOMPARE(m.Field, expected.field);
        QCOMPARE(w->Journal().Entries(), expected.journal);
        QCOMPARE(m.Turn, turns);
        QVERIFY(!timer->isActive());
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
