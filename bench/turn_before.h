#pragma once

// The turn as it was before the PCG generator and the batched draws: the
// same rules, each draw a Random(n) of its own from a Mersenne Twister.
// Kept here, and only here, to measure the present turn against it on the
// same fields in the same run.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "model/model.h"

namespace before {

using ormic::CellCount;
using ormic::CellIndex;
using ormic::Directions;
using ormic::EmptyCell;
using ormic::FieldSize;
using ormic::Offset;
using ormic::TGrid;
using ormic::TVirus;

// Random(n) as it was: Lemire's multiply-and-reject on a 32-bit Mersenne
// Twister seeded through a seed sequence.
class Mersenne {
public:
    explicit Mersenne(std::uint64_t seed)
    {
        std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
        engine_.seed(seq);
    }

    int Random(int n)
    {
        if (n <= 0)
            return 0;
        const auto range = static_cast<std::uint32_t>(n);
        std::uint64_t m = std::uint64_t{engine_()} * range;
        auto low = static_cast<std::uint32_t>(m);
        if (low < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                m = std::uint64_t{engine_()} * range;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<int>(m >> 32);
    }

private:
    std::mt19937 engine_;
};

// The model's state as the old phases saw it: the grids and the table of a
// present-day model, with the generator and the direction bag of old.
struct Model {
    Model(ormic::Model &model, std::uint64_t seed)
        : Field(model.Field), NextField(model.NextField), Viruses(model.Viruses), Rng(seed)
    {
    }

    TGrid &Field;
    TGrid &NextField;
    std::vector<TVirus> &Viruses;
    Mersenne Rng;
    std::array<std::int8_t, 9> DirBag{};
    std::uint8_t DirLeft = 0;

    std::uint8_t Cell(int x, int y) const { return Field[CellIndex(x, y)]; }
    int Random(int n) { return Rng.Random(n); }
    void CopyFieldToNext() { NextField = Field; }
    void CopyNextToField() { Field = NextField; }

    std::int8_t NextDirection(bool reset);
    void ToxicStep();
    void VitalityStep();
    void BreedStep();
};

namespace {

// Where the neighbour in direction d lies, relative to the cell, in the flat
// grid.
constexpr std::array<int, 9> Step = [] {
    std::array<int, 9> step{};
    for (int d = 1; d <= 8; ++d)
        step[d] = Directions[d].dx * FieldSize + Directions[d].dy;
    return step;
}();

constexpr std::uint8_t Bit(int d) { return static_cast<std::uint8_t>(1u << (d - 1)); }

// Bit d - 1 is set where direction d stays on the field, by column and by
// row; a cell's own mask is the AND of the two.
template <int Offset::*Axis>
constexpr std::array<std::uint8_t, FieldSize> InsideMasks()
{
    std::array<std::uint8_t, FieldSize> masks{};
    for (int c = 0; c < FieldSize; ++c)
        for (int d = 1; d <= 8; ++d) {
            const int n = c + Directions[d].*Axis;
            if (n >= 0 && n < FieldSize)
                masks[c] |= Bit(d);
        }
    return masks;
}
constexpr auto ColumnInside = InsideMasks<&Offset::dx>();
constexpr auto RowInside = InsideMasks<&Offset::dy>();

// Per cell of one column, bit d - 1 for the neighbour in direction d.
using ColumnMasks = std::array<std::uint8_t, FieldSize>;

// A copy of the field inside a border of empty cells, so that the eight
// neighbours of every cell can be read without a test. It yields, a column
// at a time, which neighbours of each cell hold a virus: loops over y with
// fixed offsets, which the compiler turns into vector code. The phases
// branch on the dice, which no predictor can learn; they should not also
// branch on the field, cell by cell and direction by direction.
class PaddedField {
public:
    explicit PaddedField(const TGrid &field)
    {
        cells_.fill(EmptyCell);
        for (int x = 0; x < FieldSize; ++x)
            std::memcpy(&cells_[Index(x, 0)], &field[CellIndex(x, 0)], FieldSize);
    }

    // Neighbours that hold any virus.
    void Occupied(int x, ColumnMasks &out) const
    {
        const std::uint8_t *column = &cells_[Index(x, 0)];
        for (int y = 0; y < FieldSize; ++y) {
            std::uint8_t mask = 0;
            for (int d = 1; d <= 8; ++d)
                mask |= column[y + Step[d]] != EmptyCell ? Bit(d) : 0;
            out[y] = mask;
        }
    }

    // Neighbours that hold a virus other than the cell's own; none for an
    // empty cell.
    void Enemies(int x, ColumnMasks &out) const
    {
        const std::uint8_t *column = &cells_[Index(x, 0)];
        for (int y = 0; y < FieldSize; ++y) {
            const std::uint8_t own = column[y];
            std::uint8_t mask = 0;
            for (int d = 1; d <= 8; ++d) {
                const std::uint8_t other = column[y + Step[d]];
                mask |= other != EmptyCell && other != own ? Bit(d) : 0;
            }
            out[y] = own != EmptyCell ? mask : 0;
        }
    }

private:
    static constexpr int Side = FieldSize + 2;
    static constexpr std::array<int, 9> Step = [] {
        std::array<int, 9> step{};
        for (int d = 1; d <= 8; ++d)
            step[d] = Directions[d].dx * Side + Directions[d].dy;
        return step;
    }();
    static constexpr int Index(int x, int y) { return (x + 1) * Side + y + 1; }

    std::array<std::uint8_t, Side * Side> cells_;
};

// The rows of one column that a phase visits, in scan order.
using ColumnRows = std::array<std::uint8_t, FieldSize>;

// Gathers the rows y of a column for which keep(y) holds, in order. Held and
// empty cells mix without a pattern, so a test per cell would be a branch
// the predictor often misses; gathering costs one miss per column instead.
template <class Keep>
int GatherRows(Keep keep, ColumnRows &rows)
{
    int count = 0;
    for (int y = 0; y < FieldSize; ++y) {
        rows[count] = static_cast<std::uint8_t>(y);
        count += keep(y) ? 1 : 0;
    }
    return count;
}

// The full bag, slots 1 ... 8 holding directions 1 ... 8.
constexpr std::array<std::int8_t, 8> FullBag{1, 2, 3, 4, 5, 6, 7, 8};

// One toxic attack of `attacker` on the cell at `target`, which holds
// another virus. EmptyCell is all ones, so a kill is an OR.
inline void Attack(Model &m, const TVirus &attacker, int target)
{
    if (m.Random(100) > attacker.Toxic)
        return;
    const bool kills = m.Random(100) > m.Viruses[m.Field[target]].Vitality;
    m.NextField[target] |= static_cast<std::uint8_t>(-static_cast<int>(kills));
}

// Whether a cell whose virus has vitality v, with neighbours `occupied`,
// dies of crowding.
inline bool Crowded(Model &m, int v, unsigned occupied)
{
    int score = m.Random(5);
    if (v < score)
        return true;
    for (std::int8_t d = m.NextDirection(true); d != -1; d = m.NextDirection(false)) {
        if ((occupied & Bit(d)) == 0)
            continue;
        score += m.Random(10);
        if (v < score)
            return true;
    }
    return false;
}

// One breeding attempt of the cell at `cell`, which holds virus v and whose
// empty neighbours are `empty`.
inline void Breed(Model &m, int cell, std::uint8_t v, unsigned empty)
{
    if (m.Random(100) >= m.Viruses[v].Speed)
        return;
    for (std::int8_t d = m.NextDirection(true); d != -1; d = m.NextDirection(false))
        if ((empty & Bit(d)) != 0) {
            m.NextField[cell + Step[d]] = v;
            return;
        }
}

// Visits the cells that hold a virus, in scan order, with the mask of
// their occupied neighbours as the field stood when the scan began.
template <typename Visit>
void ScanHeldCells(const Model &m, Visit &&visit)
{
    const PaddedField padded(m.Field);
    ColumnMasks occupied;
    ColumnRows rows;
    for (int x = 0; x < FieldSize; ++x) {
        padded.Occupied(x, occupied);
        const int count = GatherRows([&](int y) { return m.Cell(x, y) != EmptyCell; }, rows);
        for (int i = 0; i < count; ++i) {
            const int y = rows[i];
            visit(x, y, CellIndex(x, y), occupied[y]);
        }
    }
}

} // namespace

inline std::int8_t Model::NextDirection(bool reset)
{
    if (reset) {
        std::memcpy(&DirBag[1], FullBag.data(), FullBag.size());
        DirLeft = 8;
    }
    if (DirLeft == 0)
        return -1;
    const int k = Random(DirLeft) + 1;
    const std::int8_t direction = DirBag[k];
    DirBag[k] = DirBag[DirLeft];
    --DirLeft;
    return direction;
}

inline void Model::ToxicStep()
{
    CopyFieldToNext();
    const PaddedField padded(Field);
    ColumnMasks enemies;
    ColumnRows rows;
    for (int x = 0; x < FieldSize; ++x) {
        padded.Enemies(x, enemies);
        const int count = GatherRows([&](int y) { return enemies[y] != 0; }, rows);
        for (int i = 0; i < count; ++i) {
            const int y = rows[i];
            const int cell = CellIndex(x, y);
            // Lowest bit first keeps the directions in their fixed order.
            for (unsigned left = enemies[y]; left != 0; left &= left - 1)
                Attack(*this, Viruses[Field[cell]], cell + Step[std::countr_zero(left) + 1]);
        }
    }
    CopyNextToField();
}

inline void Model::VitalityStep()
{
    CopyFieldToNext();
    ScanHeldCells(*this, [this](int, int, int cell, unsigned occupied) {
        if (Crowded(*this, Viruses[Field[cell]].Vitality, occupied))
            NextField[cell] = EmptyCell;
    });
    CopyNextToField();
}

inline void Model::BreedStep()
{
    CopyFieldToNext();
    ScanHeldCells(*this, [this](int x, int y, int cell, unsigned occupied) {
        Breed(*this, cell, Field[cell], ~occupied & ColumnInside[x] & RowInside[y]);
    });
    CopyNextToField();
}

} // namespace before
