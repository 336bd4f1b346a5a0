#pragma once

// The field and the strains that hold it: sizes, cells, a strain's record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ormic {

inline constexpr int FieldSize = 50;
inline constexpr int CellCount = FieldSize * FieldSize;
inline constexpr std::uint8_t EmptyCell = 255;
inline constexpr int MaxViruses = 100;

// 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

struct TVirus {
    TColor Color = 0;
    std::uint8_t Toxic = 0;
    std::uint8_t Speed = 0;
    std::uint8_t Vitality = 0;
    std::int32_t PointsLeft = 0;
    std::int32_t Count = 0;
    std::int32_t MaxCount = 0;
    std::int32_t BornTurn = 0;
    std::int32_t DeathTurn = -1;
    std::int32_t WinTurn = -1;
};

// The parameter of the given kind: 1 Toxic, 2 Speed, 3 Vitality.
inline std::uint8_t &Parameter(TVirus &v, int kind)
{
    return kind == 1 ? v.Toxic : kind == 2 ? v.Speed : v.Vitality;
}

// Column-major: cell (x, y) lies at x * FieldSize + y.
using TGrid = std::array<std::uint8_t, CellCount>;

constexpr int CellIndex(int x, int y) { return x * FieldSize + y; }

// The cells each of the first `strains` strains holds on a field, by index;
// empty cells and cells of no listed strain are left out.
inline std::vector<int> CellsHeld(const TGrid &field, std::size_t strains)
{
    std::vector<int> held(strains);
    for (const std::uint8_t cell : field)
        if (cell < strains)
            ++held[cell];
    return held;
}

} // namespace ormic
