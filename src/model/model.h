#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/engine.h"
#include "model/field.h"
#include "model/random.h"
#include "model/rules.h"

namespace ormic {

// What one census found, in the order the window must apply it:
// extinctions by ascending index, then the victory.
struct CensusResult {
    bool Counted = false;  // false for an empty table: nothing changed
    int BarScale = 0;      // the largest Count
    int HistoryScale = 0;  // the number of cells of the field
    std::array<std::uint8_t, MaxViruses> Extinct{};
    int ExtinctCount = 0;
    int Winner = -1;       // index of the virus that won at this census, or -1
    std::int32_t Turn = 0; // the turn counted

    std::span<const std::uint8_t> Extinctions() const { return {Extinct.data(), static_cast<std::size_t>(ExtinctCount)}; }
};

// The whole state of a simulation and the rules that change it. Plain data
// with the operations the window calls; nothing here formats text or draws.
class Model {
public:
    explicit Model(RandomSource random = RandomSource::FromClock(), Engine engine = Engine::One)
        : Model(std::move(random), FormOf(engine))
    {
    }
    Model(RandomSource random, const EngineForm &form) : Rng(std::move(random)), form_(&form) { ClearField(); }

    // --- state ---
    TGrid Field{};
    TGrid NextField{};  // the phases' working copy of the field
    std::vector<TVirus> Viruses;
    std::uint8_t VirusCount = 0;
    std::int32_t Turn = 0;  // turns played; the next census is this turn's
    std::int32_t AliveCount = 0;
    RandomSource Rng;

    // Which engine plays the turns, and in which form.
    Engine TurnEngine() const { return form_->Id; }
    const EngineForm &Form() const { return *form_; }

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
    // The three phases, the census of turn Turn, then Turn + 1: what the
    // window's tick and every run of the arena play.
    CensusResult PlayTurn();

    CensusResult CountViruses();

private:
    const EngineForm *form_;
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
