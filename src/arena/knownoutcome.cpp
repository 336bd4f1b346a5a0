/*
 * Works out, without playing a turn, how many strains could hold a cell once the setup is laid
 * out. Squares are painted on a scratch field in entry order, while a random entry only notes the
 * cells that are empty when its place in the order comes. Those notes are settled after the last
 * entry, when it is known which cells later squares took, and the number of strains found picks
 * the outcome.
 */
#include "arena/knownoutcome.h"

#include <set>
#include <variant>
#include <vector>

namespace ormic {

KnownOutcome OutcomeKnownBeforeFirstTurn(const Scenario &setup)
{
    if (setup.Viruses.empty())
        return KnownOutcome::NoStrain;
    TGrid field;
    field.fill(EmptyCell);
    if (setup.Field)
        field = *setup.Field;
    // Which entry painted each cell last, -1 for none; the random entries
    // with the cells they may take.
    std::array<int, CellCount> painted;
    painted.fill(-1);
    struct Scattered {
        int Entry = 0, Virus = 0;
        std::vector<int> Cells;
    };
    std::vector<Scattered> scattered;
    for (std::size_t k = 0; k < setup.Cells.size(); ++k) {
        const int entry = static_cast<int>(k);
        if (const auto *square = std::get_if<ScenarioSquare>(&setup.Cells[k])) {
            // A square that runs over the right or bottom edge is clipped there, not wrapped or
            // refused.
            for (int x = square->X; x < square->X + square->Size && x < FieldSize; ++x)
                for (int y = square->Y; y < square->Y + square->Size && y < FieldSize; ++y) {
                    field[static_cast<std::size_t>(CellIndex(x, y))] = static_cast<std::uint8_t>(square->Virus);
                    painted[static_cast<std::size_t>(CellIndex(x, y))] = entry;
                }
        } else if (const auto *random = std::get_if<ScenarioRandom>(&setup.Cells[k])) {
            Scattered s{entry, random->Virus, {}};
            // Nothing is painted for a random entry, so a later random entry still lists the same
            // cells as empty.
            for (int c = 0; c < CellCount; ++c)
                if (field[static_cast<std::size_t>(c)] == EmptyCell)
                    s.Cells.push_back(c);
            scattered.push_back(std::move(s));
        }
    }
    std::set<int> holding;
    for (const std::uint8_t cell : field)
        if (cell != EmptyCell && cell < setup.Viruses.size())
            holding.insert(cell);
    // One surviving cell is enough. For entry 1, a cell still at -1 counts, since -1 < 1; one
    // painted by the square of entry 2 does not.
    for (const Scattered &s : scattered)
        for (const int c : s.Cells)
            if (painted[static_cast<std::size_t>(c)] < s.Entry) {
                holding.insert(s.Virus);
                break;
            }
    if (holding.empty())
        return KnownOutcome::NoCell;
    return holding.size() == 1 ? KnownOutcome::OneStrain : KnownOutcome::None;
}

std::string KnownOutcomeText(KnownOutcome outcome)
{
    switch (outcome) {
    case KnownOutcome::NoStrain: return "it has no strain: there is nothing to play";
    case KnownOutcome::NoCell: return "no strain has a cell on the field: the outcome is known before the first turn";
    case KnownOutcome::OneStrain:
        return "only one strain has cells on the field: it wins at the first census, known before the first turn";
    case KnownOutcome::None: break;
    }
    return {};
}

} // namespace ormic
