#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/engine.h"
#include "model/random.h"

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

// Neighbour directions 1 ... 8, clockwise from the upper left; slot 0 unused.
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

// What one census found, in the order the window must apply it:
// extinctions by ascending index, then the victory.
struct CensusResult {
    bool Counted = false;  // false for an empty table: nothing changed
    int BarScale = 0;      // the largest Count
    int HistoryScale = 0;  // the number of cells of the field
    std::array<std::uint8_t, MaxViruses> Extinct{};
    int ExtinctCount = 0;
    int Winner = -1;       // index of the virus that won at this census, or -1

    std::span<const std::uint8_t> Extinctions() const { return {Extinct.data(), static_cast<std::size_t>(ExtinctCount)}; }
};

// The whole state of a simulation and the rules that change it. Plain data
// with the operations the window calls; nothing here formats text or draws.
class Model {
public:
    explicit Model(RandomSource random = RandomSource::FromClock(), Engine rules = Engine::One)
        : Rng(std::move(random)), Rules(rules)
    {
        ClearField();
    }

    // --- state ---
    TGrid Field{};
    TGrid NextField{};
    std::vector<TVirus> Viruses;
    std::uint8_t VirusCount = 0;
    std::int32_t Turn = 0;
    std::int32_t AliveCount = 0;
    RandomSource Rng;
    Engine Rules;  // how the phases draw; model/engine.h

    // The direction bag of NextDirection; slots 1 ... DirLeft hold the
    // directions not drawn yet. The crowding and breeding phases draw the
    // same bag the same way, one cell at a time, in a register of their own.
    std::array<std::int8_t, 9> DirBag{};
    std::uint8_t DirLeft = 0;

    std::uint8_t &Cell(int x, int y) { return Field[CellIndex(x, y)]; }
    std::uint8_t Cell(int x, int y) const { return Field[CellIndex(x, y)]; }
    int Random(int n) { return Rng.Random(n); }

    // --- elementary operations ---
    void ClearField();
    void CopyFieldToNext() { NextField = Field; }
    void CopyNextToField() { Field = NextField; }
    // Fills the record at VirusCount (the table must already hold it) with
    // random parameters and a colour drawn from palette, which must not be
    // empty; returns the new virus's number, the new VirusCount.
    int AddVirus(std::span<const TColor> palette);
    void EraseVirusCells(std::uint8_t v);

    // --- one turn ---
    std::int8_t NextDirection(bool reset);
    void PoisonCell(std::uint8_t attacker, std::uint8_t x, std::uint8_t y);
    void ToxicStep();
    void VitalityStep();
    void BreedStep();
    CensusResult CountViruses();

    // --- the phases of each engine; ToxicStep and the others call the one
    // of Rules ---
    void ToxicStepOne();
    void VitalityStepOne();
    void BreedStepOne();
    void ToxicStepTwo();
    void VitalityStepTwo();
    void BreedStepTwo();
};

struct Split {
    int Toxic;
    int Speed;
    int Vitality;

    bool operator==(const Split &) const = default;
};

// Splits 70 points in the proportion a : b : c, each 0 ... 99, over the
// three parameters; the speed gets 10 more and vitality the rest of 100.
Split SplitPoints(int a, int b, int c);

} // namespace ormic
