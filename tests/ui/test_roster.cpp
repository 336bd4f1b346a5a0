// The roster of viruses and the parameter panel, through the real window.
#include "support/window.h"

#include "paint/canvas.h"
#include "ui/controls/tag.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

using namespace ormic;

namespace {

// One parameter's slider with the label that shows its number. The pointers are borrowed from the
// window, so a Panel is of use only while that window lives.
struct Panel {
    QSlider *slider;
    QLabel *value;
};

std::array<Panel, 3> panels(test::Window &w)
{
    // The order matters: entry 0 is Toxic, 1 is Speed and 2 is Vitality, one less than the kind
    // that Parameter() takes. The checks below pair them as p[kind - 1].
    return {{{w.find<QSlider>("TrackBar_Toxic"), w.find<QLabel>("Label_Toxic_V")},
             {w.find<QSlider>("TrackBar_Speed"), w.find<QLabel>("Label_Speed_V")},
             {w.find<QSlider>("TrackBar_Vitality"), w.find<QLabel>("Label_Vitality_V")}}};
}

// The panel shows the selected virus: colour, sliders, tags, labels, reserve.
void expectLoaded(test::Window &w, int index)
{
    // A failed QCOMPARE returns from this helper only; the test is marked as failed, but its
    // remaining lines still run.
    auto *combo = w.find<QComboBox>("ComboBox1");
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(combo->currentText(), QStringLiteral("Virus #%1").arg(index + 1));
    TVirus &v = w.model().Viruses[index];
    QCOMPARE(w.find<QComboBox>("ColorBox1")->currentData().toUInt(), v.Color);
    const auto p = panels(w);
    for (int kind = 1; kind <= 3; ++kind) {
        QCOMPARE(p[kind - 1].slider->value(), int(Parameter(v, kind)));
        // The slider's tag must hold the same number as the slider itself, after a load as well as
        // after a move that was refused.
        QCOMPARE(Tag(p[kind - 1].slider), int(Parameter(v, kind)));
        QCOMPARE(p[kind - 1].value->text(), QString::number(Parameter(v, kind)));
    }
    QCOMPARE(w.find<QLabel>("Label_PointsLeft")->text(), QString::number(v.PointsLeft));
}

// The number of viruses is kept in three places, the combo box, the vector and VirusCount, and
// they must agree. Both panels are enabled only while there is at least one virus.
void expectRosterSize(test::Window &w, int n)
{
    QCOMPARE(w.find<QComboBox>("ComboBox1")->count(), n);
    QCOMPARE(int(w.model().Viruses.size()), n);
    QCOMPARE(int(w.model().VirusCount), n);
    QCOMPARE(w.find<QWidget>("Panel_Control")->isEnabled(), n > 0);
    QCOMPARE(w.find<QWidget>("Panel_Image")->isEnabled(), n > 0);
}

// Chooses a virus as a user would. Qt sends activated() only for a choice made by the user, so
// after setCurrentIndex() the signal has to be emitted by hand.
void pick(test::Window &w, int index)
{
    auto *combo = w.find<QComboBox>("ComboBox1");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

class RosterTest : public QObject {
    Q_OBJECT

private slots:
    void colourListIsTrimmedToThirteenWithRedStored()
    {
        test::Window w;
        auto *box = w.find<QComboBox>("ColorBox1");
        const QStringList names{"Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                                "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua"};
        QCOMPARE(box->count(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(box->itemText(i), names[i]);
        // With no virus yet the box already stands on Red, the eighth name, hence index 7 below.
        // Its stored number 0x0000FF has red in the lowest byte.
        QCOMPARE(box->currentText(), QStringLiteral("Red"));
        QCOMPARE(box->itemData(7).toUInt(), 0x0000FFu);
    }

    // The snapshot taken with two viruses must equal the first two entries of the one taken with
    // five, so growing may not touch those already there. A new virus has its 100 points fully
    // spent and a colour from the list.
    void growingAddsAtTheEndAndSelectsTheLast()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        const QStringList before = w.snapshot();
        w.typeCount(QStringLiteral("5"));
        expectRosterSize(w, 5);
        QCOMPARE(w.snapshot().mid(0, 2), before);
        for (int i = 0; i < 5; ++i) {
            const TVirus &v = w.model().Viruses[i];
            QCOMPARE(v.Toxic + v.Speed + v.Vitality, 100);
            QCOMPARE(v.PointsLeft, 0);
            QVERIFY(w.find<QComboBox>("ColorBox1")->findData(v.Color) >= 0);
        }
        expectLoaded(w, 4);
    }

    void shrinkingErasesTheRemovedVirusesCells()
    {
        test::Window w;
        w.typeCount(QStringLiteral("3"));
        for (int v = 0; v < 3; ++v) {
            // The click places cells of the selected virus, so the choice has to come first. The
            // clicks fall at x = 4, 44 and 84, which are cells 0, 5 and 10 of the top row at 8
            // pixels a cell.
            pick(w, v);
            w.clickField({v * 40 + 4, 4});
        }
        // Virus 2 is selected and then removed, so the panel must move on to one that still
        // exists.
        pick(w, 2);
        w.typeCount(QStringLiteral("1"));
        expectRosterSize(w, 1);
        QCOMPARE(w.model().Cell(0, 0), 0);
        QCOMPARE(w.model().Cell(5, 0), EmptyCell);
        QCOMPARE(w.model().Cell(10, 0), EmptyCell);
        // The removed viruses' cells have to go from both grids, since a number left in either
        // would point past the end of the roster.
        QVERIFY(w.model().NextField == w.model().Field);
        expectLoaded(w, 0);
    }

    // The selection goes to the last virus even when the selected one survives: with 0 selected,
    // going from 3 to 2 selects 1.
    void shrinkKeepingTheSelectedVirusSelectsTheLast()
    {
        test::Window w;
        w.typeCount(QStringLiteral("3"));
        pick(w, 0);
        expectLoaded(w, 0);
        w.typeCount(QStringLiteral("2"));
        expectRosterSize(w, 2);
        expectLoaded(w, 1);
    }

    // The reserve grows to the right of its left edge, the values to the
    // left of their right edge; each shows 0 ... 100 whole.
    void numbersShowWhole()
    {
        test::Window w;
        auto *reserve = w.find<QLabel>("Label_PointsLeft");
        // Compares the width of the text in the label's own font with the room inside the label,
        // so a clipped digit fails.
        const auto whole = [](const QLabel *label) {
            return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
        };
        QCOMPARE(reserve->text(), QStringLiteral("100"));
        QVERIFY(whole(reserve));
        QCOMPARE(reserve->x(), 47);
        w.typeCount(QStringLiteral("1"));
        const auto p = panels(w);
        std::array<int, 3> rightEdges{};
        for (int k = 0; k < 3; ++k)
            rightEdges[k] = p[k].value->geometry().right();
        // Lowering all three to 0 returns every point, so the reserve reads 100. Raising one to
        // 100 then spends the lot, so each label is seen with its widest text.
        for (int k = 0; k < 3; ++k) {
            for (int other = 0; other < 3; ++other)
                p[other].slider->setValue(0);
            QCOMPARE(reserve->text(), QStringLiteral("100"));
            QVERIFY(whole(reserve));
            p[k].slider->setValue(100);
            QCOMPARE(p[k].value->text(), QStringLiteral("100"));
            QVERIFY2(whole(p[k].value), qPrintable(p[k].value->objectName()));
            QCOMPARE(p[k].value->geometry().right(), rightEdges[k]);
            QCOMPARE(reserve->text(), QStringLiteral("0"));
        }
        QCOMPARE(reserve->x(), 47);
    }

    void emptyingTheRoster()
    {
        test::Window w;
        w.typeCount(QStringLiteral("4"));
        w.clickField({4, 4});
        w.typeCount(QStringLiteral("0"));
        expectRosterSize(w, 0);
        QCOMPARE(w.find<QComboBox>("ComboBox1")->currentText(), QString());
        for (std::uint8_t cell : w.model().Field)
            QCOMPARE(cell, EmptyCell);
        // Numbering starts afresh after the roster was emptied.
        w.typeCount(QStringLiteral("1"));
        QCOMPARE(w.find<QComboBox>("ComboBox1")->itemText(0), QStringLiteral("Virus #1"));
    }

    void emptyTextMeansZero()
    {
        test::Window w;
        w.typeCount(QStringLiteral("3"));
        w.typeCount(QString());
        expectRosterSize(w, 0);
        QVERIFY(w.errors.isEmpty());
    }

    // A 0 typed in front of the 2 changes the text but not the number. Unlike a real change of
    // size, this keeps virus 0 selected instead of going to the last.
    void sameNumberReloadsTheSelection()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        pick(w, 0);
        const QStringList before = w.snapshot();
        auto *edit = w.find<QLineEdit>("Edit1");
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_0);
        QCOMPARE(edit->text(), QStringLiteral("02"));
        expectRosterSize(w, 2);
        QCOMPARE(w.snapshot(), before);
        expectLoaded(w, 0);
    }

    // Each key takes effect at once, so typing 12 passes through a roster of one virus.
    void typingTwelveMakesOneThenTwelve()
    {
        test::Window w;
        auto *edit = w.find<QLineEdit>("Edit1");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_1);
        expectRosterSize(w, 1);
        QTest::keyClick(edit, Qt::Key_2);
        expectRosterSize(w, 12);
        QTest::keyClick(edit, Qt::Key_3);  // a third digit cannot be typed
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    // Typing stops at two digits, so 100 is reached by stepping up from 99. Both the key and the
    // button stop there, and stepping down from 100 still works.
    void upArrowReachesAHundredAndStops()
    {
        test::Window w;
        w.typeCount(QStringLiteral("99"));
        auto *edit = w.find<QLineEdit>("Edit1");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("100"));
        expectRosterSize(w, 100);
        QCOMPARE(w.find<QComboBox>("ComboBox1")->itemText(99), QStringLiteral("Virus #100"));
        QTest::mouseClick(w.find<QWidget>("UpDown1")->findChild<QWidget *>("Up"), Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("100"));
        expectRosterSize(w, 100);
        QTest::keyClick(edit, Qt::Key_Down);
        expectRosterSize(w, 99);
    }

    void arrowsStepFromAnEmptyEditAsFromZero()
    {
        test::Window w;
        w.typeCount(QStringLiteral("5"));
        w.typeCount(QString());
        auto *edit = w.find<QLineEdit>("Edit1");
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("1"));
        expectRosterSize(w, 1);
        w.typeCount(QString());
        QTest::keyClick(edit, Qt::Key_Down);  // nothing below 0, but the text reads 0 again
        QCOMPARE(edit->text(), QStringLiteral("0"));
        expectRosterSize(w, 0);
    }

    // The last rows are harder than they look: Unicode counts the two foreign digits as digits
    // too, and 123 is a plain number, but too long.
    void badNumbersChangeNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("minus") << "-5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("leading space") << " 7";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("plus") << "+3";
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663");
        QTest::newRow("fullwidth digits") << QString::fromUtf8("\uFF15");
        QTest::newRow("three digits") << "123";
    }
    void badNumbersChangeNothing()
    {
        QFETCH(QString, text);
        test::Window w;
        w.typeCount(QStringLiteral("4"));
        w.clickField({4, 4});
        const QStringList before = w.snapshot();
        // A copy of the grid, to compare with after both attempts.
        const TGrid field = w.model().Field;
        auto *edit = w.find<QLineEdit>("Edit1");
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), QStringLiteral("4"));  // refused by the edit
        // Text the program itself sets is read the same way: reported, nothing changed.
        edit->setText(text);
        // One report in all, for the text set by the program; the refused paste adds none.
        QCOMPARE(w.errors.size(), 1);
        expectRosterSize(w, 4);
        QCOMPARE(w.snapshot(), before);
        QVERIFY(w.model().Field == field);
    }

    void aNewVirusMustLowerBeforeItRaises()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        TVirus &v = w.model().Viruses[0];
        const auto p = panels(w);
        // Pick kinds to lower and raise that have room for the moves.
        const int low = v.Toxic >= 10 ? 0 : 2;
        // The three values add up to 100. If Toxic is at least 10, Speed is at most 90 and can
        // rise by 10; otherwise Toxic itself is below 10 and has the room.
        const int high = low == 0 ? 1 : 0;
        const int lowStart = p[low].slider->value();
        const int highStart = p[high].slider->value();

        p[high].slider->setValue(highStart + 1);  // reserve 0 pays nothing
        QCOMPARE(p[high].slider->value(), highStart);
        p[low].slider->setValue(lowStart - 10);
        QCOMPARE(v.PointsLeft, 10);
        QCOMPARE(w.find<QLabel>("Label_PointsLeft")->text(), QStringLiteral("10"));
        p[high].slider->setValue(highStart + 11);  // more than the reserve in one move: refused whole
        QCOMPARE(p[high].slider->value(), highStart);
        QCOMPARE(v.PointsLeft, 10);
        p[high].slider->setValue(highStart + 10);
        QCOMPARE(v.PointsLeft, 0);
        // The panel index counts from 0 and Parameter() from 1, hence the 1 added.
        QCOMPARE(int(Parameter(v, high + 1)), highStart + 10);
        expectLoaded(w, 0);
    }

    void endKeyIsRefusedWholeAndSlowDragIsPaidStepByStep()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        TVirus &v = w.model().Viruses[0];
        auto *toxic = w.find<QSlider>("TrackBar_Toxic");
        auto *vitality = w.find<QSlider>("TrackBar_Vitality");
        // Frees 5 points, the whole budget for Toxic below.
        vitality->setValue(vitality->value() - 5);
        const int start = toxic->value();
        toxic->setFocus();
        QTest::keyClick(toxic, Qt::Key_End);
        QCOMPARE(toxic->value(), start);
        // Eight steps of one point with 5 in reserve: the first five are paid and the last three
        // refused, so a start of 30 ends at 35.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(toxic, Qt::Key_Right);
        QCOMPARE(toxic->value(), start + 5);
        QCOMPARE(v.PointsLeft, 0);
        QCOMPARE(w.find<QLabel>("Label_Toxic_V")->text(), QString::number(start + 5));
    }

    void switchingVirusesChangesNone()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        // Growing left the last virus selected, so this gives virus 1 a reserve and makes the two
        // differ. Loading a virus moves the sliders too, and those moves must not be booked as
        // spending.
        w.find<QSlider>("TrackBar_Speed")->setValue(0);
        const QStringList before = w.snapshot();
        for (int i = 0; i < 4; ++i) {
            pick(w, i % 2);
            expectLoaded(w, i % 2);
        }
        QCOMPARE(w.snapshot(), before);
    }

    void colourChangeDuringARunRepaintsTheField()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.clickField({84, 84});
        QTest::mouseClick(w.find<QPushButton>("Button_Start"), Qt::LeftButton);
        auto *box = w.find<QComboBox>("ColorBox1");
        const int aqua = box->findText(QStringLiteral("Aqua"));
        // As in pick(), activated() must follow by hand. Aqua is 0xFFFF00 because blue is the
        // highest byte and red the lowest; ToQRgb turns that into the form a pixel has.
        box->setCurrentIndex(aqua);
        emit box->activated(aqua);
        QCOMPARE(w.model().Viruses[0].Color, 0xFFFF00u);
        // No turn is awaited after the change, so the pixel shows the repaint itself.
        const QImage field = w.find<QWidget>("PaintBox1")->grab().toImage();
        QCOMPARE(field.pixel(84, 84), ToQRgb(0xFFFF00));
        QVERIFY(w.find<QTimer>("Timer1")->isActive());
    }

    void randomSliderMovesKeepEveryVirusWhole()
    {
        test::Window w;
        w.typeCount(QStringLiteral("5"));
        // The fixed seed gives the same moves on each run, so a failure can be repeated.
        QRandomGenerator random(42);
        const auto p = panels(w);
        for (int step = 0; step < 2000; ++step) {
            if (random.bounded(10) == 0)
                pick(w, random.bounded(5));
            QSlider *slider = p[random.bounded(3)].slider;
            // Jumps, single steps and runs to either end mix moves that the reserve can pay with
            // moves it must refuse.
            switch (random.bounded(4)) {
            case 0: slider->setValue(random.bounded(101)); break;
            case 1: slider->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
            case 2: slider->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
            default: slider->triggerAction(random.bounded(2) ? QAbstractSlider::SliderToMaximum
                                                             : QAbstractSlider::SliderToMinimum);
            }
            const int selected = w.find<QComboBox>("ComboBox1")->currentIndex();
            // Looks at all five viruses, not just the selected one, so a move booked to the wrong
            // virus is caught. Points only pass between values and reserve: 30 + 20 + 10 leaves
            // 40.
            for (const TVirus &v : w.model().Viruses) {
                QVERIFY(v.PointsLeft >= 0);
                QCOMPARE(v.Toxic + v.Speed + v.Vitality + v.PointsLeft, 100);
            }
            expectLoaded(w, selected);
        }
    }
};

// The class with Q_OBJECT stands in a source file, so the moc output has to be included after it.
QTEST_MAIN(RosterTest)
#include "test_roster.moc"
