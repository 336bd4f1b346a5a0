/*
 * Builds the translated phrases the arena shows for counts, sizes, times and setups, and turns
 * away setups that leave nothing to play. Every figure gets its digits from Number; counts reach
 * it through CountText, and CountedText adds the noun. The functions keep no state and only return
 * text, except Playable, which also reports why it refuses.
 */
#include "ui/arena/arenatexts.h"

#include "arena/knownoutcome.h"
#include "paint/numbers.h"
#include "ui/controls/errorreport.h"

#include <QCoreApplication>

#include <algorithm>

namespace ormic {

namespace {

// A count and its word, the word translated alone so that the count keeps
// the separators of the one number formatter.
QString CountedText(std::int64_t count, QString word)
{
    return CountText(count) + QLatin1Char(' ') + word;
}

} // namespace

QString CountText(std::int64_t count)
{
    // The double holds counts up to 2^53 exactly.
    return Number(static_cast<double>(count));
}

QString RunsText(std::int64_t count)
{
    // The translator picks the noun's form by an int, so the 64-bit count goes through PluralCount
    // for that; the figure shown is still the full count.
    return CountedText(count,
                       QCoreApplication::translate("ArenaTexts", "прогонов", "after a count of runs", PluralCount(count)));
}

QString PairsText(std::int64_t count)
{
    return CountedText(count, QCoreApplication::translate("ArenaTexts", "пар", "after a count of pairs", PluralCount(count)));
}

QString BytesText(std::uintmax_t bytes)
{
    const double value = static_cast<double>(bytes);
    if (value >= 1e9)
        return QCoreApplication::translate("ArenaTexts", "%1 ГБ").arg(Number(value / 1e9, 1));
    if (value >= 1e6)
        return QCoreApplication::translate("ArenaTexts", "%1 МБ").arg(Number(value / 1e6, 1));
    // Units are decimal, and anything under 1 KB, even 0 bytes, shows as 1 KB.
    return QCoreApplication::translate("ArenaTexts", "%1 КБ").arg(Number(std::max(1.0, value / 1e3), 0));
}

QString DurationText(double seconds)
{
    return QCoreApplication::translate("ArenaTexts", "%1 с", "seconds").arg(Number(seconds, 1));
}

QString SetupText(const Scenario &setup, bool beforeTurns)
{
    int strains = 0;
    int cells = 0;
    // Without a field both counts stay 0. A listed virus that holds no cell isn't counted:
    // holdings of 4, 0 and 2 give 2 strains and 6 cells.
    if (setup.Field)
        for (const int held : CellsHeld(*setup.Field, setup.Viruses.size())) {
            cells += held;
            strains += held > 0 ? 1 : 0;
        }
    const QString what = QStringLiteral("%1, %2").arg(
        CountedText(strains, QCoreApplication::translate("ArenaTexts", "вирусов", "after a count of strains", strains)),
        CountedText(cells, QCoreApplication::translate("ArenaTexts", "клеток", "after a count of cells", cells)));
    return beforeTurns ? QCoreApplication::translate("ArenaTexts", "Поле до первого хода: %1").arg(what)
                       : QCoreApplication::translate("ArenaTexts", "Поле, как оно сейчас: %1").arg(what);
}

bool Playable(const Scenario &setup)
{
    // Each refusal reports its own reason once, then breaks to the shared false, so a caller just
    // returns without a message of its own.
    switch (OutcomeKnownBeforeFirstTurn(setup)) {
    case KnownOutcome::None: return true;
    case KnownOutcome::NoStrain:
        ReportError(QCoreApplication::translate("ArenaTexts", "В списке нет ни одного вируса: играть нечего."));
        break;
    case KnownOutcome::NoCell:
        ReportError(QCoreApplication::translate("ArenaTexts", "На поле нет ни одной клетки: играть нечего."));
        break;
    case KnownOutcome::OneStrain:
        ReportError(QCoreApplication::translate(
            "ArenaTexts", "На поле клетки только одного вируса: он побеждает на первом же ходу, играть нечего."));
        break;
    }
    return false;
}

} // namespace ormic
