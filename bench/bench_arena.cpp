// The arena's throughput: duels of the example scenario played to the end,
// in turns per second, on one and on two worker threads.
#include <benchmark/benchmark.h>

#include "arena/runner.h"

#include <numeric>

namespace {

using namespace ormic;

void ArenaDuel(benchmark::State &state)
{
    BatchPlan plan;
    plan.File = ORMIC_SOURCE_DIR "/examples/duel.json";
    plan.Setup = ReadScenario(plan.File);
    plan.Seed = 12345;
    const int threads = static_cast<int>(state.range(0));
    // The same runs on every thread count, so the figures compare one
    // workload; enough of them that both threads stay busy to the end, as
    // the runs differ in length.
    std::vector<std::int64_t> runs(32);
    std::iota(runs.begin(), runs.end(), 0);
    std::int64_t played = 0;
    std::int64_t turns = 0;
    for (auto _ : state) {
        for (const RunResult &r : PlayRuns(plan, runs, threads))
            turns += std::int64_t{r.Turn} + 1;
        played += static_cast<std::int64_t>(runs.size());
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(ArenaDuel)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
