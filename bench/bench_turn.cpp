#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/turntwo.h"
#include "turn_before.h"

using namespace ormic;

namespace {

enum Layout { Squares, Scattered };

// A field full to the last cell, held by 100 viruses whose parameters come
// from AddVirus on a fixed seed. Squares: each virus paints a 5 × 5 block,
// as the brush would. Scattered: every cell goes to a random virus, the
// worst case, where nearly every neighbour is an enemy.
Model FullField(Layout layout, Engine engine = Engine::One)
{
    Model m{RandomSource(2024), engine};
    const std::array<TColor, 1> palette{0x0000FF};
    m.Viruses.resize(MaxViruses);
    for (int i = 0; i < MaxViruses; ++i)
        m.AddVirus(palette);
    for (int x = 0; x < FieldSize; ++x)
        for (int y = 0; y < FieldSize; ++y)
            m.Cell(x, y) = static_cast<std::uint8_t>(layout == Squares ? x / 5 * 10 + y / 5 : m.Random(MaxViruses));
    m.CopyFieldToNext();
    return m;
}

CensusResult OneTurn(Model &m) { return m.PlayTurn(); }

// The duel of examples/duel.json (toxic/speed/vitality 15/40/45 against
// 20/35/45, three cells each on random places) played by engine 2 from a
// fixed seed, its field taken after `turns` turns: sparse in the first
// turns, dense in the middle of the fight. The run lasts 200-odd turns.
struct DuelStage {
    const char *Name;
    int Turns;
};
constexpr std::array<DuelStage, 4> DuelStages{{{"turn10", 10}, {"turn40", 40}, {"turn100", 100}, {"turn160", 160}}};

Model DuelField(int turns, const EngineForm &form)
{
    Model m{RandomSource(7), EngineTwoPortable};
    m.Viruses.resize(2);
    m.Viruses[0] = TVirus{.Color = 0x0000FF, .Toxic = 15, .Speed = 40, .Vitality = 45};
    m.Viruses[1] = TVirus{.Color = 0xFF0000, .Toxic = 20, .Speed = 35, .Vitality = 45};
    m.VirusCount = 2;
    for (std::uint8_t v = 0; v < 2; ++v)
        for (int placed = 0; placed < 3;) {
            std::uint8_t &cell = m.Field[static_cast<std::size_t>(m.Random(CellCount))];
            if (cell == EmptyCell) {
                cell = v;
                ++placed;
            }
        }
    for (int t = 0; t < turns; ++t)
        m.PlayTurn();
    Model played{RandomSource(2024), form};
    played.Viruses = m.Viruses;
    played.VirusCount = m.VirusCount;
    played.Field = m.Field;
    played.CountViruses();
    return played;
}

// One turn from a duel's field, put back before every iteration as
// BM_Turn does; "cells" is how many cells the field holds.
void BM_DuelTurn(benchmark::State &state, int stage, const EngineForm *form)
{
    const Model start = DuelField(DuelStages[static_cast<std::size_t>(stage)].Turns, *form);
    if (start.AliveCount != 2) {
        state.SkipWithError("the duel ended before this stage");
        return;
    }
    Model m = start;
    for (auto _ : state) {
        m.Field = start.Field;
        const CensusResult result = OneTurn(m);
        benchmark::DoNotOptimize(result);
    }
    state.counters["cells"] = start.Viruses[0].Count + start.Viruses[1].Count;
}

// One phase of engine 2's turn from a duel's field, in the form the
// processor plays: where a duel turn's time goes.
void BM_DuelPhase(benchmark::State &state, int stage, void (*phase)(const Model &, std::uint64_t, TGrid &))
{
    const Model start = DuelField(DuelStages[static_cast<std::size_t>(stage)].Turns, FormOf(Engine::Two));
    Model m = start;
    for (auto _ : state) {
        phase(m, m.Rng.Word(), m.NextField);
        benchmark::DoNotOptimize(m.NextField);
    }
}

// Each iteration puts the starting field back and plays one turn on it.
// The generator runs on, so every iteration is a different turn from the
// same full field and the branch predictor cannot learn a repeated one.
// The restore is one 2500-byte copy; BM_Restore measures it alone.
void BM_Turn(benchmark::State &state, Layout layout, Engine engine)
{
    const Model start = FullField(layout, engine);
    Model m = start;
    for (auto _ : state) {
        m.Field = start.Field;
        const CensusResult result = OneTurn(m);
        benchmark::DoNotOptimize(result);
    }
}

// The same turn on the engine of old (Mersenne Twister, one generator call
// per draw, a branch on every die), side by side with the present one.
void BM_TurnBefore(benchmark::State &state, Layout layout)
{
    const Model start = FullField(layout);
    Model m = start;
    before::Model old(m, 1);
    for (auto _ : state) {
        m.Field = start.Field;
        old.ToxicStep();
        old.VitalityStep();
        old.BreedStep();
        const CensusResult result = m.CountViruses();
        benchmark::DoNotOptimize(result);
    }
}

// Engine 2's turn in its portable form, which machines without AVX-512
// play; BM_Turn above plays whichever form the processor has.
void BM_TurnPortable(benchmark::State &state, Layout layout)
{
    const Model start = FullField(layout, Engine::Two);
    Model m = start;
    for (auto _ : state) {
        m.Field = start.Field;
        for (auto phase : {turntwo::PortableToxic, turntwo::PortableCrowding, turntwo::PortableBreeding}) {
            m.CopyFieldToNext();
            phase(m, m.Rng.Word(), m.NextField);
            m.CopyNextToField();
        }
        const CensusResult result = m.CountViruses();
        benchmark::DoNotOptimize(result);
    }
}

void BM_Restore(benchmark::State &state, Layout layout)
{
    const Model start = FullField(layout);
    Model m = start;
    for (auto _ : state) {
        m.Field = start.Field;
        benchmark::DoNotOptimize(m.Field);
    }
}

// The draws of BM_Turn without the turn: the n of every draw of many turns
// played the same way are recorded, then replayed one turn per iteration on
// a generator that records nothing, each draw a Random(n) with a generator
// output of its own. This is the floor the turn is measured against; the
// turn itself serves all draws of a cell from one output, so it can come
// close to it. "draws" is the mean number of draws per turn.
void BM_DrawsAlone(benchmark::State &state, Layout layout)
{
    const Model start = FullField(layout);
    constexpr int Turns = 64;
    std::vector<std::vector<int>> turns(Turns);
    Model m = start;
    std::size_t total = 0;
    for (auto &ns : turns) {
        m.Field = start.Field;
        m.Rng.Record(&ns);
        OneTurn(m);
        m.Rng.Record(nullptr);
        total += ns.size();
    }
    RandomSource random(1);
    int next = 0;
    for (auto _ : state) {
        int sum = 0;
        for (const int n : turns[next])
            sum += random.Random(n);
        benchmark::DoNotOptimize(sum);
        next = (next + 1) % Turns;
    }
    state.counters["draws"] = static_cast<double>(total) / Turns;
}

} // namespace

BENCHMARK_CAPTURE(BM_TurnBefore, squares, Squares)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Turn, squares_engine1, Squares, Engine::One)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Turn, squares_engine2, Squares, Engine::Two)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TurnPortable, squares_engine2, Squares)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawsAlone, squares, Squares)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TurnBefore, scattered, Scattered)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Turn, scattered_engine1, Scattered, Engine::One)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Turn, scattered_engine2, Scattered, Engine::Two)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TurnPortable, scattered_engine2, Scattered)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawsAlone, scattered, Scattered)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Restore, field, Squares)->Unit(benchmark::kMicrosecond);

// Each stage of the duel under engine 1, engine 2 in the form the processor
// plays and engine 2's portable form.
const bool DuelRegistered = [] {
    for (int stage = 0; stage < static_cast<int>(DuelStages.size()); ++stage)
        for (const EngineForm *form : {&EngineOne, &FormOf(Engine::Two), &EngineTwoPortable}) {
            const char *engine = form == &EngineOne ? "engine1" : form == &EngineTwoPortable ? "engine2_portable" : "engine2";
            const std::string name = std::string("BM_DuelTurn/") + DuelStages[static_cast<std::size_t>(stage)].Name + "/" + engine;
            benchmark::RegisterBenchmark(name.c_str(), BM_DuelTurn, stage, form)->Unit(benchmark::kMicrosecond);
        }
    for (int stage = 0; stage < static_cast<int>(DuelStages.size()); ++stage)
        for (const auto &[phase, name] : {std::pair{&turntwo::VectorToxic, "poison"}, std::pair{&turntwo::VectorCrowding, "crowding"},
                                          std::pair{&turntwo::VectorBreeding, "breeding"}}) {
            const std::string full = std::string("BM_DuelPhase/") + DuelStages[static_cast<std::size_t>(stage)].Name + "/" + name;
            benchmark::RegisterBenchmark(full.c_str(), BM_DuelPhase, stage, phase)->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

BENCHMARK_MAIN();
