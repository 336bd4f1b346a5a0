#pragma once

#include <array>
#include <cstdint>

#include "model/random.h"
#include "model/rules.h"

namespace ormic {

// Engine 2's draws and the odds it compares them with.
//
// Each decision of a phase is one exact draw u = Random(n) compared with an
// integer count: the outcome happens when u < count, so its chance is
// count / n, the rules' own fraction, with nothing rounded. The counts are
// the rule book's (model/rules.h), counted over the dice the rules roll.

// Poison: an attack kills for rules::AttackKills of the rules::AttackRolls
// pairs of dice. A cell's attacks in directions 1 ... 4 take their draws
// from one word, and those in 5 ... 8 from another (PoisonWord).
constexpr std::uint32_t PoisonRange = rules::AttackRolls;
constexpr std::array<int, 4> PoisonWord{PoisonRange, PoisonRange, PoisonRange, PoisonRange};
constexpr std::uint32_t PoisonKills(int toxic, int vitality) { return rules::AttackKills(toxic, vitality); }
// The vector form looks the two dice's counts up as bytes.
static_assert(rules::AttackDie <= 255);

// Crowding: a cell with k occupied neighbours is one draw out of all the
// rolls of its dice, rules::CrowdingRolls[k], at most 5 * 10^8; it dies for
// rules::CrowdingDeaths[k][vitality] of them.
constexpr std::uint32_t CrowdingRange(int neighbours) { return rules::CrowdingRolls[neighbours]; }
constexpr std::uint32_t CrowdingKills(int neighbours, int vitality) { return rules::CrowdingDeaths[neighbours][vitality]; }

// Breeding: a cell breeds for rules::BreedCounts[speed] of the
// rules::BreedingDie values of r, then into the first empty neighbour its
// shuffled bag of directions reaches, which is each empty neighbour alike.
// One draw u = Random(BreedingDie * e) for e empty neighbours serves both:
// it breeds when u < BreedCounts[speed] * e, into empty neighbour u mod e,
// in the order of the directions.
constexpr std::uint32_t BreedingRange(int empty) { return rules::BreedingDie * static_cast<std::uint32_t>(empty); }
constexpr std::uint32_t BreedingCount(int speed) { return rules::BreedCounts[speed]; }
// The vector form looks the count up as a byte.
static_assert(rules::BreedingDie <= 255);

// u mod e for u < BreedingRange(8), without a division: u - e * q with q
// from a multiply by 2^16 / e rounded up, exact over that range.
constexpr std::array<std::uint32_t, 9> BreedingReciprocal = [] {
    std::array<std::uint32_t, 9> r{};
    for (std::uint32_t e = 1; e <= 8; ++e)
        r[e] = (65536 + e - 1) / e;
    return r;
}();
constexpr std::uint32_t BreedingChoice(std::uint32_t u, std::uint32_t e)
{
    return u - e * ((u * BreedingReciprocal[e]) >> 16);
}
static_assert([] {
    for (std::uint32_t e = 1; e <= 8; ++e)
        for (std::uint32_t u = 0; u < BreedingRange(8); ++u)
            if (BreedingChoice(u, e) != u % e)
                return false;
    return true;
}());

// How many neighbours each neighbour mask holds: a table, since a build for
// any x86-64 has no population count instruction and would call one.
constexpr auto NeighbourCount = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask)
        for (unsigned bits = mask; bits != 0; bits &= bits - 1)
            ++table[mask];
    return table;
}();

// The direction of the j-th (0-based) set bit of each neighbour mask.
constexpr auto NthNeighbour = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned j = 0;
        for (int d = 1; d <= 8; ++d)
            if (mask & (1u << (d - 1)))
                table[mask][j++] = static_cast<std::uint8_t>(d);
    }
    return table;
}();

// The slot of the cell (x, y): its place in the field framed by one cell on
// each side, column by column, so a cell's neighbours are a fixed distance
// away in slots as in memory.
constexpr int FramedSide = 50 + 2;  // the field's side, framed
constexpr std::uint32_t CellSlot(int x, int y) { return static_cast<std::uint32_t>((x + 1) * FramedSide + y + 1); }

// The words of one phase. The phase takes one 64-bit key from the model's
// generator; the word for a decision is named by its slot (the cell's
// CellSlot, or twice that plus 0 or 1 for a cell's attacks) and, should a
// draw be redrawn,
// its attempt: SplitMix64's mixing function over key + counter * gamma, as
// SplitMix64 makes its stream (Steele, Lea and Flood, 2014). The counter is
// attempt * 2^32 + slot, so no two words of a phase share it, and the mix is
// a bijection, so no two share a value. A word depends on nothing but the
// key and its name: the cells may be worked through in any order, or many
// at once, and give the same field.
class DecisionDraws {
public:
    explicit DecisionDraws(std::uint64_t key) : key_(key) {}

    static constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15ull;

    static constexpr std::uint64_t Mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t Word(std::uint32_t slot, std::uint32_t attempt) const
    {
        return Mix(key_ + ((std::uint64_t{attempt} << 32) | slot) * Gamma);
    }

    // Random(n) for the decision in `slot`, n >= 1: Lemire's multiply and
    // reject, the word's high product with n, redrawn from the next attempt
    // while it falls in the incomplete last round of 2^64 (a chance below
    // n / 2^64, at most 3 in 10^11).
    std::uint32_t Below(std::uint32_t slot, std::uint32_t n) const
    {
        Wide m = Wide{Word(slot, 0)} * n;
        if (static_cast<std::uint64_t>(m) < n) [[unlikely]]
            return Redrawn(slot, n, m);
        return static_cast<std::uint32_t>(m >> 64);
    }

    // Whether a draw of Random(n) in `slot` falls below `count`.
    bool Happens(std::uint32_t slot, std::uint32_t n, std::uint32_t count) const { return Below(slot, n) < count; }

    // The word of `slot` that serves a batch of draws with these ranges,
    // whose digits RandomSource::Batch<Ranges>::Digit reads: the first of its
    // attempts that the batch accepts.
    template <auto Ranges>
    std::uint64_t BatchWord(std::uint32_t slot) const
    {
        std::uint32_t attempt = 0;
        auto next = [&] { return Word(slot, attempt++); };
        return RandomSource::Batch<Ranges>::Accepted(next);
    }

    std::uint64_t Key() const { return key_; }

private:
    __extension__ using Wide = unsigned __int128;

    std::uint32_t Redrawn(std::uint32_t slot, std::uint32_t n, Wide m) const
    {
        const std::uint64_t threshold = (0 - std::uint64_t{n}) % n;
        for (std::uint32_t attempt = 1; static_cast<std::uint64_t>(m) < threshold; ++attempt)
            m = Wide{Word(slot, attempt)} * n;
        return static_cast<std::uint32_t>(m >> 64);
    }

    std::uint64_t key_;
};

} // namespace ormic
