#include "arena/sweep.h"

#include "arena/batch.h"
#include "arena/error.h"
#include "arena/tally.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace ormic {

namespace {

// What the runs of one split have shown so far.
struct Tally {
    std::int64_t Runs = 0;
    TurnCounts Victories;
};

void Count(Tally &tally, const RunResult &r, int strain, std::int64_t &turns)
{
    ++tally.Runs;
    turns += static_cast<std::int64_t>(r.Turn) + 1;
    if (r.End == Outcome::Victory && r.Winner == strain)
        tally.Victories.Add(r.Turn);
}

SweepRow RowOf(Split split, const Tally &tally)
{
    return {split, tally.Runs, tally.Victories.Total(), tally.Victories.Median()};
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
        // their run counts; the products of two counts need 128 bits.
        const __int128 left = static_cast<__int128>(x.Wins) * y.Runs;
        const __int128 right = static_cast<__int128>(y.Wins) * x.Runs;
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

std::vector<Split> ShardSplits(const SweepPlan &plan)
{
    const std::vector<Split> all = SweepSplits(plan.Step);
    std::vector<Split> splits;
    for (std::size_t k = static_cast<std::size_t>(plan.Part.Index); k < all.size();
         k += static_cast<std::size_t>(plan.Part.Count))
        splits.push_back(all[k]);
    return splits;
}

std::int64_t SweepBudget(const SweepPlan &plan)
{
    return static_cast<std::int64_t>(ShardSplits(plan).size()) * plan.Runs;
}

std::int64_t RoundRuns(std::int64_t played, std::int64_t budget, bool race)
{
    if (played >= budget)
        return 0;
    if (!race)
        return budget - played;
    // Racing starts with FirstRound runs a split; each later round brings
    // the runs a split has had to half as many again, so a split goes no
    // further than about one and a half times the runs it took to tell it
    // from the leader.
    const std::int64_t round = played == 0 ? FirstRound : (played + 1) / 2;
    return std::min(round, budget - played);
}

std::vector<std::size_t> Survivors(std::span<const SweepRow> standing)
{
    std::vector<std::size_t> kept;
    if (standing.empty())
        return kept;
    const SweepRow &leader = standing[RankRows(standing).front()];
    for (std::size_t i = 0; i < standing.size(); ++i)
        if (!WhollyBelow(standing[i], leader))
            kept.push_back(i);
    return kept;
}

SweepResult PlaySweep(const SweepPlan &plan, const BatchOptions &options, const SweepCallbacks &callbacks,
                      std::size_t from)
{
    CheckSweepPlan(plan);
    if (plan.Race && from > 0)
        throw ArenaError("a racing sweep is played from its first split: which splits it drops depends on all of them");
    const std::vector<Split> all = ShardSplits(plan);
    const std::vector<Split> splits(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    std::vector<BatchPlan> batches;
    for (const Split split : splits)
        batches.push_back(SplitBatch(plan, split));

    SweepResult result;
    std::vector<Tally> tallies(splits.size());
    std::vector<std::size_t> alive(splits.size());
    std::iota(alive.begin(), alive.end(), std::size_t{0});
    SweepProgress progress{0, static_cast<std::int64_t>(splits.size()) * plan.Runs, alive.size(), splits.size(), 0};
    using Clock = std::chrono::steady_clock;
    auto reported = Clock::now();
    std::int64_t played = 0;  // runs each split still in the race has had
    for (std::int64_t round; !alive.empty() && (round = RoundRuns(played, plan.Runs, plan.Race)) > 0;) {
        // One job list over every split still in the race, split by split,
        // so all threads work however few splits are left.
        const auto jobs = static_cast<std::int64_t>(alive.size()) * round;
        const std::int64_t done = PlayJobs(
            jobs, options,
            [&](std::int64_t job, JobResult &r, std::stop_token stop) {
                const BatchPlan &batch = batches[alive[static_cast<std::size_t>(job / round)]];
                return PlayRunUnlessStopped(batch, played + job % round, r.Run, {}, stop);
            },
            [&](std::int64_t job, const JobResult &r) {
                const std::size_t k = alive[static_cast<std::size_t>(job / round)];
                Count(tallies[k], r.Run, plan.Strain, result.TurnsSimulated);
                ++result.RunsPlayed;
                ++progress.Played;
                if (!plan.Race && job % round == round - 1 && callbacks.Row)
                    callbacks.Row(from + k, RowOf(splits[k], tallies[k]));
                if (callbacks.Progress && Clock::now() - reported >= std::chrono::milliseconds(100)) {
                    reported = Clock::now();
                    callbacks.Progress(progress);
                }
            });
        if (done < jobs) {
            // Stopped: without racing, the splits whose runs were all played
            // are the result; a race stopped half-way has none.
            for (std::size_t k = 0; !plan.Race && k < static_cast<std::size_t>(done / round); ++k)
                result.Rows.push_back(RowOf(splits[k], tallies[k]));
            if (callbacks.Progress)
                callbacks.Progress(progress);
            return result;
        }
        played += round;
        progress.Rounds = ++result.Rounds;
        if (plan.Race) {
            std::vector<SweepRow> standing;
            for (const std::size_t k : alive)
                standing.push_back(RowOf(splits[k], tallies[k]));
            std::vector<std::size_t> kept;
            for (const std::size_t i : Survivors(standing))
                kept.push_back(alive[i]);
            // One split left has won the race.
            progress.Racing = kept.size();
            alive = kept.size() == 1 ? std::vector<std::size_t>() : std::move(kept);
            // A split out of the race will not play the rest of its budget.
            progress.Budget = progress.Played + static_cast<std::int64_t>(alive.size()) * (plan.Runs - played);
        }
        if (callbacks.Progress)
            callbacks.Progress(progress);
    }

    for (std::size_t k = 0; k < splits.size(); ++k) {
        result.Rows.push_back(RowOf(splits[k], tallies[k]));
        if (plan.Race && callbacks.Row)
            callbacks.Row(from + k, result.Rows.back());
    }
    result.Complete = true;
    return result;
}

} // namespace ormic
