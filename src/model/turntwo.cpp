// Engine 2's phases: the rules of the turn with one draw per decision
// (model/decisions.h says how each decision's odds are the rules' own).
// Each phase takes one key from the generator, then works out the cells in
// scan order; since a draw is named by its cell, not by its place in a
// stream, skipping a decision that cannot go either way costs nothing and
// changes nothing.

#include "model/decisions.h"
#include "model/fieldscan.h"
#include "model/model.h"

#include <algorithm>
#include <bit>

namespace ormic {

namespace {

using namespace scan;

// The direction of the j-th (0-based) set bit of a neighbour mask.
int NthDirection(unsigned mask, unsigned j)
{
    for (; j > 0; --j)
        mask &= mask - 1;
    return std::countr_zero(mask) + 1;
}

} // namespace

// Every attack of a cell on a neighbour of another virus is one decision:
// it kills with chance PoisonKills / PoisonRange. A victim already killed in
// this phase stays killed whatever further attacks decide, so they are not
// drawn.
void Model::ToxicStepTwo()
{
    CopyFieldToNext();
    const DecisionDraws draws(Rng.Word());
    const ByCell toxic = ParameterByCell(Viruses, &TVirus::Toxic);
    const ByCell vitality = ParameterByCell(Viruses, &TVirus::Vitality);
    const PaddedField padded(Field);
    ColumnMasks enemies;
    ColumnRows rows;
    for (int x = 0; x < FieldSize; ++x) {
        padded.Enemies(x, enemies);
        const int count = GatherRows([&](int y) { return enemies[y] != 0; }, rows);
        for (int i = 0; i < count; ++i) {
            const int cell = CellIndex(x, rows[i]);
            const int strength = toxic[Field[cell]];
            for (unsigned mask = enemies[rows[i]]; mask != 0; mask &= mask - 1) {
                const int d = std::countr_zero(mask) + 1;
                const int target = cell + Step[d];
                const std::uint32_t kills = PoisonKills(strength, vitality[Field[target]]);
                if (kills == 0 || NextField[target] == EmptyCell)
                    continue;
                const auto slot = static_cast<std::uint32_t>(cell * 8 + d - 1);
                if (kills == PoisonRange || draws.Happens(slot, PoisonRange, kills))
                    NextField[target] = EmptyCell;
            }
        }
    }
    CopyNextToField();
}

// A held cell with k occupied neighbours is one decision: it dies with
// chance CrowdingDeathTable(k, V) / CrowdingRange(k).
void Model::VitalityStepTwo()
{
    CopyFieldToNext();
    const DecisionDraws draws(Rng.Word());
    const ByCell vitality = ParameterByCell(Viruses, &TVirus::Vitality);
    ScanHeldCells(*this, [&](int, int, int cell, unsigned occupied) {
        const int k = std::popcount(occupied);
        const std::uint32_t deaths = CrowdingDeathTable(k, vitality[Field[cell]]);
        if (deaths != 0 && draws.Happens(static_cast<std::uint32_t>(cell), CrowdingRange(k), deaths))
            NextField[cell] = EmptyCell;
    });
    CopyNextToField();
}

// A held cell with e empty neighbours is one decision, whether and where
// it breeds: u = Random(100 e) breeds when u < Speed * e, into empty
// neighbour u mod e. A cell of full speed with one empty neighbour has
// nothing to decide.
void Model::BreedStepTwo()
{
    CopyFieldToNext();
    const DecisionDraws draws(Rng.Word());
    const ByCell speed = ParameterByCell(Viruses, &TVirus::Speed);
    ScanHeldCells(*this, [&](int x, int y, int cell, unsigned occupied) {
        const std::uint8_t v = Field[cell];
        const unsigned empty = ~occupied & ColumnInside[x] & RowInside[y] & 0xFFu;
        const auto e = static_cast<std::uint32_t>(std::popcount(empty));
        const auto s = std::min<std::uint32_t>(speed[v], 100);
        if (e == 0 || s == 0)
            return;
        std::uint32_t j = 0;
        if (s < 100 || e > 1) {
            const std::uint32_t u = draws.Below(static_cast<std::uint32_t>(cell), BreedingRange(static_cast<int>(e)));
            if (u >= s * e)
                return;
            j = u % e;
        }
        NextField[cell + Step[NthDirection(empty, j)]] = v;
    });
    CopyNextToField();
}

} // namespace ormic
