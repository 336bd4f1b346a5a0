#pragma once

#include <array>

#include <QStringList>
#include <QTextCharFormat>

#include "reports/journal.h"

class QPlainTextEdit;

namespace ormic {

// Prepares the window's journal box: editable, plain text, lines wrapped at
// the box's width, a vertical scroll bar only, the window's own font. Undo
// is off: what the box shows is the journal, and Ctrl+Z must not take a
// journal line back out of it.
void SetupJournalView(QPlainTextEdit *view);

// The event journal: every entry ever made, the five filters, and the box
// that shows the entries the filters let through, one coloured line each.
class EventJournal {
public:
    // The view is not owned and must outlive the journal.
    explicit EventJournal(QPlainTextEdit *view);

    // Stores the entry whatever the filters say; when its kind is shown,
    // also adds it as the view's new last line, after anything typed there.
    void AddJournalEntry(const JournalEntry &entry);

    // Replaces the whole view, typed text included, with the stored entries
    // that the filters let through, in journal order.
    void RebuildJournal();

    // Takes the five filter boxes' states, top to bottom, then rebuilds.
    void SetFilters(bool born, bool del, bool death, bool addAtom, bool win);

    const QStringList &Entries() const { return Journal; }
    const JournalFilters &Filters() const { return Shown; }

private:
    const QTextCharFormat &FormatOf(JournalKind kind) const { return Formats[static_cast<int>(kind)]; }

    QPlainTextEdit *View;
    QStringList Journal; // stored entries, only ever appended
    JournalFilters Shown;
    std::array<QTextCharFormat, JournalKindCount> Formats;
};

} // namespace ormic
