#include "model/fieldscan.h"
#include "model/model.h"
#include "model/rules.h"

#include <bit>
#include <cstring>

namespace ormic {

namespace {

using namespace scan;

// The direction bag as rules::DirectionBag draws it, kept in one register: slot
// i is a nibble holding its direction (d - 1, low three bits) and one flag
// of that direction (the top bit), which is all a phase asks of it.
class Bag {
public:
    explicit Bag(unsigned flags) : slots_(0x76543210u | FlagNibbles[flags]) {}

    // Takes slot k (0-based) of the `left` slots still in the bag; the last
    // of them moves into its place.
    unsigned Take(int k, int left)
    {
        const unsigned taken = (slots_ >> (4 * k)) & 0xFu;
        const unsigned last = (slots_ >> (4 * (left - 1))) & 0xFu;
        slots_ ^= (taken ^ last) << (4 * k);
        return taken;
    }

    static unsigned Direction(unsigned slot) { return (slot & 7u) + 1; }
    static unsigned Flag(unsigned slot) { return slot >> 3; }

private:
    static constexpr std::array<std::uint32_t, 256> FlagNibbles = [] {
        std::array<std::uint32_t, 256> nibbles{};
        for (unsigned flags = 0; flags < 256; ++flags)
            for (int i = 0; i < 8; ++i)
                nibbles[flags] |= ((flags >> i) & 1u) << (4 * i + 3);
        return nibbles;
    }();

    std::uint32_t slots_;
};

// The draws of four toxic attacks: each attack's r1, then its r2.
constexpr std::array<int, 8> AttackRanges{rules::AttackDie, rules::AttackDie, rules::AttackDie, rules::AttackDie,
                                          rules::AttackDie, rules::AttackDie, rules::AttackDie, rules::AttackDie};
using AttackDraws = RandomSource::Batch<AttackRanges>;

// Attack j of a batch, made (1) or not (0), by a virus of the given
// toxicity on a cell whose virus has the given vitality; 1 when it kills.
// Here and below, outcomes are held as 0 or 1 and combined with arithmetic,
// since the compiler may turn choices between bools back into branches.
inline unsigned Attack(AttackDraws &draws, int j, unsigned made, int toxic, int vitality)
{
    const unsigned hits = made & static_cast<unsigned>(rules::Hits(toxic, draws.Take(2 * j, made)));
    return hits & static_cast<unsigned>(rules::Kills(vitality, draws.Take(2 * j + 1, hits)));
}

// Every draw a cell may need in the crowding phase: its first score, then
// per direction taken the bag draw and the Random(10) of an occupied
// neighbour.
constexpr auto CrowdingDrawRanges = [] {
    std::array<int, 17> ranges{rules::CrowdingFirstDie};
    for (int i = 0; i < 8; ++i) {
        ranges[1 + 2 * i] = 8 - i;
        ranges[2 + 2 * i] = rules::CrowdingNeighbourDie;
    }
    return ranges;
}();
using CrowdingDraws = RandomSource::Batch<CrowdingDrawRanges>;

// Whether a cell whose virus has vitality v, with neighbours `occupied`,
// dies of crowding. The rule takes no direction once the cell is dead; the
// loop goes on without drawing, and what it adds to the score then changes
// nothing, since a score only grows.
inline bool Crowded(CrowdingDraws &draws, int v, unsigned occupied)
{
    int score = draws.Take(0, true);
    // With every neighbour held, each direction the bag gives is counted,
    // in whatever order it gives them: the score is the sum of every draw
    // of a neighbour, the same sum the loop below would make, without the
    // bag.
    if (occupied == 0xFFu && draws.Generated()) {
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            score += draws.Take(2 + 2 * i, true);
        return rules::DiesOfCrowding(v, score);
    }
    Bag bag(occupied);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const unsigned alive = !rules::DiesOfCrowding(v, score);
        const unsigned slot = bag.Take(draws.Take(1 + 2 * i, alive), 8 - i);
        const unsigned counted = Bag::Flag(slot);
        score += draws.Take(2 + 2 * i, alive & counted) & -static_cast<int>(counted);
    }
    return rules::DiesOfCrowding(v, score);
}

// Every draw a cell may need in the breeding phase: r, then the bag.
constexpr std::array<int, 9> BreedingRanges{rules::BreedingDie, 8, 7, 6, 5, 4, 3, 2, 1};
using BreedingDraws = RandomSource::Batch<BreedingRanges>;

// The direction in which a cell of the given speed, with neighbours
// `empty`, places its child; 0 when it places none.
inline int ChildDirection(BreedingDraws &draws, int speed, unsigned empty)
{
    unsigned searching = rules::Breeds(speed, draws.Take(0, true));
    // A cell that does not breed, or has no room or one empty neighbour,
    // leaves nothing for the bag to decide: the loop below would give no
    // direction, or that one.
    if (draws.Generated() && (searching == 0 || (empty & (empty - 1)) == 0))
        return searching != 0 && empty != 0 ? std::countr_zero(empty) + 1 : 0;
    unsigned direction = 0;
    Bag bag(empty);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const unsigned slot = bag.Take(draws.Take(1 + i, searching), 8 - i);
        const unsigned found = searching & Bag::Flag(slot);
        direction |= Bag::Direction(slot) & -found;
        searching ^= found;
    }
    return static_cast<int>(direction);
}


void PoisonOne(Model &m)
{
    m.CopyFieldToNext();
    const ByCell toxic = ParameterByCell(m.Viruses, &TVirus::Toxic);
    const ByCell vitality = ParameterByCell(m.Viruses, &TVirus::Vitality);
    ScanAttackers(m, [&](int, int, int cell, unsigned mask) {
        const int strength = toxic[m.Field[cell]];
        // Directions 1 ... 4 and 5 ... 8 each take a batch of four attacks,
        // in the fixed order of the directions. An attack not made aims at
        // the cell itself and harms nothing. EmptyCell is all ones, so a
        // kill is an OR.
        for (int half = 0; half < 2; ++half) {
            AttackDraws draws(m.Rng);
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                const int d = 4 * half + j + 1;
                const unsigned made = (mask >> (d - 1)) & 1u;
                const int target = cell + (Step[d] & -static_cast<int>(made));
                const unsigned kills = Attack(draws, j, made, strength, vitality[m.Field[target]]);
                m.NextField[target] |= static_cast<std::uint8_t>(-kills);
            }
        }
    });
    m.CopyNextToField();
}

void CrowdingOne(Model &m)
{
    m.CopyFieldToNext();
    const ByCell vitality = ParameterByCell(m.Viruses, &TVirus::Vitality);
    ScanHeldCells(m, [&](int, int, int cell, unsigned occupied) {
        CrowdingDraws draws(m.Rng);
        const bool dies = Crowded(draws, vitality[m.Field[cell]], occupied);
        m.NextField[cell] |= static_cast<std::uint8_t>(-static_cast<int>(dies));
    });
    m.CopyNextToField();
}

// A parent keeps its own cell, so a parent that places no child writes its
// own virus over its own cell instead, and no write needs a branch.
void BreedingOne(Model &m)
{
    m.CopyFieldToNext();
    const ByCell speed = ParameterByCell(m.Viruses, &TVirus::Speed);
    ScanHeldCells(m, [&](int x, int y, int cell, unsigned occupied) {
        BreedingDraws draws(m.Rng);
        const std::uint8_t v = m.Field[cell];
        const int direction = ChildDirection(draws, speed[v], ~occupied & ColumnInside[x] & RowInside[y]);
        m.NextField[cell + Step[direction]] = v;
    });
    m.CopyNextToField();
}

void TurnOne(Model &m)
{
    PoisonOne(m);
    CrowdingOne(m);
    BreedingOne(m);
}

} // namespace

const EngineForm EngineOne{Engine::One, "engine 1", PoisonOne, CrowdingOne, BreedingOne, TurnOne};

} // namespace ormic
