#pragma once

// The rules of a turn, stated once: the neighbours and the order they are
// taken in, the dice each rule rolls, what an outcome needs of them, and
// the odds those make. The plain turn at the end plays these rules a die at
// a time, exactly as they read; it is the definition the engines are held
// against. Engine 1 must match it draw for draw (tests/model); engine 2's
// tables of odds (model/decisions.h) are derived from the counts here or
// checked against them when the model is compiled.
//
// A turn is three phases, each reading the field as it stood when the phase
// began and writing a new one: poison, crowding, breeding. Each works
// through the held cells column by column, x from 0, and down each column,
// y from 0.

#include <array>
#include <cstdint>

#include "model/field.h"
#include "model/random.h"

namespace ormic {

class Model;

// --- The neighbours ---

// Directions 1 ... 8, clockwise from the upper left; slot 0 unused. Poison
// attacks in this order; crowding and breeding take directions from a
// shuffled bag (DirectionBag).
struct Offset {
    int dx;
    int dy;
};
inline constexpr std::array<Offset, 9> Directions{
    {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// The position of the neighbour of (x, y) in direction d, or -1 where that
// neighbour would lie outside the field: the field does not wrap around.
constexpr int NeighbourOf(int x, int y, int d)
{
    const int nx = x + Directions[d].dx;
    const int ny = y + Directions[d].dy;
    if (nx < 0 || nx >= FieldSize || ny < 0 || ny >= FieldSize)
        return -1;
    return CellIndex(nx, ny);
}

namespace rules {

// --- Poison ---
// A held cell attacks each neighbour that holds another strain, in the
// order of the directions. An attack hits when r1 = Random(AttackDie) is at
// most the attacker's toxicity; a hit kills when r2 = Random(AttackDie),
// rolled only after a hit, exceeds the target's vitality. A cell killed in
// this phase still attacks in it, and a kill is never undone.
inline constexpr int AttackDie = 100;
constexpr bool Hits(int toxic, int r1) { return r1 <= toxic; }
constexpr bool Kills(int vitality, int r2) { return r2 > vitality; }

// --- Crowding ---
// A held cell scores Random(CrowdingFirstDie), then takes directions from a
// full bag; for each neighbour the bag gives that holds a virus (of any
// strain, its own included) the score grows by Random(CrowdingNeighbourDie).
// The cell dies as soon as its score exceeds its vitality, and then rolls
// no more. A score only grows, so the cell dies exactly when the score of
// every die it could roll exceeds its vitality, whatever order the bag
// gives.
inline constexpr int CrowdingFirstDie = 5;
inline constexpr int CrowdingNeighbourDie = 10;
constexpr bool DiesOfCrowding(int vitality, int score) { return vitality < score; }

// --- Breeding ---
// A held cell breeds when r = Random(BreedingDie) is below its speed. It
// then takes directions from a full bag until one names an empty neighbour
// on the field, and places a child of its strain there; a cell with no
// empty neighbour places none. Where two children meet, the later parent's
// stays.
inline constexpr int BreedingDie = 100;
constexpr bool Breeds(int speed, int r) { return r < speed; }

// The bag of directions: Take draws k = Random(left) + 1, gives slot k's
// direction and moves the last slot into its place; an empty bag gives -1
// without drawing.
class DirectionBag {
public:
    DirectionBag() { Fill(); }

    void Fill()
    {
        for (int d = 1; d <= 8; ++d)
            slots_[d] = static_cast<std::int8_t>(d);
        left_ = 8;
    }

    int Take(RandomSource &random)
    {
        if (left_ == 0)
            return -1;
        const int k = random.Random(left_) + 1;
        const int direction = slots_[k];
        slots_[k] = slots_[left_];
        --left_;
        return direction;
    }

    int Left() const { return left_; }

private:
    std::array<std::int8_t, 9> slots_{};
    int left_ = 0;
};

// One attack as the rules roll it: true when it kills.
inline bool Attack(RandomSource &random, int toxic, int vitality)
{
    return Hits(toxic, random.Random(AttackDie)) && Kills(vitality, random.Random(AttackDie));
}

// --- The odds, counted over the dice ---
// Each is how many of the equally likely rolls give the outcome, so an
// engine that draws once per decision can use the exact fraction.

// Parameters are bytes: the tables cover every value one can hold.
inline constexpr int ParameterValues = 256;

// Of the AttackDie values of r1 (of r2), how many hit (kill).
inline constexpr auto HitCounts = [] {
    std::array<std::uint32_t, ParameterValues> counts{};
    for (int toxic = 0; toxic < ParameterValues; ++toxic)
        for (int r1 = 0; r1 < AttackDie; ++r1)
            counts[toxic] += Hits(toxic, r1) ? 1 : 0;
    return counts;
}();
inline constexpr auto KillCounts = [] {
    std::array<std::uint32_t, ParameterValues> counts{};
    for (int vitality = 0; vitality < ParameterValues; ++vitality)
        for (int r2 = 0; r2 < AttackDie; ++r2)
            counts[vitality] += Kills(vitality, r2) ? 1 : 0;
    return counts;
}();

// Of the AttackDie^2 pairs (r1, r2), how many kill: the two dice are
// independent, and r2 decides only after a hit.
inline constexpr std::uint32_t AttackRolls = AttackDie * AttackDie;
constexpr std::uint32_t AttackKills(int toxic, int vitality) { return HitCounts[toxic] * KillCounts[vitality]; }

// Of the BreedingDie values of r, how many breed.
inline constexpr auto BreedCounts = [] {
    std::array<std::uint32_t, ParameterValues> counts{};
    for (int speed = 0; speed < ParameterValues; ++speed)
        for (int r = 0; r < BreedingDie; ++r)
            counts[speed] += Breeds(speed, r) ? 1 : 0;
    return counts;
}();

// A cell with k occupied neighbours rolls CrowdingFirstDie * NeighbourDie^k
// equally likely ways; CrowdingDeaths[k][v] of them kill a cell of
// vitality v.
inline constexpr int MostNeighbours = 8;
inline constexpr auto CrowdingRolls = [] {
    std::array<std::uint32_t, MostNeighbours + 1> rolls{};
    rolls[0] = CrowdingFirstDie;
    for (int k = 1; k <= MostNeighbours; ++k)
        rolls[k] = rolls[k - 1] * CrowdingNeighbourDie;
    return rolls;
}();
inline constexpr int HighestScore = CrowdingFirstDie - 1 + MostNeighbours * (CrowdingNeighbourDie - 1);
// No score kills a cell whose vitality is above the highest score, so the
// table below counts only up to it (and compiles within the step limits of
// every compiler's constant evaluation).
static_assert([] {
    for (int v = HighestScore + 1; v < 256; ++v)
        for (int s = 0; s <= HighestScore; ++s)
            if (DiesOfCrowding(v, s))
                return false;
    return true;
}());
inline constexpr auto CrowdingDeaths = [] {
    std::array<std::array<std::uint32_t, ParameterValues>, MostNeighbours + 1> deaths{};
    // ways[s]: how many rolls of the dice so far make the score s.
    std::array<std::uint32_t, HighestScore + 1> ways{};
    for (int r = 0; r < CrowdingFirstDie; ++r)
        ++ways[r];
    for (int k = 0; k <= MostNeighbours; ++k) {
        for (int v = 0; v <= HighestScore; ++v)
            for (int s = 0; s <= HighestScore; ++s)
                deaths[k][v] += DiesOfCrowding(v, s) ? ways[s] : 0;
        if (k == MostNeighbours)
            break;
        std::array<std::uint32_t, HighestScore + 1> next{};
        for (int s = 0; s + CrowdingNeighbourDie - 1 <= HighestScore; ++s)
            for (int r = 0; r < CrowdingNeighbourDie; ++r)
                next[s + r] += ways[s];
        ways = next;
    }
    return deaths;
}();

// --- Whether anything can happen ---

// True when no decision of a turn on this field has a positive chance: no
// attack can kill, no cell can die of crowding, none can breed. Such a
// field stays as it is for ever, whatever the dice.
bool Frozen(const Model &m);

// --- The plain turn ---
// The three phases played as the rules read, a die at a time from the
// model's generator, through the field's NextField. Slow and obvious: the
// definition, not what a game plays.
void PlainPoison(Model &m);
void PlainCrowding(Model &m);
void PlainBreeding(Model &m);

} // namespace rules

} // namespace ormic
