#pragma once

#include <optional>

#include <QString>

#include "model/model.h"

namespace ormic {

// The five kinds of journal entry, in the order of their filter boxes from
// top to bottom, which is also the order in which a rebuild tests the tags.
enum class JournalKind { Addition, Removal, Extinction, Seeding, Victory };

inline constexpr int JournalKindCount = 5;

// One event as the journal shows it: its kind and the text of its line.
struct JournalEntry {
    JournalKind Kind;
    QString Text;
};

// The texts shown, one builder per kind and form. Every value is written in
// decimal without grouping, negative values keep their minus sign.
JournalEntry AdditionEntry(int turn, int number);
JournalEntry RemovalEntry(int turn, int number);
JournalEntry SeedingEntry(int turn, int number, int column, int row);
JournalEntry SeedingRangeEntry(int turn, int number, int column, int row, int column2, int row2);
JournalEntry ExtinctionEntry(int turn, int number);
JournalEntry VictoryEntry(int turn, int number);

// "#add", "#del", "#dth", "#atm" or "#win".
QString JournalTag(JournalKind kind);

// The colour of the kind's lines, 0x00BBGGRR.
TColor JournalColor(JournalKind kind);

// The stored form of an entry: its four-character tag directly followed by
// the text shown.
QString StoredEntry(const JournalEntry &entry);

// The kind whose tag the stored entry starts with (exact, case-sensitive),
// or nothing for an entry that carries none of the five tags.
std::optional<JournalKind> KindOfStoredEntry(const QString &stored);

// The text shown for a stored entry: everything after its tag.
QString ShownText(const QString &stored);

// Which kinds the view shows; all on until the user unchecks a box.
struct JournalFilters {
    bool ShowBorn = true;
    bool ShowDel = true;
    bool ShowDeath = true;
    bool ShowAddAtom = true;
    bool ShowWin = true;

    bool Shows(JournalKind kind) const;
    bool operator==(const JournalFilters &) const = default;
};

} // namespace ormic
