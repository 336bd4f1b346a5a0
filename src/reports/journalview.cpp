#include "reports/journalview.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>

#include "paint/canvas.h"

namespace ormic {

namespace {

// Starts a new line at the cursor (at the end of the document) unless the
// last line is still empty, so that the first entry does not leave a blank
// first line and a trailing line break typed by the user is filled.
void StartLine(QTextCursor &cursor, const QTextCharFormat &format)
{
    if (cursor.block().length() > 1)
        cursor.insertBlock(QTextBlockFormat(), format);
}

} // namespace

void SetupJournalView(QPlainTextEdit *view)
{
    view->setReadOnly(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->document()->setUndoRedoEnabled(false);
}

EventJournal::EventJournal(QPlainTextEdit *view) : View(view)
{
    for (int k = 0; k < JournalKindCount; ++k)
        Formats[k].setForeground(ToQColor(JournalColor(static_cast<JournalKind>(k))));
}

void EventJournal::AddJournalEntry(const JournalEntry &entry)
{
    Journal.append(StoredEntry(entry));
    if (!Shown.Shows(entry.Kind))
        return;

    // A reader who scrolled up keeps his place; one at the end (or with
    // nothing to scroll yet) follows the new line.
    QScrollBar *bar = View->verticalScrollBar();
    const int place = bar->value();
    const bool follow = place >= bar->maximum();

    View->setUpdatesEnabled(false);
    QTextCursor cursor(View->document());
    cursor.movePosition(QTextCursor::End);
    const QTextCharFormat &format = FormatOf(entry.Kind);
    StartLine(cursor, format);
    cursor.insertText(entry.Text, format);
    View->setTextCursor(cursor); // the caret ends at the end, typing goes on in the entry's colour
    bar->setValue(follow ? bar->maximum() : place);
    View->setUpdatesEnabled(true);
}

void EventJournal::RebuildJournal()
{
    View->setUpdatesEnabled(false);
    QTextDocument *document = View->document();
    document->clear();
    QTextCursor cursor(document);
    // One edit block: the layout and the box hear of the change once, at the end.
    cursor.beginEditBlock();
    for (const QString &stored : Journal) {
        const std::optional<JournalKind> kind = KindOfStoredEntry(stored);
        if (!kind || !Shown.Shows(*kind))
            continue;
        const QTextCharFormat &format = FormatOf(*kind);
        StartLine(cursor, format);
        cursor.insertText(ShownText(stored), format);
    }
    cursor.endEditBlock();
    View->setUpdatesEnabled(true);
}

void EventJournal::SetFilters(bool born, bool del, bool death, bool addAtom, bool win)
{
    Shown = {born, del, death, addAtom, win};
    RebuildJournal();
}

} // namespace ormic
