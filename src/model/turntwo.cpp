// Engine 2's phases: the rules of the turn with one draw per decision
// (model/decisions.h says how each decision's odds are the rules' own).
// Each phase takes one key from the generator, then works out the cells;
// the forms here are the definition, worked out a cell at a time in scan
// order. A draw is named by its cell, not by its place in a stream, so a
// draw that cannot change anything may be made or not, and the phases make
// them all rather than branch on dice no predictor can learn: outcomes are
// held as 0 or 1 and applied with arithmetic.

#include "model/turntwo.h"

#include "model/decisions.h"
#include "model/fieldscan.h"


namespace ormic {

namespace turntwo {

namespace {

using namespace scan;

using PoisonDigits = RandomSource::Batch<PoisonWord>;

} // namespace

// Each attack of a cell on a neighbour of another virus is one decision:
// it kills with chance PoisonKills / PoisonRange. The attacks of directions
// 1 ... 4 read the four digits of the word of slot 2 * CellSlot, those of
// 5 ... 8 the word of slot 2 * CellSlot + 1. An attack not made aims at the
// cell itself and harms nothing; EmptyCell is all ones, so a kill is an OR.
void PortableToxic(const Model &m, std::uint64_t key, TGrid &next)
{
    const DecisionDraws draws(key);
    const ByCell toxic = ParameterByCell(m.Viruses, &TVirus::Toxic);
    const ByCell vitality = ParameterByCell(m.Viruses, &TVirus::Vitality);
    ScanAttackers(m, [&](int x, int y, int cell, unsigned mask) {
        const int strength = toxic[m.Field[cell]];
        for (int half = 0; half < 2; ++half) {
            if (((mask >> (4 * half)) & 0xFu) == 0)
                continue;
            const std::uint64_t word = draws.BatchWord<PoisonWord>(2 * CellSlot(x, y) + half);
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                const int d = 4 * half + j + 1;
                const unsigned made = (mask >> (d - 1)) & 1u;
                const int target = cell + (Step[d] & -static_cast<int>(made));
                const std::uint32_t kills = PoisonKills(strength, vitality[m.Field[target]]);
                const unsigned kill =
                    made & static_cast<unsigned>(static_cast<std::uint32_t>(PoisonDigits::Digit(word, j)) < kills);
                next[target] |= static_cast<std::uint8_t>(-kill);
            }
        }
    });
}

// A held cell with k occupied neighbours is one decision, the draw of its
// CellSlot: it dies with chance CrowdingKills(k, V) / CrowdingRange(k).
void PortableCrowding(const Model &m, std::uint64_t key, TGrid &next)
{
    const DecisionDraws draws(key);
    const ByCell vitality = ParameterByCell(m.Viruses, &TVirus::Vitality);
    ScanHeldCells(m, [&](int x, int y, int cell, unsigned occupied) {
        const int k = NeighbourCount[occupied];
        const std::uint32_t deaths = CrowdingKills(k, vitality[m.Field[cell]]);
        const unsigned dies = draws.Below(CellSlot(x, y), CrowdingRange(k)) < deaths;
        next[cell] |= static_cast<std::uint8_t>(-dies);
    });
}

// A held cell with e empty neighbours is one decision, the draw of its
// CellSlot: u = Random(100 e) breeds when u < BreedingCount(Speed) * e, into empty
// neighbour u mod e. A parent that places no child writes its own virus
// over its own cell instead (direction 0 is the cell itself); where two
// children meet, the later parent's stays.
void PortableBreeding(const Model &m, std::uint64_t key, TGrid &next)
{
    const DecisionDraws draws(key);
    const ByCell speed = ParameterByCell(m.Viruses, &TVirus::Speed);
    ScanHeldCells(m, [&](int x, int y, int cell, unsigned occupied) {
        const unsigned empty = ~occupied & ColumnInside[x] & RowInside[y] & 0xFFu;
        if (empty == 0)
            return;
        const std::uint8_t v = m.Field[cell];
        const std::uint32_t e = NeighbourCount[empty];
        const std::uint32_t u = draws.Below(CellSlot(x, y), BreedingRange(static_cast<int>(e)));
        const unsigned breeds = u < BreedingCount(speed[v]) * e;
        const int direction = NthNeighbour[empty][BreedingChoice(u, e)] & -static_cast<int>(breeds);
        next[cell + Step[direction]] = v;
    });
}

} // namespace turntwo

namespace {

// A phase of engine 2 as a model plays it: one key from the generator,
// then the phase from the field into the next.
template <void (*Phase)(const Model &, std::uint64_t, TGrid &)>
void PlayedPhase(Model &m)
{
    m.CopyFieldToNext();
    const std::uint64_t key = m.Rng.Word();
    Phase(m, key, m.NextField);
    m.CopyNextToField();
}

} // namespace

void turntwo::PortableTurn(Model &m)
{
    PlayedPhase<turntwo::PortableToxic>(m);
    PlayedPhase<turntwo::PortableCrowding>(m);
    PlayedPhase<turntwo::PortableBreeding>(m);
}

const EngineForm EngineTwoPortable{Engine::Two,
                                   "engine 2, portable",
                                   PlayedPhase<turntwo::PortableToxic>,
                                   PlayedPhase<turntwo::PortableCrowding>,
                                   PlayedPhase<turntwo::PortableBreeding>,
                                   turntwo::PortableTurn};
const EngineForm EngineTwoVector{Engine::Two,
                                 "engine 2, AVX-512",
                                 PlayedPhase<turntwo::VectorToxic>,
                                 PlayedPhase<turntwo::VectorCrowding>,
                                 PlayedPhase<turntwo::VectorBreeding>,
                                 turntwo::VectorTurn};

bool VectorFormAvailable() { return turntwo::VectorAvailable(); }

const EngineForm &FormOf(Engine engine)
{
    if (engine == Engine::One)
        return EngineOne;
    return VectorFormAvailable() ? EngineTwoVector : EngineTwoPortable;
}

} // namespace ormic
