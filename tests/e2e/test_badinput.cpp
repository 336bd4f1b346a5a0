// Bad input through the real controls: pasted and typed into the number of
// viruses and the brush size. Each is refused by the edit or reported, and
// either way nothing changes half-way and the window stays whole.
#include "support/invariants.h"

#include "reports/journalview.h"

#include <QApplication>
#include <QClipboard>

using namespace ormic;

namespace {

// A paste reaches the edit as one piece, while typing arrives key by key, so each character typed
// is judged against what the earlier ones left.
enum class Way { PasteOverAll, PasteAtStart, PasteAtEnd, TypeAtEnd };

// Puts text into the edit the way a user would: over a selection of all of
// it, or with the caret at one end.
void Enter(QLineEdit *edit, Way way, const QString &text)
{
    // Focus is taken first, so that nothing the edit does on gaining it can disturb the selection
    // or caret set below.
    edit->setFocus();
    // The selection also matters for an empty clipboard: QLineEdit then deletes what is selected,
    // but without a selection such a paste would do nothing.
    if (way == Way::PasteOverAll)
        edit->selectAll();
    else
        edit->setCursorPosition(way == Way::PasteAtStart ? 0 : int(edit->text().size()));
    if (way == Way::TypeAtEnd) {
        QTest::keyClicks(edit, text);
        return;
    }
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
}

// The starting text as a user gets it there: typed, or stepped to 100.
void Prepare(test::Window &w, QLineEdit *edit, const QString &text)
{
    // Selecting everything makes the typed text replace what stands there. Otherwise "12" would go
    // in beside the "4" the test has already typed as the count.
    edit->setFocus();
    edit->selectAll();
    // The count edit takes no third typed character, so 100 can't be typed there: 99 goes in and
    // one Up step makes it 100.
    if (text == QStringLiteral("100")) {
        QTest::keyClicks(edit, QStringLiteral("99"));
        QTest::keyClick(edit, Qt::Key_Up);
    } else {
        QTest::keyClicks(edit, text);
    }
    // The start must stand exactly and without an error, or a refused start could pass for refused
    // input later.
    QCOMPARE(edit->text(), text);
    QVERIFY(w.errors.isEmpty());
}

} // namespace

// QVariant carries the rows' values, so Way must be registered here, at global scope and before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Way)

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test slot by the _data suffix and runs that slot once per row.
    // Values in a row must follow the order and types of the columns.
    void refusedOrReportedWhole_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");     // what the edit then shows
        // Brush rows expect 4, the count the test types first; count rows expect what the count
        // edit ends up showing.
        QTest::addColumn<int>("viruses");      // the roster afterwards
        QTest::addColumn<int>("brush");        // BrushSize afterwards
        // True expects exactly one entry in w.errors, holding the text the edit shows; false
        // expects none.
        QTest::addColumn<bool>("reported");

        const QString count = QStringLiteral("Edit1");
        const QString brush = QStringLiteral("Edit_Brush");
        // The brush: pasted whole over what was typed. A number past 256
        // would wrap in the 8-bit brush size and is refused whole.
        QTest::newRow("brush: too big for a number") << brush << "5" << Way::PasteOverAll << "99999999999" << "5" << 4 << 5 << false;
        QTest::newRow("brush: the largest number") << brush << "5" << Way::PasteOverAll << "2147483647" << "5" << 4 << 5 << false;
        QTest::newRow("brush: one past 256") << brush << "5" << Way::PasteOverAll << "257" << "5" << 4 << 5 << false;
        QTest::newRow("brush: 300") << brush << "5" << Way::PasteOverAll << "300" << "5" << 4 << 5 << false;
        // 256 is accepted and stored as 0, since 256 modulo 256 is 0 in eight bits.
        QTest::newRow("brush: 256 is the whole field") << brush << "5" << Way::PasteOverAll << "256" << "256" << 4 << 0 << false;
        QTest::newRow("brush: leading zeros") << brush << "5" << Way::PasteOverAll << "000000000000256" << "000000000000256" << 4 << 0 << false;
        QTest::newRow("brush: minus one") << brush << "5" << Way::PasteOverAll << "-1" << "5" << 4 << 5 << false;
        QTest::newRow("brush: plus") << brush << "5" << Way::PasteOverAll << "+3" << "5" << 4 << 5 << false;
        QTest::newRow("brush: space") << brush << "5" << Way::PasteOverAll << " 7" << "5" << 4 << 5 << false;
        QTest::newRow("brush: exponent") << brush << "5" << Way::PasteOverAll << "1e3" << "5" << 4 << 5 << false;
        // Unicode counts this character as a digit, yet only 0 to 9 may pass.
        QTest::newRow("brush: arabic-indic") << brush << "5" << Way::PasteOverAll << QString::fromUtf8("\u0663") << "5" << 4 << 5 << false;
        QTest::newRow("brush: devanagari") << brush << "5" << Way::PasteOverAll << QString::fromUtf8("\u0969") << "5" << 4 << 5 << false;
        // "00" stays as written and stores 0, the same size as 256, whereas a lone "0" in the next
        // row is rewritten to 1.
        QTest::newRow("brush: double zero is 256") << brush << "5" << Way::PasteOverAll << "00" << "00" << 4 << 0 << false;
        QTest::newRow("brush: zero becomes one") << brush << "5" << Way::PasteOverAll << "0" << "1" << 4 << 1 << false;
        QTest::newRow("brush: nothing becomes one") << brush << "5" << Way::PasteOverAll << "" << "1" << 4 << 1 << false;
        // The brush: pasted beside what stands there.
        QTest::newRow("brush: zero after five") << brush << "5" << Way::PasteAtEnd << "0" << "50" << 4 << 50 << false;
        QTest::newRow("brush: long after five") << brush << "5" << Way::PasteAtEnd << "9999999999" << "5" << 4 << 5 << false;
        // The paste is judged by the number it would make: 260 is past 256, so 26 stays.
        QTest::newRow("brush: a zero after 26") << brush << "26" << Way::PasteAtEnd << "0" << "26" << 4 << 26 << false;
        QTest::newRow("brush: a digit before 99") << brush << "99" << Way::PasteAtStart << "3" << "99" << 4 << 99 << false;
        QTest::newRow("brush: a digit typed after 25") << brush << "25" << Way::TypeAtEnd << "7" << "25" << 4 << 25 << false;
        QTest::newRow("brush: 6 typed after 25") << brush << "25" << Way::TypeAtEnd << "6" << "256" << 4 << 0 << false;
        QTest::newRow("brush: minus before five") << brush << "5" << Way::PasteAtStart << "-" << "5" << 4 << 5 << false;
        QTest::newRow("brush: letter typed") << brush << "5" << Way::TypeAtEnd << "x" << "5" << 4 << 5 << false;
        // The number of viruses: pasted beside what stands there, typed past two characters.
        QTest::newRow("count: a third digit pasted") << count << "12" << Way::PasteAtEnd << "3" << "12" << 12 << 1 << false;
        // "012" would still mean 12, but it is refused, unlike the brush's leading zeros.
        QTest::newRow("count: a leading zero pasted") << count << "12" << Way::PasteAtStart << "0" << "12" << 12 << 1 << false;
        QTest::newRow("count: minus pasted") << count << "12" << Way::PasteAtStart << "-" << "12" << 12 << 1 << false;
        QTest::newRow("count: other-script digit pasted") << count << "1" << Way::PasteAtEnd << QString::fromUtf8("\u0662") << "1" << 1 << 1 << false;
        QTest::newRow("count: space typed") << count << "1" << Way::TypeAtEnd << " " << "1" << 1 << 1 << false;
        QTest::newRow("count: letter typed") << count << "1" << Way::TypeAtEnd << "a" << "1" << 1 << 1 << false;
        QTest::newRow("count: digit typed at 100") << count << "100" << Way::TypeAtEnd << "5" << "100" << 100 << 1 << false;
        QTest::newRow("count: digit pasted at 100") << count << "100" << Way::PasteAtEnd << "5" << "100" << 100 << 1 << false;
        QTest::newRow("count: other-script digit over 100") << count << "100" << Way::PasteOverAll << QString::fromUtf8("\u0663") << "100" << 100 << 1 << false;
        // The one row whose input changes the roster, from 100 viruses to 42.
        QTest::newRow("count: two digits over 100") << count << "100" << Way::PasteOverAll << "42" << "42" << 42 << 1 << false;
    }

    void refusedOrReportedWhole()
    {
        QFETCH(QString, edit);
        QFETCH(QString, start);
        QFETCH(Way, way);
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(int, viruses);
        QFETCH(int, brush);
        QFETCH(bool, reported);

        test::Window w;
        test::Invariants invariants(w);
        w.typeCount(QStringLiteral("4"));
        w.clickField({4, 4});
        auto *target = w.find<QLineEdit>(edit.toLatin1().constData());
        Prepare(w, target, start);
        // Taken after Prepare, which may itself change the roster, say from 4 to 12, so that only
        // Enter's effect is compared.
        const QStringList viruses0 = w.snapshot();
        // Held by value, because a reference would follow the live field and always compare equal.
        const TGrid field = w.model().Field;
        const qsizetype entries = w->Journal().Entries().size();

        Enter(target, way, input);

        QCOMPARE(target->text(), text);
        QCOMPARE(int(w.model().Viruses.size()), viruses);
        // The cast makes both sides int, as QCOMPARE needs matching types, and prints a number on
        // failure.
        QCOMPARE(int(w->BrushSize()), brush);
        QCOMPARE(w.errors.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY2(w.errors.first().contains(text), qPrintable(w.errors.first()));
        // With the roster's size unchanged, the roster, field and journal must be untouched, even
        // where a new brush size was accepted. The row going from 100 to 42 skips this.
        if (viruses0.size() == viruses) {
            QCOMPARE(w.snapshot(), viruses0);
            QVERIFY(w.model().Field == field);
            QCOMPARE(w->Journal().Entries().size(), entries);
        }
        QCOMPARE(invariants.Check(), QString());

        // The window goes on working: the next seeding uses the brush as it stands.
        w.clickField({200, 200});
        QVERIFY(w->Journal().Entries().last().startsWith(QStringLiteral("#atm")));
        // The seeded cell must hold the last virus's index: 3 for 4 viruses, 41 after the drop
        // from 100 to 42. Point 200 landing in cell 25 means 8 pixels a cell.
        QCOMPARE(w.model().Cell(25, 25), std::uint8_t(w.model().Viruses.size() - 1));
        QCOMPARE(invariants.Check(), QString());
    }
};

QTEST_MAIN(BadInputTest)
#include "test_badinput.moc"
