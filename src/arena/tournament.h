#pragma once

#include "arena/batch.h"
#include "arena/runner.h"
#include "arena/shards.h"
#include "arena/statistics.h"
#include "arena/sweep.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ormic {

// Two splits that meet: A is the earlier of them in SweepSplits' order.
struct SplitPair {
    Split A{0, 0, 0};
    Split B{0, 0, 0};

    bool operator==(const SplitPair &) const = default;
};

// Every unordered pair of distinct splits of `step`, in order: A's position
// in SweepSplits first, then B's. A step of 10 gives 66 splits and 2,145 pairs.
std::vector<SplitPair> TournamentPairs(int step);

// How one pair fared. A draw: both strains extinct, or the turn limit.
struct PairRow {
    SplitPair Pair;
    std::int64_t Runs = 0;
    std::int64_t WinsA = 0;
    std::int64_t WinsB = 0;
    std::int64_t Draws = 0;

    // A's score: wins, and half of each draw.
    double ScoreA() const { return static_cast<double>(WinsA) + static_cast<double>(Draws) / 2; }
    bool operator==(const PairRow &) const = default;
};

// A tournament of every split of strain 1's and strain 2's points against
// every other, on a scenario of two strains whose placements are kept.
struct TournamentPlan {
    BatchPlan Batch;               // the scenario, its name, the batch seed, the turn limit
    int Step = 10;
    std::int64_t Runs = 100;       // per pair; with racing, the most a pair gets
    bool Race = false;
    Shard Part;                    // pairs k with k % Count == Index
};

// Refuses (ArenaError) a plan that cannot be played: a scenario without
// exactly two strains, a step that does not divide 100 or gives more splits
// than the ratings can take, or runs that do not give both places alike.
void CheckTournamentPlan(const TournamentPlan &plan);

// The batch of run `run` of a pair: A takes strain 1's place in even runs
// and strain 2's in odd ones, so no split gains from its place. Every pair
// keeps the plan's seed, so run i starts from the same seed whatever the
// pair (common random numbers).
BatchPlan PairBatch(const TournamentPlan &plan, const SplitPair &pair, std::int64_t run);

// The shard's pairs, in the order of the pairs file, and their positions
// among all pairs.
std::vector<SplitPair> ShardPairs(const TournamentPlan &plan);

// The runs after which a racing pair is looked at, rising to the budget:
// the first look is the fewest runs after which a pair won all by one side
// is decided; each later one brings the runs to half as many again, always
// an even number so that both places have had as many runs. Without
// racing, the budget alone.
std::vector<std::int64_t> PairLooks(const TournamentPlan &plan);

// The confidence sequence a racing pair is judged by: A's mean score.
ConfidenceSequence PairSequence(const TournamentPlan &plan);

// Whether a pair is decided at a look: the confidence sequence of A's mean
// score lies wholly on one side of one half. It holds at every look at
// once, so stopping at the first look where it is decided keeps its 95 %.
bool PairDecided(const ConfidenceSequence &sequence, const PairRow &row);

// Whether a racing pair can have stopped with these counts: at a look, and
// short of the budget only when decided there.
bool PairRowPossible(const TournamentPlan &plan, const PairRow &row);
// Whether a racing pair can have gone on past a look with these counts: at
// a look short of the budget, and not decided there.
bool PairRowOpen(const TournamentPlan &plan, const PairRow &row);

// Where a tournament stands, for a progress display.
struct TournamentProgress {
    std::int64_t Played = 0;  // runs played, those of a stopped tournament's pairs included
    std::int64_t Budget = 0;  // the most it can play
    std::size_t Done = 0;     // pairs finished
    std::size_t Pairs = 0;
};

struct TournamentCallbacks {
    // Pair k of the shard's pairs with its row, one call at a time, as each
    // pair finishes: in pair order without racing, as decided with racing.
    std::function<void(std::size_t k, const PairRow &row)> Row{};
    // With racing, pair k with its row at a look where it goes on, so that
    // a stop loses none of the runs it has had.
    std::function<void(std::size_t k, const PairRow &row)> Look{};
    // Now and then (about ten times a second at most) and at the end.
    std::function<void(const TournamentProgress &)> Progress{};
};

struct TournamentResult {
    bool Complete = false;
    std::int64_t RunsPlayed = 0;      // in this call
    std::int64_t TurnsSimulated = 0;  // every run's turns, its last census included
};

// Plays the shard's pairs but those `done` marks (finished by a tournament
// that was stopped), in rounds: each round one job list over the pairs
// still playing, every one of them going on to its next look, so all
// threads work however few pairs are left. A pair with a row in `open` (a
// stopped race's, at a look where it went on) goes on from that row. A
// pair's row depends on its runs alone, so a tournament played on any
// threads, in shards or stopped and resumed gives the very rows. When
// `options.Stop` is requested the runs in flight are dropped. Throws
// ArenaError or ScenarioError.
TournamentResult PlayTournament(const TournamentPlan &plan, const BatchOptions &options,
                                const TournamentCallbacks &callbacks = {}, const std::vector<bool> &done = {},
                                const std::vector<PairRow> &open = {});

// The runs a tournament plays at most: its shard's pairs times Runs.
std::int64_t TournamentBudget(const TournamentPlan &plan);

// The most splits a tournament rates: a step of 5 (231 splits, 26,565 pairs).
inline constexpr std::size_t MaxTournamentSplits = 231;

} // namespace ormic
