#pragma once

// The field as both engines' phases scan it: neighbour masks a column at a
// time, the rows a phase visits, parameters looked up by cell value.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/model.h"

namespace ormic::scan {

// Where the neighbour in direction d lies, relative to the cell, in the flat
// grid; slot 0, no direction, is the cell itself.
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
                mask |= ((other != EmptyCell) & (other != own)) ? Bit(d) : 0;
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

// A parameter of every virus, looked up by cell value; EmptyCell reads 0.
// Bytes in a row of their own keep the lookups of a phase in a few cache
// lines.
using ByCell = std::array<std::uint8_t, 256>;

inline ByCell ParameterByCell(const std::vector<TVirus> &viruses, std::uint8_t TVirus::*parameter)
{
    ByCell table{};
    for (std::size_t i = 0; i < viruses.size() && i < EmptyCell; ++i)
        table[i] = viruses[i].*parameter;
    return table;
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

// Visits the cells that have a neighbour of another virus, in scan order,
// with the mask of those neighbours as the field stood when the scan began.
template <typename Visit>
void ScanAttackers(const Model &m, Visit &&visit)
{
    const PaddedField padded(m.Field);
    ColumnMasks enemies;
    ColumnRows rows;
    for (int x = 0; x < FieldSize; ++x) {
        padded.Enemies(x, enemies);
        const int count = GatherRows([&](int y) { return enemies[y] != 0; }, rows);
        for (int i = 0; i < count; ++i) {
            const int y = rows[i];
            visit(x, y, CellIndex(x, y), enemies[y]);
        }
    }
}

} // namespace ormic::scan
