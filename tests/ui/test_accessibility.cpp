// What a screen reader finds in the window: a name for every control, the
// words of the labels beside them, the field view's cursor cell, and the
// journal as text.
#include "support/arena.h"
#include "support/screen.h"
#include "support/window.h"

#include "ui/controls/fieldview.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace ormic;

namespace {

// The interface belongs to Qt and is not deleted here. When there is none, the text returned
// differs from the expected captions, so a comparison fails with a readable reason instead of
// dereferencing null.
QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QStringLiteral("(no interface)");
}

// What a user can see and use: every control that takes the focus or a
// click, and every leaf the screen shows, labels and charts included (a
// scroll area's viewport stands for its scroll area).
QList<QWidget *> usableControls(QWidget *window)
{
    QList<QWidget *> controls;
    // The two passes below overlap, for example on a visible button, so a widget already listed is
    // skipped.
    const auto add = [&](QWidget *w) {
        if (!controls.contains(w))
            controls << w;
    };
    // A widget that hands its focus to another is reached as that one.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && !w->focusProxy()
            && (w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w)
                || qobject_cast<QAbstractSlider *>(w)))
            add(w);
    // The second pass brings in what takes neither focus nor clicks, such as labels. A viewport is
    // a leaf here, but its name is looked for on the scroll area that owns it.
    for (QWidget *w : test::Controls(window)) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        add(area && area->viewport() == w ? area : w);
    }
    return controls;
}

} // namespace

// Each test builds its own window, so no typed count, cursor position or journal entry passes from
// one to the next. Functions ending in _data supply rows, and Qt Test runs the matching function
// once for each row.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:

    // The chosen item is the open list's current one, where the keys start
    // from; while the list is closed it is only selected, for a reader that
    // asks the list.
    void dropDownsOpenOnTheirChosenItem()
    {
        test::Window w;
        QVERIFY(w->OpenScenario(test::Example("hundred.json")));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        for (const char *name : {"ComboBox1", "ColorBox1"}) {
            auto *box = w.find<QComboBox>(name);
            // Index 2 is used below, so the list needs at least three items.
            QVERIFY(box->count() > 2);
            box->setCurrentIndex(2);
            // The list is still closed here, so this checks the selection alone; the current index
            // is checked once it is open.
            QVERIFY(box->view()->selectionModel()->isRowSelected(2, box->rootModelIndex()));
            box->showPopup();
            // The list may not be visible as soon as showPopup returns, so the check is retried
            // until it is or the time runs out.
            QTRY_VERIFY(box->view()->isVisible());
            QCOMPARE(box->view()->currentIndex().row(), 2);
            box->hidePopup();
        }
    }
    // The count is text because it is typed into the edit. Each page has a row of its own, since
    // controls on a page that is not shown are not visible and would not be collected.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("page");
        QTest::newRow("at start") << "0" << 0;
        QTest::newRow("two viruses, chart page") << "2" << 0;
        QTest::newRow("two viruses, journal page") << "2" << 1;
        QTest::newRow("two viruses, arena page") << "2" << 2;
    }
    void everyControlHasAName()
    {
        QFETCH(QString, count);
        QFETCH(int, page);
        test::Window w;
        w.typeCount(count);
        // The page is turned before the controls are gathered, because usableControls takes only
        // what is visible at that moment.
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        const QList<QWidget *> controls = usableControls(w.window.get());
        // Without a lower bound, an empty list would pass the loop below without checking
        // anything.
        QVERIFY(controls.size() > 10);
        for (QWidget *control : controls) {
            // The class name is added because a widget without an objectName could not be told
            // from the message otherwise.
            const QString what = control->objectName() + QStringLiteral(" (") + control->metaObject()->className()
                                 + QStringLiteral(")");
            QVERIFY2(!accessibleText(control, QAccessible::Name).isEmpty(), qPrintable(what));
        }
        // The tabs are read by their captions.
        QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(w->findChild<QTabBar *>());
        QVERIFY(tabs->childCount() >= 2);  // then its scroll buttons
        // The tabs come first among the children, in page order, so 0, 1 and 2 are the same
        // numbers the page column uses.
        QCOMPARE(tabs->child(0)->text(QAccessible::Name), QStringLiteral("График"));
        QCOMPARE(tabs->child(1)->text(QAccessible::Name), QStringLiteral("Журнал"));
        QCOMPARE(tabs->child(2)->text(QAccessible::Name), QStringLiteral("Арена"));
    }

    // Rows name controls from several pages at once. They are found by objectName, which works for
    // hidden widgets too, so no page has to be opened first.
    void namesAreTheWordsBesideTheControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("count") << "Edit1" << "Количество вирусов";
        QTest::newRow("virus list") << "ComboBox1" << "Вирус";
        QTest::newRow("colour list") << "ColorBox1" << "Цвет";
        QTest::newRow("toxicity") << "TrackBar_Toxic" << "Токсичность";
        QTest::newRow("breeding speed") << "TrackBar_Speed" << "Скорость размножения";
        QTest::newRow("vitality") << "TrackBar_Vitality" << "Живучесть";
        QTest::newRow("brush") << "Edit_Brush" << "Размер кисти";
        QTest::newRow("simulation speed") << "TrackBar_ProgressSpeed" << "Медленно — Быстро";
        QTest::newRow("clear") << "Button_Dihlofos" << "Дихлофос!";
        QTest::newRow("start") << "Button_Start" << "Старт";
        QTest::newRow("field") << "PaintBox1" << "Поле";
        QTest::newRow("help") << "bAbout" << "О программе...";
        QTest::newRow("history scroll bar") << "ScrollBar1" << "Прокрутка графика";
        QTest::newRow("journal") << "RichEdit1" << "Журнал";
        QTest::newRow("a filter") << "CheckBox_AddAtom" << "Заселение";
        QTest::newRow("runs") << "Edit_Runs" << "Прогонов";
        QTest::newRow("turn limit") << "Edit_Turns" << "Предел ходов";
        QTest::newRow("batch seed") << "Edit_Seed" << "Посев";
        QTest::newRow("fresh seed") << "Button_NewSeed" << "Новый посев";
        QTest::newRow("play") << "Button_Play" << "Играть";
        QTest::newRow("stop the batch") << "Button_ArenaStop" << "Стоп";
        // This name carries figures, so the row holds for a window in which no batch has been
        // played.
        QTest::newRow("progress") << "ProgressBar_Arena" << "Сделано прогонов: 0 из 200";
        QTest::newRow("summary") << "Table_Strains" << "Итоги серии";
        QTest::newRow("runs list") << "Button_Runs" << "Прогоны...";
        QTest::newRow("save the batch") << "Button_Export" << "Сохранить...";
        QTest::newRow("sweep step") << "ComboBox_Step" << "Шаг";
        QTest::newRow("runs per split") << "Edit_SweepRuns" << "Прогонов на вариант";
        QTest::newRow("racing") << "CheckBox_Race" << "Гонка";
        QTest::newRow("sweep") << "Button_Sweep" << "Перебрать";
        QTest::newRow("tournament") << "Button_Tournament" << "Турнир";
        QTest::newRow("the last map") << "Button_SweepMap" << "Карта перебора";
    }
    void namesAreTheWordsBesideTheControls()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        // find reads the name as Latin-1, so the control column must keep to plain Latin names.
        QWidget *widget = w.find<QWidget>(qPrintable(control));
        QCOMPARE(accessibleText(widget, QAccessible::Name), name);
        // A drop-down list's chosen item is its value, not its name.
        if (auto *list = qobject_cast<QComboBox *>(widget)) {
            // An empty text would make the value check below pass by comparing nothing with
            // nothing.
            QVERIFY(!list->currentText().isEmpty());
            QCOMPARE(accessibleText(widget, QAccessible::Value), list->currentText());
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            QCOMPARE(face->role(), QAccessible::ComboBox);
            QCOMPARE(face->childCount(), 1);
            // The pointers are compared, so the child must be the box's own list view and not
            // merely something with the same role.
            QCOMPARE(face->child(0)->object(), static_cast<QObject *>(list->view()));
            // The chosen item is the one selected item of the list.
            QAccessibleInterface *items = face->child(0);
            // Every selected item is collected instead of stopping at the first, so no selection
            // and a double selection both fail the comparison.
            QStringList selected;
            for (int i = 0; i < items->childCount(); ++i)
                if (items->child(i)->state().selected)
                    selected << items->child(i)->text(QAccessible::Name);
            QCOMPARE(selected, QStringList{list->currentText()});
        }
    }

    void labelsPointAtTheirControls_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("control");
        QTest::newRow("count") << "Label2" << "Edit1";
        QTest::newRow("toxicity") << "Label_Toxic" << "TrackBar_Toxic";
        QTest::newRow("breeding speed") << "Label_Speed" << "TrackBar_Speed";
        QTest::newRow("vitality") << "Label_Vitality" << "TrackBar_Vitality";
        QTest::newRow("brush") << "Label3" << "Edit_Brush";
        QTest::newRow("runs") << "Label_Runs" << "Edit_Runs";
        QTest::newRow("turn limit") << "Label_Turns" << "Edit_Turns";
        QTest::newRow("batch seed") << "Label_Seed" << "Edit_Seed";
        QTest::newRow("sweep step") << "Label_Step" << "ComboBox_Step";
        QTest::newRow("runs per split") << "Label_SweepRuns" << "Edit_SweepRuns";
    }
    // Qt can name a control after the label whose buddy it is, and a mnemonic in the label moves
    // the focus there. Comparing pointers makes sure the label leads to this very control.
    void labelsPointAtTheirControls()
    {
        QFETCH(QString, label);
        QFETCH(QString, control);
        test::Window w;
        QCOMPARE(w.find<QLabel>(qPrintable(label))->buddy(), w.find<QWidget>(qPrintable(control)));
    }

    void fieldTellsTheCursorCellAndWhatHoldsIt()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        w.clickField({3 * 8, 2 * 8});  // virus 2 at (3, 2); the click moves the cursor there
        auto *field = w.find<FieldView>("PaintBox1");
        // The model counts cells from 0 and the spoken text from 1. Cells are 8 pixels wide, so
        // the click at pixel (24, 16) lands in cell (3, 2), which is read as (4,3).
        QCOMPARE(accessibleText(field, QAccessible::Description), QStringLiteral("Клетка (4,3): Virus #2"));
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->role(), QAccessible::Canvas);

        // One step right takes the cursor from cell (3, 2) to (4, 2), which is read as (5,3). The
        // steps below stay on that cell, so the order of the checks matters.
        QTest::keyClick(field, Qt::Key_Right);
        QCOMPARE(accessibleText(field, QAccessible::Description), QStringLiteral("Клетка (5,3): пусто"));

        // Seeding at the cursor changes what holds it.
        w.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
        // Setting the index in code does not emit activated(), which Qt keeps for a user's choice,
        // so the handler is called directly to make the first virus the chosen one.
        w->ComboBox1Change();
        // Space seeds the chosen virus without moving the cursor, so the same coordinates are
        // expected with a new holder.
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(accessibleText(field, QAccessible::Description), QStringLiteral("Клетка (5,3): Virus #1"));

        // A turn that changes the cell is read afresh, with no key pressed.
        w.model().Cell(4, 2) = 1;
        // A cell stores the virus's index counted from 0, so the 1 written above is read as Virus
        // #2. The description has to come from the model when asked, as nothing has told the view
        // of the change.
        QCOMPARE(accessibleText(field, QAccessible::Description), QStringLiteral("Клетка (5,3): Virus #2"));
    }

    void journalReadsAsText()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        auto *journal = w.find<QPlainTextEdit>("RichEdit1");
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(journal);
        QCOMPARE(face->role(), QAccessible::EditableText);
        QAccessibleTextInterface *text = face->textInterface();
        // textInterface gives null for an object that offers no text, and QVERIFY leaves the test
        // before the pointer is used.
        QVERIFY(text);
        // The whole journal is compared, from offset 0 to the character count. Typing 2 into a new
        // window must give one entry for each virus, in order, with nothing before, between or
        // after them.
        QCOMPARE(text->text(0, text->characterCount()),
                 QStringLiteral("Ход 0: Добавлен Virus #1\nХод 0: Добавлен Virus #2"));
    }
};

// QTEST_MAIN supplies main and the application object that widgets need. The class uses Q_OBJECT
// inside a .cpp file, so its generated moc code must be included after it, or the program does not
// link.
QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
