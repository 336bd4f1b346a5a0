#pragma once

#include "arena/runner.h"
#include "arena/shards.h"
#include "arena/statistics.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ormic {

// The steps a sweep accepts: those that divide 100, so that the splits reach
// every corner of the triangle.
bool IsSweepStep(int step);

// Every split (toxic, speed, vitality) of multiples of `step` adding up to
// exactly 100, ordered by toxicity, then speed: (0, 0, 100), (0, step,
// 100 - step), ... (100, 0, 0). A step of 1 gives 5,151 splits.
std::vector<Split> SweepSplits(int step);

// How the swept strain fared with one split.
struct SweepRow {
    Split Point{0, 0, 0};
    std::int64_t Runs = 0;
    std::int64_t Wins = 0;                // runs the swept strain won
    std::optional<double> MedianTurn;     // of those victories

    double WinRate() const { return Runs > 0 ? static_cast<double>(Wins) / static_cast<double>(Runs) : 0.0; }
    Interval WinInterval() const { return WilsonInterval(Wins, Runs); }

    bool operator==(const SweepRow &other) const
    {
        return Point.Toxic == other.Point.Toxic && Point.Speed == other.Point.Speed
            && Point.Vitality == other.Point.Vitality && Runs == other.Runs && Wins == other.Wins
            && MedianTurn == other.MedianTurn;
    }
};

// The positions of the rows from best to worst: the higher win rate first,
// a tie going to the higher lower bound of the interval, then to the
// earlier split. Rows never played come last.
std::vector<std::size_t> RankRows(std::span<const SweepRow> rows);

// Whether the interval of `worse` lies wholly below that of `better`: the
// racing's reason to stop playing a split.
bool WhollyBelow(const SweepRow &worse, const SweepRow &better);

// A sweep of one strain's parameters over a scenario.
struct SweepPlan {
    BatchPlan Batch;               // the scenario, its name, the batch seed, the turn limit
    int Strain = 0;                // the swept strain, 0-based
    int Step = 5;
    std::int64_t Runs = 200;       // per split; when racing, the most any split gets
    bool Race = false;
    Shard Part;                    // splits k with k % Count == Index
};

struct SweepResult {
    std::vector<SweepRow> Rows;    // the shard's splits, in split order
    std::int64_t RunsPlayed = 0;
    std::int64_t TurnsSimulated = 0;  // every run's turns, its last census included
    int Rounds = 0;                // rounds of racing played; 1 without racing
};

// Refuses (ArenaError) a plan that cannot be swept: a strain the scenario
// lacks, a step that does not divide 100, no runs, or racing split over
// shards (which split to drop depends on every split's results).
void CheckSweepPlan(const SweepPlan &plan);

// The batch of one split: the scenario with the swept strain's parameters
// replaced by the split. Every split's batch keeps the plan's seed, so run i
// starts from the same seed whatever the split (common random numbers):
// two splits differ by their parameters, not by their luck.
BatchPlan SplitBatch(const SweepPlan &plan, Split split);

// Plays the sweep on `threads` worker threads. Without racing, every split of
// the shard gets runs 0 ... Runs - 1. With racing, the splits are played in
// rounds, each continuing the runs where the last one stopped: 4 runs a
// split, then half as many again, so 6, 9, 14, 21, 32 ... up to Runs. After
// each round a split whose interval lies wholly below the leader's is
// dropped, until one split is left or the survivors have had Runs runs. A
// split far behind costs a few runs; only the close rivals of the best get
// the whole budget.
// `progress` gets the runs played so far. Throws ArenaError or ScenarioError.
SweepResult PlaySweep(const SweepPlan &plan, int threads, const ProgressCallback &progress = {});

// The runs a sweep plays at most: its shard's splits times Runs.
std::int64_t SweepBudget(const SweepPlan &plan);

} // namespace ormic
