// The field view and the seeding brush, through the real window.
#include "support/window.h"

#include "paint/canvas.h"
#include "reports/journalview.h"
#include "ui/controls/fieldview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

using namespace ormic;

namespace {

// Converting to RGB32 gives every pixel an opaque alpha byte, so a value read with pixel() can be
// compared directly with QColor::rgb() and ToQRgb().
QImage grabField(test::Window &w)
{
    return w.find<QWidget>("PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Cells of v as a set of "x,y" strings.
QSet<QString> cellsOf(const Model &m, int v)
{
    // A set makes scan order irrelevant, and comparing two of them catches stray cells as well as
    // missing ones.
    QSet<QString> cells;
    for (int x = 0; x < FieldSize; ++x)
        for (int y = 0; y < FieldSize; ++y)
            if (m.Cell(x, y) == v)
                cells.insert(QStringLiteral("%1,%2").arg(x).arg(y));
    return cells;
}

// Both corners are included, so square(11, 11, 12, 12) holds four cells. A second corner above or
// left of the first gives an empty set.
QSet<QString> square(int x1, int y1, int x2, int y2)
{
    QSet<QString> cells;
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y)
            cells.insert(QStringLiteral("%1,%2").arg(x).arg(y));
    return cells;
}

// Goes in as keystrokes, so the edit can refuse each digit in turn. The selection makes the first
// digit replace the old number; with an empty text no key is sent and the old number stays.
void setBrush(test::Window &w, const QString &text)
{
    auto *edit = w.find<QLineEdit>("Edit_Brush");
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Every test builds its own window, so no model, brush or journal state passes from one to the
// next. The usual order is to type a virus count, set the brush, click a pixel of the field, then
// read the cells back from the model. Slots ending in _data supply the rows for the slot they are
// named after.
class BrushTest : public QObject {
    Q_OBJECT

private slots:
    void emptyFieldIsSilverSquaresOnAButtonFaceGrid()
    {
        test::Window w;
        const QImage image = grabField(w);
        // Taken from the widget's own palette, because the button colour depends on the platform
        // style.
        const QRgb gap = w.find<QWidget>("PaintBox1")->palette().color(QPalette::Button).rgb();
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                // Cells repeat every 8 pixels: seven of silver, then one of grid. Pixel 7 is a gap
                // and pixel 8 starts the next cell, so 400 pixels hold 50 cells.
                const bool inSquare = x % 8 < 7 && y % 8 < 7;
                QCOMPARE(image.pixel(x, y), inSquare ? ToQRgb(colors::Silver) : gap);
            }
    }

    void seededCellHasABlackFrameAroundTheColour()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        // 13 / 8 = 1 and 20 / 8 = 2 in whole numbers.
        w.clickField({13, 20});  // cell (1, 2)
        QCOMPARE(w.model().Cell(1, 2), 0);
        const QImage image = grabField(w);
        const QRgb colour = ToQRgb(w.model().Viruses[0].Color);
        // Covers the cell's seven by seven pixels, x 8 to 14 and y 16 to 22. The one-pixel frame
        // leaves five by five for the virus colour.
        for (int y = 16; y < 23; ++y)
            for (int x = 8; x < 15; ++x) {
                const bool frame = x == 8 || x == 14 || y == 16 || y == 22;
                QCOMPARE(image.pixel(x, y), frame ? ToQRgb(colors::Black) : colour);
            }
    }

    void brushSquares_data()
    {
        QTest::addColumn<QString>("brush");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QRect>("seeded");  // inclusive corners, as cells
        QTest::newRow("1 at (1,2)") << "1" << QPoint(1, 2) << QRect(QPoint(1, 2), QPoint(1, 2));
        // The clicked cell is the square's top left corner. Three columns from 48 would end at 50,
        // but the last column is 49, so two columns by three rows remain.
        QTest::newRow("3 at column 48 is cut at the edge") << "3" << QPoint(48, 10) << QRect(QPoint(48, 10), QPoint(49, 12));
        QTest::newRow("2 on row 49") << "2" << QPoint(20, 49) << QRect(QPoint(20, 49), QPoint(21, 49));
        // 256 seeds everything right of and below the click, although BrushSize() reads 0 for it.
        QTest::newRow("256 reaches both edges") << "256" << QPoint(30, 40) << QRect(QPoint(30, 40), QPoint(49, 49));
        // The second 0 would make 300 and is refused, which leaves a brush of 30 covering cells 0
        // to 29.
        QTest::newRow("300 cannot be typed past 30") << "300" << QPoint(0, 0) << QRect(QPoint(0, 0), QPoint(29, 29));
    }
    void brushSquares()
    {
        QFETCH(QString, brush);
        QFETCH(QPoint, cell);
        QFETCH(QRect, seeded);
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        setBrush(w, brush);
        // An offset of 3 lands in the middle of the seven-pixel square, clear of the grid lines.
        w.clickField(cell * CellPixels + QPoint(3, 3));
        // QRect built from two corner points returns the second one from right() and bottom(), so
        // the corners stay inclusive.
        QCOMPARE(cellsOf(w.model(), 0), square(seeded.left(), seeded.top(), seeded.right(), seeded.bottom()));
    }

    void seedingOverAnotherVirusTakesItsCells()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        auto *combo = w.find<QComboBox>("ComboBox1");
        combo->setCurrentIndex(0);
        setBrush(w, QStringLiteral("4"));
        // Pixel 80 is cell 10, so the brush of 4 fills cells 10 to 13 both ways. The next click,
        // at pixel 88, starts at cell 11 and lies wholly inside that square.
        w.clickField({80, 80});
        combo->setCurrentIndex(1);
        setBrush(w, QStringLiteral("2"));
        w.clickField({88, 88});
        QCOMPARE(cellsOf(w.model(), 1), square(11, 11, 12, 12));
        QCOMPARE(cellsOf(w.model(), 0).size(), 16 - 4);
    }

    void extinctVirusIsRefusedAndANeverSeededOneIsNot()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        // Marks the virus extinct without playing any turns. Neither virus has a cell yet, so the
        // refusal has to come from DeathTurn and not from an empty count.
        w.model().Viruses[1].DeathTurn = 3;
        w.clickField({40, 40});  // virus 2 is selected
        QVERIFY(cellsOf(w.model(), 1).isEmpty());
        w.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
        w.clickField({40, 40});
        QCOMPARE(cellsOf(w.model(), 0).size(), 1);
    }

    // Typing stops at the largest number the brush can mean: a keystroke
    // that would make the number exceed 256 is refused, and the edit shows
    // the side the brush seeds.
    void typedNumbersStopAt256_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("255") << "255" << "255" << 255;
        // The size wraps at 256, so the largest number allowed reads back as 0.
        QTest::newRow("256") << "256" << "256" << 0;
        QTest::newRow("257") << "257" << "25" << 25;
        QTest::newRow("300") << "300" << "30" << 30;
        QTest::newRow("1000") << "1000" << "100" << 100;
        // A third 9 would make 999, so it and the later ones are refused.
        QTest::newRow("99999") << "99999" << "99" << 99;
    }
    void typedNumbersStopAt256()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, size);
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        setBrush(w, typed);
        QCOMPARE(w.find<QLineEdit>("Edit_Brush")->text(), text);
        QCOMPARE(int(w->BrushSize()), size);
        QVERIFY(w.errors.isEmpty());
    }

    void brushNormalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("reported");
        QTest::newRow("empty") << "" << "1" << 1 << false;
        QTest::newRow("0") << "0" << "1" << 1 << false;
        // Only the exact text "0" is rewritten to "1"; "00" keeps its text and reads as size 0.
        QTest::newRow("00") << "00" << "00" << 0 << false;
        QTest::newRow("1") << "1" << "1" << 1 << false;
        QTest::newRow("7") << "7" << "7" << 7 << false;
        QTest::newRow("256") << "256" << "256" << 0 << false;
        // setText() gets past the limit on keystrokes, so 300 stays in the edit and the size
        // wraps: 300 - 256 = 44.
        QTest::newRow("300") << "300" << "300" << 44 << false;
        // This number is reported and the earlier size of 7 is kept. Wrapping it would have given
        // 20.
        QTest::newRow("12 digits") << "123456789012" << "123456789012" << 7 << true;
    }
    void brushNormalisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(bool, reported);
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        auto *edit = w.find<QLineEdit>("Edit_Brush");
        // Starting from 7 lets a kept size be told apart from the usual 1.
        if (reported)
            setBrush(w, QStringLiteral("7"));
        edit->setText(typed);
        QCOMPARE(edit->text(), text);
        QCOMPARE(int(w->BrushSize()), size);
        QCOMPARE(w.errors.isEmpty(), !reported);
    }

    void brushUpDownStepsFromOne()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        auto *edit = w.find<QLineEdit>("Edit_Brush");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down);  // 1 -> "0" -> "1"
        QCOMPARE(edit->text(), QStringLiteral("1"));
        // Two steps up from 1 give 3; had the step down left a 0 behind, they would end at 2.
        QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("3"));
        QCOMPARE(int(w->BrushSize()), 3);
    }

    void coordinateDisplay_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("shown");
        QTest::newRow("top left") << QPoint(0, 0) << "(1,1)";
        QTest::newRow("bottom right") << QPoint(399, 399) << "(50,50)";
        QTest::newRow("(13,20)") << QPoint(13, 20) << "(2,3)";
        // Division drops the fraction towards zero, so -7 / 8 is 0 and shows as 1, while -20 / 8
        // is -2 and shows as -1. Positions past the field are not clamped: 420 / 8 = 52 shows as
        // 53.
        QTest::newRow("just left of the view") << QPoint(-7, 5) << "(1,1)";
        QTest::newRow("dragged far left") << QPoint(-20, 5) << "(-1,1)";
        QTest::newRow("dragged below") << QPoint(5, 420) << "(1,53)";
    }
    void coordinateDisplay()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QString, shown);
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        // Built by hand and sent straight to the view, because some positions lie outside it. The
        // left button is held, as in a drag.
        QMouseEvent move(QEvent::MouseMove, pixel, w.find<QWidget>("PaintBox1")->mapToGlobal(pixel), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.find<QWidget>("PaintBox1"), &move);
        QCOMPARE(w.find<QLabel>("StaticText_Coord")->text(), shown);
    }

    // A double-click is a click and a double-click notification: one seeding.
    void doubleClickSeedsOnce()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        // Counted beforehand, so entries already in the journal do not matter.
        const qsizetype entries = w->Journal().Entries().size();
        QWidget *view = w.find<QWidget>("PaintBox1");
        // The event goes to the top-level window, so the point must be mapped from the view's
        // coordinates to the window's.
        QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, view->mapTo(w.window.get(), QPoint(20, 20)));
        QCOMPARE(w->Journal().Entries().size(), entries + 1);
        QCOMPARE(w.model().Cell(2, 2), std::uint8_t(0));
    }

    void disabledViewTakesNoClicks()
    {
        test::Window w;
        w.model().Viruses.resize(1);
        // Puts a virus in the model directly, without typing a count, so the cell does not stay
        // empty merely for want of a virus.
        w.model().AddVirus(std::array<TColor, 1>{0x0000FF});
        w.clickField({40, 40});
        QCOMPARE(w.model().Cell(5, 5), EmptyCell);
        // No pixel inside the view gives (0,0), since shown coordinates start at 1; the label has
        // therefore not followed the click.
        QCOMPARE(w.find<QLabel>("StaticText_Coord")->text(), QStringLiteral("(0,0)"));
    }
};

QTEST_MAIN(BrushTest)
#include "test_brush.moc"
