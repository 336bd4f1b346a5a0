/*
 * Turns events of the run into the lines of the journal, and stored lines back into a kind and a
 * text. Each builder words its event and hands it to Make, which puts the turn in front.
 * StoredEntry then prefixes the tag, the only record of the kind in the stored string;
 * KindOfStoredEntry and ShownText take the two apart again. Colours and filters depend on the kind
 * alone.
 */
#include "reports/journal.h"

#include <QCoreApplication>

namespace ormic {

namespace {

// Must equal the length of every string in JournalTag, since both readers of stored entries cut at
// this position.
inline constexpr int TagLength = 4;

QString Num(int value) { return QString::number(value); }

JournalEntry Make(JournalKind kind, int turn, const QString &event)
{
    // The two-argument arg() fills both places in one pass, so a percent sign with a digit inside
    // event would not be taken for a place marker.
    return {kind, QCoreApplication::translate("Journal", "Ход %1: %2").arg(Num(turn), event)};
}

QString Virus(int number) { return QStringLiteral("Virus #") + Num(number); }

QString Cell(int column, int row) { return u'(' + Num(column) + u',' + Num(row) + u')'; }

} // namespace

JournalEntry AdditionEntry(int turn, int number)
{
    return Make(JournalKind::Addition, turn, QCoreApplication::translate("Journal", "Добавлен %1").arg(Virus(number)));
}

JournalEntry RemovalEntry(int turn, int number)
{
    return Make(JournalKind::Removal, turn, QCoreApplication::translate("Journal", "Удален %1").arg(Virus(number)));
}

JournalEntry SeedingEntry(int turn, int number, int column, int row)
{
    return Make(JournalKind::Seeding, turn,
                QCoreApplication::translate("Journal", "Экземпляры %1 занесены в клетку %2").arg(Virus(number), Cell(column, row)));
}

JournalEntry SeedingRangeEntry(int turn, int number, int column, int row, int column2, int row2)
{
    // The corners are written in the order given, not sorted: 1, 1, 5, 4 ends the line with
    // (1,1):(5,4).
    return Make(JournalKind::Seeding, turn,
                QCoreApplication::translate("Journal", "Экземпляры %1 занесены в диапазон клеток %2:%3")
                    .arg(Virus(number), Cell(column, row), Cell(column2, row2)));
}

JournalEntry ExtinctionEntry(int turn, int number)
{
    return Make(JournalKind::Extinction, turn, QCoreApplication::translate("Journal", "%1 уничтожен").arg(Virus(number)));
}

JournalEntry VictoryEntry(int turn, int number)
{
    return Make(JournalKind::Victory, turn, QCoreApplication::translate("Journal", "%1 победил").arg(Virus(number)));
}

QString JournalTag(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Addition: return QStringLiteral("#add");
    case JournalKind::Removal: return QStringLiteral("#del");
    case JournalKind::Extinction: return QStringLiteral("#dth");
    case JournalKind::Seeding: return QStringLiteral("#atm");
    case JournalKind::Victory: return QStringLiteral("#win");
    }
    return {};
}

TColor JournalColor(JournalKind kind)
{
    // Red is the lowest byte, the reverse of the usual RRGGBB: 0x0000FF is red and 0xFF0000 blue.
    switch (kind) {
    case JournalKind::Addition: return 0x008000;   // green
    case JournalKind::Removal: return 0x0000FF;    // red
    case JournalKind::Extinction: return 0x0000FF; // red, like removals
    case JournalKind::Seeding: return 0x808000;    // teal
    case JournalKind::Victory: return 0xFF0000;    // blue
    }
    return 0;
}

QString StoredEntry(const JournalEntry &entry) { return JournalTag(entry.Kind) + entry.Text; }

std::optional<JournalKind> KindOfStoredEntry(const QString &stored)
{
    // An entry shorter than the tag yields a shorter view, which equals no tag and so ends in
    // nullopt.
    const QStringView tag = QStringView(stored).left(TagLength);
    for (const JournalKind kind : {JournalKind::Addition, JournalKind::Removal, JournalKind::Extinction,
                                   JournalKind::Seeding, JournalKind::Victory}) {
        if (tag == JournalTag(kind))
            return kind;
    }
    return std::nullopt;
}

// Cuts without looking at the tag, so the entry's kind should be recognised first; an entry of
// four characters or fewer gives an empty text.
QString ShownText(const QString &stored) { return stored.mid(TagLength); }

bool JournalFilters::Shows(JournalKind kind) const
{
    switch (kind) {
    case JournalKind::Addition: return ShowBorn;
    case JournalKind::Removal: return ShowDel;
    case JournalKind::Extinction: return ShowDeath;
    case JournalKind::Seeding: return ShowAddAtom;
    case JournalKind::Victory: return ShowWin;
    }
    return false;
}

} // namespace ormic
