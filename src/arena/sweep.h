#pragma once

#include "arena/batch.h"
#include "arena/runner.h"
#include "arena/shards.h"
#include "arena/statistics.h"
#include "arena/tally.h"

#include <cstdint>
#include <functional>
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
    // The interval a race judges the split by: the confidence sequence of its
    // win rate, narrowest at the race's `budget` of runs per split. Wilson's
    // 95 % holds at one look; this one's holds at every round of the race at once.
    Interval RaceInterval(std::int64_t budget) const
    {
        return ConfidenceSequence(budget).At(static_cast<double>(Wins), Runs);
    }

    bool operator==(const SweepRow &) const = default;
};

// The positions of the rows from best to worst: the higher win rate first,
// a tie going to the higher lower bound of the interval, then to the
// earlier split. Rows never played come last.
std::vector<std::size_t> RankRows(std::span<const SweepRow> rows);

// Whether the interval `worse` lies wholly below `better`.
bool WhollyBelow(Interval worse, Interval better);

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
    std::vector<SweepRow> Rows;    // the splits played, in split order
    bool Complete = false;         // false when stopped: Rows are then the splits finished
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

// The shard's splits, in the order of the sweep file.
std::vector<Split> ShardSplits(const SweepPlan &plan);

// Racing's schedule: how many more runs each split still in the race gets,
// after `played` runs each, of at most `budget`. Racing starts with the
// fewest runs after which a split that lost them all can lie wholly below
// one that won them all under RaceInterval (11 of a budget of 40, 17 of 200;
// the whole budget when even that is too few), then brings the runs to half
// as many again each round: 11, 17, 26, 39, 40 of 40; 0 when it is spent.
std::int64_t RoundRuns(std::int64_t played, std::int64_t budget);

// Racing's drop rule: the positions of the rows that stay in the race, all
// but those whose RaceInterval lies wholly below the leader's (RankRows' first).
std::vector<std::size_t> Survivors(std::span<const SweepRow> standing, std::int64_t budget);

// Where a sweep stands, for a progress display.
struct SweepProgress {
    std::int64_t Played = 0;  // runs played so far, those of a stopped sweep included
    std::int64_t Budget = 0;  // the most it can play: without racing, what it plays
    std::size_t Racing = 0;   // splits still in the race; all of them without racing
    std::size_t Splits = 0;
    int Rounds = 0;           // rounds finished
};

// One split's part in one round of a race: what a stopped race keeps of it,
// so that it goes on from the last split it finished.
struct RaceStep {
    int Round = 0;            // numbered from 1
    Split Point{0, 0, 0};
    std::int64_t Runs = 0;    // the runs the split played in this round
    TurnCounts Victories;     // the swept strain's victory turns among them
};

// The rest of the round under way: which splits still play it, and which runs.
struct RoundDue {
    int Round = 0;                  // numbered from 1
    std::int64_t FirstRun = 0;      // the runs each of them has had before it
    std::int64_t Runs = 0;          // runs each plays in this round
    std::vector<std::size_t> Splits;  // positions among the shard's splits, in order
};

// Where a race stands: each split's runs and victories, the splits still in
// the race and the step due next. A race is played, and a stopped one read
// back from its steps, through Record alone, so a race resumed is the very
// race never stopped.
class RaceStanding {
public:
    // Throws ArenaError for a plan CheckSweepPlan refuses or one that does not race.
    explicit RaceStanding(SweepPlan plan);

    const SweepPlan &Plan() const { return plan_; }
    const std::vector<Split> &Splits() const { return splits_; }
    // One split left, or the budget spent.
    bool Over() const { return alive_.empty(); }
    // Only while not Over().
    RoundDue Due() const;
    // Takes `step` when it is the one due and could have happened (no more
    // victories than runs, every turn below the limit): after a round's last
    // step the drop rule (Survivors) is applied. False, with nothing changed,
    // for any other step.
    bool Record(const RaceStep &step);

    int Rounds() const { return rounds_; }  // rounds finished
    std::int64_t RunsPlayed() const;
    SweepProgress Progress() const;
    // Every split's row, in split order.
    std::vector<SweepRow> Rows() const;

private:
    struct Tally {
        std::int64_t Runs = 0;
        TurnCounts Victories;
    };

    SweepPlan plan_;
    std::vector<Split> splits_;
    std::vector<Tally> tallies_;
    std::vector<std::size_t> alive_;  // the splits in the race, in order
    std::size_t done_ = 0;            // how many of them have played the round under way
    std::int64_t played_ = 0;         // runs each had before the round under way
    std::int64_t round_ = 0;          // runs each plays in it
    int rounds_ = 0;
};

struct SweepCallbacks {
    // Split k of the shard's splits with its final row, in split order, one
    // call at a time: without racing as each split's runs are all played,
    // with racing at the end.
    std::function<void(std::size_t k, const SweepRow &row)> Row{};
    // With racing, each step as it is recorded, in order.
    std::function<void(const RaceStep &step)> Step{};
    // Now and then (about ten times a second at most) and after each round.
    std::function<void(const SweepProgress &)> Progress{};
};

// Plays the shard's splits. Without racing from position `from` on (those
// before it were played by a sweep that was stopped), every split getting
// runs 0 ... Runs - 1, its runs one stream over all threads. With racing
// (`from` must be 0) as PlayRace from the start. When `options.Stop` is
// requested the result holds the splits finished (none of a race). Throws
// ArenaError or ScenarioError.
SweepResult PlaySweep(const SweepPlan &plan, const BatchOptions &options, const SweepCallbacks &callbacks = {},
                      std::size_t from = 0);

// Plays a race on from where `race` stands: in rounds (RoundRuns), each one
// job list over all splits still in the race that continues their runs
// where the last round stopped, the drop rule applied after each round,
// until one split is left or the budget is spent. A split far behind costs
// a few runs; only the close rivals of the best get the whole budget. The
// result counts the runs and turns of this call; its rows are the race's
// when complete, none when stopped (`race` then holds every step finished).
SweepResult PlayRace(RaceStanding &race, const BatchOptions &options, const SweepCallbacks &callbacks = {});

// The runs a sweep plays at most: its shard's splits times Runs.
std::int64_t SweepBudget(const SweepPlan &plan);

} // namespace ormic
