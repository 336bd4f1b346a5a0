#include "arena/sweep.h"

#include "arena/error.h"

#include <algorithm>
#include <numeric>

namespace ormic {

namespace {

// What the runs of one split have shown so far.
struct Tally {
    std::int64_t Runs = 0;
    std::int64_t Wins = 0;
    std::vector<double> VictoryTurns;
};

void Count(Tally &tally, std::span<const RunResult> results, int strain, std::int64_t &turns)
{
    for (const RunResult &r : results) {
        ++tally.Runs;
        turns += static_cast<std::int64_t>(r.Turn) + 1;
        if (r.End == Outcome::Victory && r.Winner == strain) {
            ++tally.Wins;
            tally.VictoryTurns.push_back(r.Turn);
        }
    }
}

SweepRow RowOf(Split split, const Tally &tally)
{
    return {split, tally.Runs, tally.Wins, Median(tally.VictoryTurns)};
}

std::vector<std::int64_t> RunRange(std::int64_t first, std::int64_t count)
{
    std::vector<std::int64_t> runs(static_cast<std::size_t>(count));
    std::iota(runs.begin(), runs.end(), first);
    return runs;
}

// The fewest runs after which a split that lost them all can lie wholly
// below one that won them all: n / (n + z^2) > z^2 / (n + z^2) needs n > z^2,
// about 3.84. Fewer would spend a round that can drop nothing.
constexpr std::int64_t FirstRound = 4;

} // namespace

bool IsSweepStep(int step)
{
    return step >= 1 && step <= 100 && 100 % step == 0;
}

std::vector<Split> SweepSplits(int step)
{
    std::vector<Split> splits;
    if (!IsSweepStep(step))
        return splits;
    for (int toxic = 0; toxic <= 100; toxic += step)
        for (int speed = 0; toxic + speed <= 100; speed += step)
            splits.push_back({toxic, speed, 100 - toxic - speed});
    return splits;
}

std::vector<std::size_t> RankRows(std::span<const SweepRow> rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const SweepRow &x = rows[a];
        const SweepRow &y = rows[b];
        if ((x.Runs > 0) != (y.Runs > 0))
            return x.Runs > 0;
        // Compare the rates as exact fractions, so equal rates tie whatever
        // their run counts (the products fit for any counts below 3 * 10^9).
        const std::int64_t left = x.Wins * y.Runs;
        const std::int64_t right = y.Wins * x.Runs;
        if (left != right)
            return left > right;
        return x.WinInterval().Low > y.WinInterval().Low;
    });
    return order;
}

bool WhollyBelow(const SweepRow &worse, const SweepRow &better)
{
    return worse.WinInterval().High < better.WinInterval().Low;
}

void CheckSweepPlan(const SweepPlan &plan)
{
    const int strains = static_cast<int>(plan.Batch.Setup.Viruses.size());
    if (plan.Strain < 0 || plan.Strain >= strains)
        throw ArenaError(plan.Batch.File + ": has no strain " + std::to_string(plan.Strain + 1) + ", only 1 ... "
                         + std::to_string(strains));
    if (!IsSweepStep(plan.Step))
        throw ArenaError("--step " + std::to_string(plan.Step)
                         + ": the step must divide 100 (1, 2, 4, 5, 10, 20, 25, 50 or 100)");
    if (plan.Runs < 1)
        throw ArenaError("--runs must be at least 1");
    if (plan.Race && plan.Part.Count > 1)
        throw ArenaError("--race cannot be split over shards: which splits to drop depends on all of them");
}

BatchPlan SplitBatch(const SweepPlan &plan, Split split)
{
    BatchPlan batch = plan.Batch;
    ScenarioVirus &virus = batch.Setup.Viruses[static_cast<std::size_t>(plan.Strain)];
    virus.Toxic = split.Toxic;
    virus.Speed = split.Speed;
    virus.Vitality = split.Vitality;
    return batch;
}

std::int64_t SweepBudget(const SweepPlan &plan)
{
    const auto splits = static_cast<std::int64_t>(SweepSplits(plan.Step).size());
    return static_cast<std::int64_t>(ShardRuns(splits, plan.Part).size()) * plan.Runs;
}

SweepResult PlaySweep(const SweepPlan &plan, int threads, const ProgressCallback &progress)
{
    CheckSweepPlan(plan);
    const std::vector<Split> all = SweepSplits(plan.Step);
    std::vector<Split> splits;
    for (std::int64_t k : ShardRuns(static_cast<std::int64_t>(all.size()), plan.Part))
        splits.push_back(all[static_cast<std::size_t>(k)]);

    SweepResult result;
    std::vector<Tally> tallies(splits.size());
    // Without racing one round plays every run. Racing starts with FirstRound
    // runs a split; each later round brings the runs a split has had to half
    // as many again, so a split goes no further than about one and a half
    // times the runs it took to tell it from the leader.
    std::int64_t round = plan.Race ? std::min(FirstRound, plan.Runs) : plan.Runs;
    std::vector<std::size_t> alive(splits.size());
    std::iota(alive.begin(), alive.end(), std::size_t{0});
    std::int64_t played = 0;  // runs each split still alive has had
    while (!alive.empty() && played < plan.Runs) {
        const std::vector<std::int64_t> runs = RunRange(played, std::min(round, plan.Runs - played));
        for (std::size_t k : alive) {
            const std::int64_t before = result.RunsPlayed;
            const ProgressCallback step = [&](std::int64_t done) {
                if (progress)
                    progress(before + done);
            };
            const std::vector<RunResult> results = PlayRuns(SplitBatch(plan, splits[k]), runs, threads, step);
            Count(tallies[k], results, plan.Strain, result.TurnsSimulated);
            result.RunsPlayed += static_cast<std::int64_t>(results.size());
        }
        played += static_cast<std::int64_t>(runs.size());
        round = (played + 1) / 2;
        ++result.Rounds;
        if (!plan.Race)
            continue;

        std::vector<SweepRow> standing;
        for (std::size_t k : alive)
            standing.push_back(RowOf(splits[k], tallies[k]));
        const SweepRow leader = standing[RankRows(standing).front()];
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < alive.size(); ++i)
            if (!WhollyBelow(standing[i], leader))
                kept.push_back(alive[i]);
        alive = std::move(kept);
        if (alive.size() == 1)
            break;
    }

    for (std::size_t k = 0; k < splits.size(); ++k)
        result.Rows.push_back(RowOf(splits[k], tallies[k]));
    return result;
}

} // namespace ormic
