/*
 * Checks how journal entries are worded, tagged, coloured, filtered and appended to a text view.
 * An entry function yields a kind and a text; EventJournal stores it as a four-character tag plus
 * the text and shows it only if its kind passes the filters. The stored list is the source of
 * truth: a rebuild or a filter change writes the view anew from it, dropping whatever the user
 * typed. Each test runs on a fresh view and journal from init, and ShownLines reads the result
 * back from the document itself.
 */
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QPlainTextEdit>

#include <functional>

#include "language/language.h"
#include "reports/journalview.h"

using namespace ormic;

// Lets these types be columns of a data table. The macro has to stand at global scope, hence the
// full names.
Q_DECLARE_METATYPE(ormic::JournalEntry)
Q_DECLARE_METATYPE(std::function<ormic::JournalEntry()>)

namespace {

// One shown line, reduced to what the tests compare. The defaulted equality and the toString below
// let QCOMPARE check whole lists and print a readable difference.
struct Line {
    QString Text;
    QColor Color; // invalid when the line mixes colours or has none
    bool operator==(const Line &) const = default;
};

// QCOMPARE finds this by argument-dependent lookup, so it must stay in the same namespace as Line.
// The result is allocated by QTest::toString and freed by QCOMPARE.
char *toString(const Line &line)
{
    return QTest::toString(line.Text + " in " + (line.Color.isValid() ? line.Color.name() : "mixed colours"));
}

// What the view shows, line by line, with the one colour of each line.
QList<Line> ShownLines(const QPlainTextEdit &view)
{
    QList<Line> lines;
    // An empty document still has one empty block, which would otherwise be reported as one blank
    // line.
    if (view.document()->isEmpty())
        return lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        Line line{block.text(), {}};
        // A separate flag is needed, because Color follows the latest fragment: in green, red, red
        // the last comparison finds no difference, yet the line is mixed.
        bool mixed = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QColor c = it.fragment().charFormat().foreground().color();
            if (line.Color.isValid() && line.Color != c)
                mixed = true;
            line.Color = c;
        }
        if (mixed)
            line.Color = QColor();
        lines.append(line);
    }
    return lines;
}

QStringList ShownTexts(const QPlainTextEdit &view)
{
    QStringList texts;
    for (const Line &line : ShownLines(view))
        texts.append(line.Text);
    return texts;
}

const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Teal(0, 128, 128);
const QColor Blue(0, 0, 255);

// A run in miniature: additions, seedings, removals, a census.
QList<JournalEntry> SampleRun()
{
    // Nine entries with each kind present: three additions, two seedings, two removals, one
    // extinction and one victory. Tests rely on these numbers and on the removal of virus 3 being
    // at index 4.
    return {AdditionEntry(0, 1), AdditionEntry(0, 2), AdditionEntry(0, 3), SeedingEntry(0, 1, 5, 6),
            RemovalEntry(0, 3),  SeedingRangeEntry(0, 2, 10, 10, 13, 13), ExtinctionEntry(4, 1),
            VictoryEntry(4, 2),  RemovalEntry(5, 2)};
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

    QPlainTextEdit *View = nullptr;
    // Writes into View, so it is created after the view and deleted before it.
    EventJournal *Journal = nullptr;

    // The texts a view should show under the given filters, in the order the entries were made. It
    // asks the same Shows as the journal does, so some tests also search the view for words that
    // must be missing.
    QStringList Expected(const QList<JournalEntry> &entries, const JournalFilters &filters)
    {
        QStringList texts;
        for (const JournalEntry &e : entries)
            if (filters.Shows(e.Kind))
                texts.append(e.Text);
        return texts;
    }

private slots:
    void init()
    {
        // Runs before each test and each data row, so no entry, filter or typed text carries over
        // from one to the next.
        View = new QPlainTextEdit;
        View->setObjectName("RichEdit1");
        SetupJournalView(View);
        View->setFixedSize(489, 155);
        Journal = new EventJournal(View);
    }

    void cleanup()
    {
        delete Journal;
        delete View;
    }

    void texts_data()
    {
        QTest::addColumn<JournalEntry>("entry");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");

        // The stored form is the tag and the text with nothing in between: "#add" directly
        // followed by the turn word.
        QTest::newRow("addition") << AdditionEntry(0, 3) << "#addХод 0: Добавлен Virus #3"
                                  << "Ход 0: Добавлен Virus #3";
        QTest::newRow("removal") << RemovalEntry(12, 5) << "#delХод 12: Удален Virus #5"
                                 << "Ход 12: Удален Virus #5";
        QTest::newRow("seeding cell") << SeedingEntry(4, 2, 13, 27)
                                      << "#atmХод 4: Экземпляры Virus #2 занесены в клетку (13,27)"
                                      << "Ход 4: Экземпляры Virus #2 занесены в клетку (13,27)";
        QTest::newRow("seeding range") << SeedingRangeEntry(4, 2, 13, 27, 16, 30)
                                       << "#atmХод 4: Экземпляры Virus #2 занесены в диапазон клеток (13,27):(16,30)"
                                       << "Ход 4: Экземпляры Virus #2 занесены в диапазон клеток (13,27):(16,30)";
        // Cells are written as they were given: 52 is neither wrapped nor cut to the field.
        QTest::newRow("seeding range past the edge") << SeedingRangeEntry(0, 1, 49, 11, 52, 14)
                                                     << "#atmХод 0: Экземпляры Virus #1 занесены в диапазон клеток (49,11):(52,14)"
                                                     << "Ход 0: Экземпляры Virus #1 занесены в диапазон клеток (49,11):(52,14)";
        // A range whose corners are equal keeps the range wording and does not turn into the
        // single-cell form.
        QTest::newRow("seeding range of a 256 brush") << SeedingRangeEntry(3, 100, 7, 8, 7, 8)
                                                      << "#atmХод 3: Экземпляры Virus #100 занесены в диапазон клеток (7,8):(7,8)"
                                                      << "Ход 3: Экземпляры Virus #100 занесены в диапазон клеток (7,8):(7,8)";
        QTest::newRow("seeding cell negative") << SeedingEntry(0, 1, -1, 0)
                                               << "#atmХод 0: Экземпляры Virus #1 занесены в клетку (-1,0)"
                                               << "Ход 0: Экземпляры Virus #1 занесены в клетку (-1,0)";
        QTest::newRow("seeding range negative") << SeedingRangeEntry(-7, 1, -2, -30, -1, 10)
                                                << "#atmХод -7: Экземпляры Virus #1 занесены в диапазон клеток (-2,-30):(-1,10)"
                                                << "Ход -7: Экземпляры Virus #1 занесены в диапазон клеток (-2,-30):(-1,10)";
        QTest::newRow("extinction") << ExtinctionEntry(7, 2) << "#dthХод 7: Virus #2 уничтожен"
                                    << "Ход 7: Virus #2 уничтожен";
        QTest::newRow("victory") << VictoryEntry(1234567, 3) << "#winХод 1234567: Virus #3 победил"
                                 << "Ход 1234567: Virus #3 победил";
    }

    void texts()
    {
        QFETCH(JournalEntry, entry);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(StoredEntry(entry), stored);
        QCOMPARE(entry.Text, shown);
        // Taking the tag off the stored form must give back exactly the entry's text.
        QCOMPARE(ShownText(StoredEntry(entry)), shown);
        // The virus name is Latin, the words around it Cyrillic.
        QVERIFY(entry.Text.contains(QLatin1String("Virus #")));
        // Spelled as UTF-8 bytes so that a Latin look-alike letter cannot slip in: Х and о have
        // Latin twins that would make a typed literal look right.
        QVERIFY(entry.Text.startsWith(QString::fromUtf8("\xD0\xA5\xD0\xBE\xD0\xB4 "))); // "Ход "

        Journal->AddJournalEntry(entry);
        QCOMPARE(Journal->Entries(), QStringList{stored});
        QCOMPARE(ShownTexts(*View), QStringList{shown});
    }

    // The same entries in English: no Russian word left, the numbers and
    // cells where they were; Russian again gives the Russian entries back.
    void english_data()
    {
        // The rows hold functions rather than entries, because an entry's text is fixed in the
        // language in use when it is made. A finished entry in the table would stay Russian.
        QTest::addColumn<std::function<JournalEntry()>>("make");
        QTest::addColumn<QString>("shown");
        QTest::newRow("addition") << std::function([] { return AdditionEntry(0, 3); }) << "Turn 0: Virus #3 added";
        QTest::newRow("removal") << std::function([] { return RemovalEntry(12, 5); }) << "Turn 12: Virus #5 removed";
        QTest::newRow("seeding cell") << std::function([] { return SeedingEntry(4, 2, 13, 27); })
                                      << "Turn 4: Virus #2 seeded into cell (13,27)";
        QTest::newRow("seeding range") << std::function([] { return SeedingRangeEntry(4, 2, 13, 27, 16, 30); })
                                       << "Turn 4: Virus #2 seeded into cells (13,27):(16,30)";
        QTest::newRow("extinction") << std::function([] { return ExtinctionEntry(7, 2); }) << "Turn 7: Virus #2 died out";
        QTest::newRow("victory") << std::function([] { return VictoryEntry(1234567, 3); }) << "Turn 1234567: Virus #3 won";
    }

    void english()
    {
        QFETCH(std::function<JournalEntry()>, make);
        QFETCH(QString, shown);
        const JournalEntry russian = make();
        UseLanguage(Language::English);
        const JournalEntry english = make();
        // Russian is restored before the first comparison. A failed QCOMPARE leaves the function
        // at once, and the language would otherwise stay English for the tests that follow.
        UseLanguage(Language::Russian);
        QCOMPARE(english.Text, shown);
        // The language changes the words only; the kind, which decides tag, colour and filter,
        // must stay the same.
        QVERIFY(english.Kind == russian.Kind);
        QCOMPARE(make().Text, russian.Text);
    }

    void tags_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind"); // -1: no kind

        QTest::newRow("#add") << "#addХод 0: x" << int(JournalKind::Addition);
        QTest::newRow("#del") << "#delХод 0: x" << int(JournalKind::Removal);
        QTest::newRow("#dth") << "#dthХод 0: x" << int(JournalKind::Extinction);
        QTest::newRow("#atm") << "#atmХод 0: x" << int(JournalKind::Seeding);
        // The tag alone is enough; no text has to follow it.
        QTest::newRow("#win") << "#win" << int(JournalKind::Victory);
        // Tags are compared with case and only at the very start, and all four characters are
        // needed, so the rows from here on give no kind.
        QTest::newRow("upper case") << "#ADDХод 0: x" << -1;
        QTest::newRow("mixed case") << "#Win" << -1;
        QTest::newRow("short") << "#ad" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("shifted") << " #add" << -1;
        QTest::newRow("unknown") << "#xyzХод 0: x" << -1;
    }

    void tags()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        const std::optional<JournalKind> found = KindOfStoredEntry(stored);
        // A kind of -1 in the table stands for an empty optional, so the value is compared only
        // when there is one.
        QCOMPARE(found.has_value(), kind >= 0);
        if (found)
            QCOMPARE(int(*found), kind);
    }

    void colours_data()
    {
        QTest::addColumn<JournalEntry>("entry");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("addition green") << AdditionEntry(0, 1) << Green;
        QTest::newRow("removal red") << RemovalEntry(0, 1) << Red;
        QTest::newRow("extinction red") << ExtinctionEntry(0, 1) << Red;
        QTest::newRow("seeding cell teal") << SeedingEntry(0, 1, 1, 1) << Teal;
        QTest::newRow("seeding range teal") << SeedingRangeEntry(0, 1, 1, 1, 3, 3) << Teal;
        QTest::newRow("victory blue") << VictoryEntry(0, 1) << Blue;
    }

    // Each line keeps its colour whether it arrived live or by a rebuild,
    // and whatever colour the line before it had.
    void colours()
    {
        QFETCH(JournalEntry, entry);
        QFETCH(QColor, colour);
        // Three rounds of two lines put the tested entry at indexes 1, 3 and 5, each time after a
        // line of another entry. This catches a colour carried over from the line above.
        for (const JournalEntry &before : {AdditionEntry(0, 9), VictoryEntry(0, 9), SeedingEntry(0, 9, 1, 1)}) {
            Journal->AddJournalEntry(before);
            Journal->AddJournalEntry(entry);
        }
        const QList<Line> live = ShownLines(*View);
        QCOMPARE(live.size(), 6);
        for (int i = 1; i < 6; i += 2)
            QCOMPARE(live[i], (Line{entry.Text, colour}));
        QCOMPARE(live[0].Color, Green);
        QCOMPARE(live[2].Color, Blue);
        QCOMPARE(live[4].Color, Teal);

        Journal->RebuildJournal();
        // Rebuilding must give the same lines in the same colours as appending them one by one.
        QCOMPARE(ShownLines(*View), live);
    }

    void freshJournalIsEmptyWithEveryFilterOn()
    {
        QCOMPARE(Journal->Entries(), QStringList{});
        QCOMPARE(Journal->Filters(), JournalFilters{});
        QVERIFY(Journal->Filters().ShowBorn && Journal->Filters().ShowDel && Journal->Filters().ShowDeath &&
                Journal->Filters().ShowAddAtom && Journal->Filters().ShowWin);
        // Setting the filters on a journal without entries must not leave so much as an empty
        // line.
        Journal->SetFilters(true, true, true, true, true);
        QVERIFY(View->document()->isEmpty());
    }

    void liveAppendsAreLinesWithoutABlankFirstLine()
    {
        for (int n = 1; n <= 3; ++n)
            Journal->AddJournalEntry(AdditionEntry(0, n));
        QCOMPARE(ShownLines(*View), (QList<Line>{{"Ход 0: Добавлен Virus #1", Green},
                                                 {"Ход 0: Добавлен Virus #2", Green},
                                                 {"Ход 0: Добавлен Virus #3", Green}}));
        // Line breaks stand between entries only: none before the first and none after the last.
        QCOMPARE(View->toPlainText(), "Ход 0: Добавлен Virus #1\nХод 0: Добавлен Virus #2\nХод 0: Добавлен Virus #3");
        // An append leaves the cursor at the end with nothing selected, so the next typed key
        // cannot replace a journal line.
        QVERIFY(View->textCursor().atEnd());
        QVERIFY(!View->textCursor().hasSelection());
    }

    void removalFilter()
    {
        const QList<JournalEntry> run = SampleRun();
        for (const JournalEntry &e : run)
            Journal->AddJournalEntry(e);

        // The arguments run in the order additions, removals, extinctions, seedings, victories,
        // the same as the members of JournalFilters.
        Journal->SetFilters(true, false, true, true, true);
        const JournalFilters noRemovals{true, false, true, true, true};
        QCOMPARE(ShownTexts(*View), Expected(run, noRemovals));

        // Made while hidden: stored, not shown.
        const QList<JournalEntry> later{RemovalEntry(6, 1), AdditionEntry(6, 2), RemovalEntry(6, 2)};
        for (const JournalEntry &e : later)
            Journal->AddJournalEntry(e);
        const QList<JournalEntry> all = run + later;
        // Twelve entries are stored, nine from the run and three later ones, although the removals
        // among them are hidden.
        QCOMPARE(Journal->Entries().size(), all.size());
        QCOMPARE(Journal->Entries().last(), "#delХод 6: Удален Virus #2");
        QCOMPARE(ShownTexts(*View), Expected(all, noRemovals));

        Journal->SetFilters(true, true, true, true, true);
        QCOMPARE(ShownTexts(*View), Expected(all, {}));
        // A hidden entry comes back at its own place in the order, index 4, and in its colour,
        // rather than at the end.
        QCOMPARE(ShownLines(*View)[4], (Line{"Ход 0: Удален Virus #3", Red}));
    }

    void seedingFilter_data()
    {
        QTest::addColumn<JournalFilters>("others");
        // The fourth value, seedings, is false in each row, since the test itself switches that
        // filter on later.
        QTest::newRow("all others on") << JournalFilters{true, true, true, false, true};
        QTest::newRow("all others off") << JournalFilters{false, false, false, false, false};
        QTest::newRow("some others on") << JournalFilters{false, true, false, false, true};
    }

    void seedingFilter()
    {
        QFETCH(JournalFilters, others);
        const QList<JournalEntry> run = SampleRun();
        // Set before the first entry, so the seedings are hidden as they arrive and not removed by
        // a later rebuild.
        Journal->SetFilters(others.ShowBorn, others.ShowDel, others.ShowDeath, false, others.ShowWin);
        for (const JournalEntry &e : run)
            Journal->AddJournalEntry(e);
        QCOMPARE(ShownTexts(*View).filter("Экземпляры"), QStringList{});
        QCOMPARE(ShownTexts(*View), Expected(run, others));
        // Hiding does not touch the store: the single-cell and the range seeding share the #atm
        // tag, which makes two.
        QCOMPARE(Journal->Entries().filter("#atm").size(), 2);

        JournalFilters withSeeding = others;
        withSeeding.ShowAddAtom = true;
        // Only the seeding filter changes here, so the two seedings must appear among the other
        // shown lines without disturbing them.
        Journal->SetFilters(others.ShowBorn, others.ShowDel, others.ShowDeath, true, others.ShowWin);
        QCOMPARE(ShownTexts(*View), Expected(run, withSeeding));
    }

    void twoClicksRestoreTheView()
    {
        for (const JournalEntry &e : SampleRun())
            Journal->AddJournalEntry(e);
        const QList<Line> before = ShownLines(*View);
        View->moveCursor(QTextCursor::End);
        // Typed at the end, so the text joins the last shown line instead of starting a new one.
        QTest::keyClicks(View, "typed");
        QCOMPARE(View->toPlainText().endsWith("typed"), true);

        Journal->SetFilters(true, true, true, true, false);
        QCOMPARE(ShownTexts(*View).filter("победил"), QStringList{});
        // The second change brings the victory line back and the typed text is gone, since both
        // changes write the view from the stored entries.
        Journal->SetFilters(true, true, true, true, true);
        QCOMPARE(ShownLines(*View), before);
    }

    void typedTextStaysUntilRebuildAndAppendsGoAfterIt()
    {
        Journal->AddJournalEntry(AdditionEntry(0, 1));
        View->setFocus();
        // Puts the cursor at the start on purpose: the next entry must still go to the end of the
        // document, not to where the user was typing.
        View->moveCursor(QTextCursor::Start);
        QTest::keyClicks(View, "note ");
        QCOMPARE(View->toPlainText(), "note Ход 0: Добавлен Virus #1");

        Journal->AddJournalEntry(RemovalEntry(0, 1));
        QCOMPARE(ShownTexts(*View), (QStringList{"note Ход 0: Добавлен Virus #1", "Ход 0: Удален Virus #1"}));
        // The new line is wholly red, so neither the typed text nor the green line before it lends
        // it a colour.
        QCOMPARE(ShownLines(*View).last().Color, Red);
        QVERIFY(View->textCursor().atEnd());
        // Typing there goes on at the end, and never into the journal.
        QTest::keyClick(View, Qt::Key_Return);
        QTest::keyClicks(View, "x");
        QCOMPARE(ShownTexts(*View).last(), "x");
        // The store holds just the two entries, without "note " or "x", which is why the rebuild
        // below can drop them.
        QCOMPARE(Journal->Entries(), (QStringList{"#addХод 0: Добавлен Virus #1", "#delХод 0: Удален Virus #1"}));

        Journal->RebuildJournal();
        QCOMPARE(ShownTexts(*View), (QStringList{"Ход 0: Добавлен Virus #1", "Ход 0: Удален Virus #1"}));
    }

    void typedLineBreakIsFilledByTheNextEntry()
    {
        QTest::keyClicks(View, "note");
        // Leaves an empty last line. The next entry has to use it, as adding its own line break
        // would give a blank line between "note" and the entry.
        QTest::keyClick(View, Qt::Key_Return);
        Journal->AddJournalEntry(VictoryEntry(2, 1));
        QCOMPARE(ShownTexts(*View), (QStringList{"note", "Ход 2: Virus #1 победил"}));
        QCOMPARE(ShownLines(*View).last().Color, Blue);
    }

    void censusExtinctionsThenVictory()
    {
        const int turn = 17;
        // Two extinctions and a victory fall in the same turn. The lines keep the order of the
        // calls, as the equal turn numbers give nothing to sort by.
        for (const int dead : {2, 5})
            Journal->AddJournalEntry(ExtinctionEntry(turn, dead));
        Journal->AddJournalEntry(VictoryEntry(turn, 3));
        QCOMPARE(Journal->Entries(), (QStringList{"#dthХод 17: Virus #2 уничтожен", "#dthХод 17: Virus #5 уничтожен",
                                                 "#winХод 17: Virus #3 победил"}));
        const QList<Line> expected{{"Ход 17: Virus #2 уничтожен", Red},
                                   {"Ход 17: Virus #5 уничтожен", Red},
                                   {"Ход 17: Virus #3 победил", Blue}};
        QCOMPARE(ShownLines(*View), expected);
        Journal->RebuildJournal();
        QCOMPARE(ShownLines(*View), expected);
    }

    void viewFollowsTheEndButKeepsAScrolledUpPlace()
    {
        // Small enough that forty lines do not fit, so the scroll bar gets a range. The view must
        // also be shown, because the range depends on its layout.
        View->setFixedSize(200, 80);
        View->show();
        QVERIFY(QTest::qWaitForWindowExposed(View));
        QScrollBar *bar = View->verticalScrollBar();

        for (int n = 1; n <= 40; ++n)
            Journal->AddJournalEntry(AdditionEntry(0, n));
        QVERIFY(bar->maximum() > 0);
        // The view was at its end before each append, so it has to follow the newest entry.
        QCOMPARE(bar->value(), bar->maximum());

        // Half of a positive maximum is always below it, so the view is truly scrolled up here.
        const int place = bar->maximum() / 2;
        bar->setValue(place);
        const int oldMaximum = bar->maximum();
        Journal->AddJournalEntry(SeedingRangeEntry(1, 1, 1, 1, 5, 5));
        // The larger range shows that the entry was added below while the visible place stayed
        // where it was.
        QVERIFY(bar->maximum() > oldMaximum);
        QCOMPARE(bar->value(), place);

        // Back at the end, following must start again with the next entry.
        bar->setValue(bar->maximum());
        Journal->AddJournalEntry(VictoryEntry(1, 1));
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(bar->maximum() > oldMaximum);
        QCOMPARE(ShownTexts(*View).last(), "Ход 1: Virus #1 победил");
        View->grab().save("/tmp/journal_view.png");
    }
};

// Supplies main and runs the private slots, with init and cleanup around each. The .moc include
// must follow the class, as it holds the generated code for it.
QTEST_MAIN(TestJournal)
#include "test_journal.moc"
