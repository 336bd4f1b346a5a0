// The arena's throughput in turns per second, on one and on two worker
// threads, under each engine: duels of the example scenario played to the end as a stream into
// a tally (the way `run` plays them), and a racing sweep of the three-way
// example (the README's race), whose rounds shrink to a few splits.
#include <benchmark/benchmark.h>

#include "arena/batch.h"
#include "arena/sweep.h"
#include "arena/tally.h"

namespace {

using namespace ormic;

void ArenaDuel(benchmark::State &state)
{
    BatchPlan plan;
    plan.File = ORMIC_SOURCE_DIR "/examples/duel.json";
    plan.Setup = ReadScenario(plan.File);
    plan.Seed = 12345;
    plan.Rules = static_cast<Engine>(state.range(1));
    const int threads = static_cast<int>(state.range(0));
    // The same runs on every thread count, so the figures compare one
    // workload; enough of them that both threads stay busy to the end, as
    // the runs differ in length.
    const RunSequence runs{0, 1, 32};
    std::int64_t played = 0;
    std::int64_t turns = 0;
    for (auto _ : state) {
        BatchTally tally(2);
        PlayBatch(plan, runs, {.Threads = threads}, [&](const RunResult &r, const PopulationTrace *) { tally.Add(r); });
        turns += tally.Summary().TurnsSimulated;
        played += runs.Count;
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(ArenaDuel)->ArgsProduct({{1, 2}, {1, 2}})->ArgNames({"threads", "engine"})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void ArenaRace(benchmark::State &state)
{
    SweepPlan plan;
    plan.Batch.File = ORMIC_SOURCE_DIR "/examples/three-way.json";
    plan.Batch.Setup = ReadScenario(plan.Batch.File);
    plan.Batch.Seed = 1;
    plan.Batch.Rules = static_cast<Engine>(state.range(1));
    plan.Batch.TurnLimit = 220;
    plan.Strain = 2;
    plan.Step = 10;
    plan.Runs = 40;
    plan.Race = true;
    const int threads = static_cast<int>(state.range(0));
    std::int64_t turns = 0;
    std::int64_t played = 0;
    for (auto _ : state) {
        const SweepResult result = PlaySweep(plan, {.Threads = threads});
        turns += result.TurnsSimulated;
        played += result.RunsPlayed;
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(ArenaRace)->ArgsProduct({{1, 2}, {1, 2}})->ArgNames({"threads", "engine"})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
