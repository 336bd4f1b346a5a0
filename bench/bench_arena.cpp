// The arena's throughput in turns per second, on one and on two worker
// threads, under each engine: duels of the example scenario played to the end as a stream into
// a tally (the way `run` plays them), a racing sweep of the three-way
// example (the README's race), whose rounds shrink to a few splits, and a
// small tournament of the duel with and without racing; then how long the
// ratings of a step-5 tournament (231 splits) take to make.
#include <benchmark/benchmark.h>

#include "arena/batch.h"
#include "arena/sweep.h"
#include "arena/standings.h"
#include "arena/tally.h"
#include "arena/tournament.h"

#include <algorithm>
#include <cmath>
#include <random>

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

TournamentPlan DuelTournament(int step, bool race)
{
    TournamentPlan plan;
    plan.Batch.File = ORMIC_SOURCE_DIR "/examples/duel.json";
    plan.Batch.Setup = ReadScenario(plan.Batch.File);
    plan.Batch.Seed = 42;
    plan.Step = step;
    plan.Runs = 100;
    plan.Race = race;
    return plan;
}

// Step 25 (15 splits, 105 pairs) of the duel: runs played and their pace,
// racing against every pair's whole budget.
void ArenaTournament(benchmark::State &state)
{
    const TournamentPlan plan = DuelTournament(25, state.range(0) != 0);
    std::int64_t turns = 0;
    std::int64_t played = 0;
    for (auto _ : state) {
        const TournamentResult result = PlayTournament(plan, {.Threads = 2});
        turns += result.TurnsSimulated;
        played += result.RunsPlayed;
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
    state.counters["runs"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ArenaTournament)->Arg(0)->Arg(1)->ArgName("race")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The ratings of a step-5 tournament (231 splits, 26,565 pairs): Bradley–Terry,
// the maximum-entropy Nash equilibrium, alpha-Rank, the Hodge split and the
// cycles, from rows of a game with both a ranking and cycles in it.
void TournamentRatings(benchmark::State &state)
{
    const TournamentPlan plan = DuelTournament(5, false);
    std::mt19937_64 random(5);
    std::vector<PairRow> rows;
    for (const SplitPair &pair : TournamentPairs(plan.Step)) {
        const double edge = 0.004 * (pair.A.Toxic - pair.B.Toxic) + 0.3 * std::sin(0.1 * (pair.A.Speed - pair.B.Vitality));
        std::binomial_distribution<std::int64_t> wins(plan.Runs, std::clamp(0.5 + edge / 2, 0.02, 0.98));
        const std::int64_t a = wins(random);
        rows.push_back({pair, plan.Runs, a, plan.Runs - a, 0});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RateTournament(plan, rows));
}
BENCHMARK(TournamentRatings)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
