// The event journal as the window feeds it: every producer, the filters and
// the view's lines with their colours.
#include "support/window.h"

#include "reports/journalview.h"
#include "paint/canvas.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QPlainTextEdit>

using namespace ormic;

namespace {

// Drives the journal through the count field, seeding clicks, turn ticks and filter boxes, then
// compares two records of it: the lines in the text view and the stored entries behind Journal().
// The store keeps what a cleared filter hides, and ticking the box again refills the view from it
// in the stored order. Stored entries open with a tag such as #add that the view's lines lack. The
// filter boxes are clicked only after PageControl1 has been turned to page 1.
QPlainTextEdit *view(test::Window &w) { return w.find<QPlainTextEdit>("RichEdit1"); }

// Splitting an empty string gives a list with one empty item, so an empty view is answered apart
// to count as no lines.
QStringList lines(test::Window &w)
{
    const QString text = view(w)->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QChar(u'\n'));
}

// Takes the first fragment's colour to stand for the whole line. Lines count from 0 and must exist
// and hold text, since an empty block has no fragment to read.
QRgb lineColour(test::Window &w, int line)
{
    const QTextBlock block = view(w)->document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color().rgb();
}

// QTest clicks a widget's centre by default, which can fall beyond a short caption; this point
// lies near the left edge, where the box is drawn.
void clickBox(test::Window &w, const char *name)
{
    QTest::mouseClick(w.find<QCheckBox>(name), Qt::LeftButton, {}, QPoint(6, 6));
}

// The brush is set before the click that uses it. Cells are 8 pixels apart: cell (12,26) is
// clicked at (98,210).
void seed(test::Window &w, int brush, QPoint cell)
{
    auto *edit = w.find<QLineEdit>("Edit_Brush");
    edit->setText(QString::number(brush));
    w.clickField(cell * 8 + QPoint(2, 2));
}

} // namespace

class JournalWindowTest : public QObject {
    Q_OBJECT

private slots:
    void freshStart()
    {
        test::Window w;
        QVERIFY(lines(w).isEmpty());
        for (const char *name : {"CheckBox_Born", "CheckBox_Del", "CheckBox_Death", "CheckBox_AddAtom", "CheckBox_Win"})
            QVERIFY(w.find<QCheckBox>(name)->isChecked());
        QVERIFY(!w.find<QCheckBox>("CheckBox_NotUsed")->isChecked());
        QVERIFY(!w.find<QCheckBox>("CheckBox_NotUsed")->isEnabled());
        // Its English caption never reaches the eye or a screen reader.
        QVERIFY(w.find<QCheckBox>("CheckBox_NotUsed")->isHidden());
        QVERIFY(!view(w)->isReadOnly());
    }

    void additionsAndRemovalsInTheirOrder()
    {
        test::Window w;
        w.typeCount(QStringLiteral("3"));
        QCOMPARE(lines(w), QStringList({"Ход 0: Добавлен Virus #1", "Ход 0: Добавлен Virus #2",
                                        "Ход 0: Добавлен Virus #3"}));
        QCOMPARE(lineColour(w, 0), ToQRgb(0x008000));
        w.typeCount(QStringLiteral("5"));
        w->Timer1Timer();
        w->Timer1Timer();
        w.typeCount(QStringLiteral("2"));
        w.typeCount(QStringLiteral("3"));
        // Two ticks have brought the turn to 2, so these lines carry that number. Going from 5 to
        // 2 removes the highest virus first, and the return to 3 adds #3 anew.
        QCOMPARE(lines(w).mid(5), QStringList({"Ход 2: Удален Virus #5", "Ход 2: Удален Virus #4",
                                                "Ход 2: Удален Virus #3", "Ход 2: Добавлен Virus #3"}));
        QCOMPARE(lineColour(w, 5), ToQRgb(0x0000FF));
        QCOMPARE(lineColour(w, 8), ToQRgb(0x008000));
        QCOMPARE(w->Journal().Entries().first(), QStringLiteral("#addХод 0: Добавлен Virus #1"));
    }

    void seedingEntries()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        w.find<QComboBox>("ComboBox1")->setCurrentIndex(1);
        w.model().Turn = 4;
        seed(w, 1, {12, 26});
        seed(w, 3, {12, 26});
        seed(w, 3, {48, 10});
        seed(w, 256, {0, 0});
        // Journal cells count from 1, so cell (12,26) is written as (13,27); with brush 3 the far
        // corner is 13 + 3 = 16.
        QCOMPARE(lines(w).mid(2),
                 QStringList({"Ход 4: Экземпляры Virus #2 занесены в клетку (13,27)",
                              "Ход 4: Экземпляры Virus #2 занесены в диапазон клеток (13,27):(16,30)",
                              "Ход 4: Экземпляры Virus #2 занесены в диапазон клеток (49,11):(52,14)",
                              "Ход 4: Экземпляры Virus #2 занесены в диапазон клеток (1,1):(1,1)"}));
        QCOMPARE(lineColour(w, 2), ToQRgb(0x808000));
    }

    void refusedSeedingWritesNothing()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.model().Viruses[0].DeathTurn = 0;
        seed(w, 1, {3, 3});
        // The one entry is the virus's own addition.
        QCOMPARE(w->Journal().Entries().size(), 1);
    }

    void unticking_and_ticking_removals_keeps_places()
    {
        test::Window w;
        w.typeCount(QStringLiteral("3"));
        w.typeCount(QStringLiteral("2"));
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        clickBox(w, "CheckBox_Del");
        QVERIFY(!lines(w).contains(QStringLiteral("Ход 0: Удален Virus #3")));
        w.typeCount(QStringLiteral("1"));
        w.typeCount(QStringLiteral("2"));
        // Three additions and one removal came first. The second removal is stored but hidden and
        // the new addition is shown, hence four lines against six entries.
        QCOMPARE(lines(w).size(), 4);
        QCOMPARE(w->Journal().Entries().size(), 6);
        clickBox(w, "CheckBox_Del");
        QCOMPARE(lines(w), QStringList({"Ход 0: Добавлен Virus #1", "Ход 0: Добавлен Virus #2",
                                        "Ход 0: Добавлен Virus #3", "Ход 0: Удален Virus #3",
                                        "Ход 0: Удален Virus #2", "Ход 0: Добавлен Virus #2"}));
    }

    void seedingWithItsFilterOffIsStoredNotShown()
    {
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        clickBox(w, "CheckBox_AddAtom");
        seed(w, 1, {0, 0});
        QCOMPARE(lines(w).size(), 1);
        clickBox(w, "CheckBox_AddAtom");
        QCOMPARE(lines(w).last(), QStringLiteral("Ход 0: Экземпляры Virus #1 занесены в клетку (1,1)"));
    }

    void twoClicksRestoreTheViewButDropTypedText()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        const QStringList before = lines(w);
        view(w)->moveCursor(QTextCursor::End);
        QTest::keyClicks(view(w), QStringLiteral(" note"));
        w.typeCount(QStringLiteral("3"));  // a live append goes after the typed text
        QCOMPARE(lines(w).last(), QStringLiteral("Ход 0: Добавлен Virus #3"));
        QVERIFY(lines(w)[1].endsWith(QStringLiteral(" note")));
        clickBox(w, "CheckBox_Win");
        clickBox(w, "CheckBox_Win");
        // Refilling from the store loses the typed note, so the lines equal those read before
        // typing plus the third addition.
        QCOMPARE(lines(w), before + QStringList{QStringLiteral("Ход 0: Добавлен Virus #3")});
        QCOMPARE(w->Journal().Entries().size(), 3);
    }

    void censusEntries()
    {
        test::Window w;
        w.typeCount(QStringLiteral("5"));
        Model &m = w.model();
        for (TVirus &v : m.Viruses) {
            v.Toxic = 0;
            v.Speed = 0;
            v.Vitality = 100;
            v.PointsLeft = 0;
        }
        // Viruses 2 and 5 held cells at an earlier census; only 3 holds cells now.
        m.Viruses[1].MaxCount = 4;
        m.Viruses[4].MaxCount = 1;
        // Cells hold indices from 0, so 2 means virus 3.
        m.Cell(10, 10) = 2;
        m.Turn = 9;
        w->Timer1Timer();
        // Viruses 1 and 4 hold no cells either, but their MaxCount was not raised and they get no
        // line. The destroyed come in index order, ahead of the winner.
        QCOMPARE(lines(w).mid(5), QStringList({"Ход 9: Virus #2 уничтожен", "Ход 9: Virus #5 уничтожен",
                                                "Ход 9: Virus #3 победил"}));
        QCOMPARE(lineColour(w, 5), ToQRgb(0x0000FF));
        QCOMPARE(lineColour(w, 7), ToQRgb(0xFF0000));
    }
};

QTEST_MAIN(JournalWindowTest)
#include "test_journalwindow.moc"
