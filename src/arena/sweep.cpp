#include "arena/sweep.h"

#include "arena/batch.h"
#include "arena/error.h"
#include "arena/knownoutcome.h"
#include "arena/tally.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <stdexcept>

namespace ormic {

namespace {

// The fewest runs after which a split that lost them all can lie wholly
// below one that won them all: the race's interval must be narrower than a
// half either side. Its width depends on the budget it is narrowest at, so
// no formula gives the count; it grows about as the square root of the
// budget (8,546 of the most runs, 100 million), so a search finds it at
// once. A round that ends sooner could drop nothing; when even the budget is
// too few, nothing ever can, and the race is one round.
std::int64_t FirstRound(std::int64_t budget)
{
    const ConfidenceSequence sequence(budget);
    std::int64_t runs = 1;
    while (runs < budget
           && !WhollyBelow(sequence.At(0, runs), sequence.At(static_cast<double>(runs), runs)))
        ++runs;
    return runs;
}

// Wide enough for the product of two run counts.
__extension__ using Wide = __int128;

bool SweptStrainWon(const RunResult &r, int strain)
{
    return r.End == Outcome::Victory && r.Winner == strain;
}

std::vector<BatchPlan> SplitBatches(const SweepPlan &plan, std::span<const Split> splits)
{
    std::vector<BatchPlan> batches;
    for (const Split split : splits)
        batches.push_back(SplitBatch(plan, split));
    return batches;
}

// Reports progress at most about ten times a second, and at once when asked.
class ProgressPace {
public:
    explicit ProgressPace(const SweepCallbacks &callbacks) : callbacks_(callbacks) {}
    void operator()(const SweepProgress &progress, bool now = false)
    {
        if (!callbacks_.Progress || (!now && Clock::now() - reported_ < std::chrono::milliseconds(100)))
            return;
        reported_ = Clock::now();
        callbacks_.Progress(progress);
    }

private:
    using Clock = std::chrono::steady_clock;
    const SweepCallbacks &callbacks_;
    Clock::time_point reported_ = Clock::now();
};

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
        const Wide left = static_cast<Wide>(x.Wins) * y.Runs;
        const Wide right = static_cast<Wide>(y.Wins) * x.Runs;
        if (left != right)
            return left > right;
        return x.WinInterval().Low > y.WinInterval().Low;
    });
    return order;
}

bool WhollyBelow(Interval worse, Interval better)
{
    return worse.High < better.Low;
}

void CheckSweepPlan(const SweepPlan &plan)
{
    const int strains = static_cast<int>(plan.Batch.Setup.Viruses.size());
    if (plan.Strain < 0 || plan.Strain >= strains)
        throw ArenaError(plan.Batch.File + ": has no strain " + std::to_string(plan.Strain + 1) + ", only 1 ... "
                         + std::to_string(strains));
    if (const KnownOutcome known = OutcomeKnownBeforeFirstTurn(plan.Batch.Setup); known != KnownOutcome::None)
        throw ArenaError(plan.Batch.File + ": " + KnownOutcomeText(known));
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
    return ShardItems(SweepSplits(plan.Step), plan.Part);
}

std::int64_t SweepBudget(const SweepPlan &plan)
{
    return static_cast<std::int64_t>(ShardSplits(plan).size()) * plan.Runs;
}

std::int64_t RoundRuns(std::int64_t played, std::int64_t budget)
{
    if (played >= budget)
        return 0;
    // Racing starts with FirstRound runs a split; each later round brings
    // the runs a split has had to half as many again, so a split goes no
    // further than about one and a half times the runs it took to tell it
    // from the leader.
    const std::int64_t round = played == 0 ? FirstRound(budget) : (played + 1) / 2;
    return std::min(round, budget - played);
}

std::vector<std::size_t> Survivors(std::span<const SweepRow> standing, std::int64_t budget)
{
    std::vector<std::size_t> kept;
    if (standing.empty())
        return kept;
    // Each split's interval holds at every round at once, so looking after
    // each round costs none of its 95 %, as a one-look interval's would.
    const Interval leader = standing[RankRows(standing).front()].RaceInterval(budget);
    for (std::size_t i = 0; i < standing.size(); ++i)
        if (!WhollyBelow(standing[i].RaceInterval(budget), leader))
            kept.push_back(i);
    return kept;
}

RaceStanding::RaceStanding(SweepPlan plan) : plan_(std::move(plan))
{
    CheckSweepPlan(plan_);
    if (!plan_.Race)
        throw ArenaError("a sweep without --race has no rounds");
    splits_ = ShardSplits(plan_);
    tallies_.resize(splits_.size());
    alive_.resize(splits_.size());
    std::iota(alive_.begin(), alive_.end(), std::size_t{0});
    round_ = RoundRuns(0, plan_.Runs);
}

RoundDue RaceStanding::Due() const
{
    return {rounds_ + 1, played_, round_,
            std::vector<std::size_t>(alive_.begin() + static_cast<std::ptrdiff_t>(done_), alive_.end())};
}

bool RaceStanding::Record(const RaceStep &step)
{
    if (Over() || step.Round != rounds_ + 1 || step.Runs != round_
        || step.Point != splits_[alive_[done_]] || step.Victories.Total() > step.Runs)
        return false;
    const auto &counts = step.Victories.Counts();
    if (!counts.empty() && (counts.begin()->first < 0 || counts.rbegin()->first >= plan_.Batch.TurnLimit))
        return false;
    Tally &tally = tallies_[alive_[done_]];
    tally.Runs += step.Runs;
    for (const auto &[turn, times] : counts)
        tally.Victories.Add(turn, times);
    if (++done_ < alive_.size())
        return true;

    // The round is over: drop what lies wholly below the leader.
    done_ = 0;
    played_ += round_;
    ++rounds_;
    std::vector<SweepRow> standing;
    for (const std::size_t k : alive_)
        standing.push_back({splits_[k], tallies_[k].Runs, tallies_[k].Victories.Total(), {}});
    std::vector<std::size_t> kept;
    for (const std::size_t i : Survivors(standing, plan_.Runs))
        kept.push_back(alive_[i]);
    round_ = RoundRuns(played_, plan_.Runs);
    // One split left has won the race.
    if (kept.size() == 1 || round_ == 0)
        kept.clear();
    alive_ = std::move(kept);
    return true;
}

std::int64_t RaceStanding::RunsPlayed() const
{
    std::int64_t runs = 0;
    for (const Tally &tally : tallies_)
        runs += tally.Runs;
    return runs;
}

SweepProgress RaceStanding::Progress() const
{
    // A split out of the race will not play the rest of its budget.
    const std::int64_t played = RunsPlayed();
    std::int64_t budget = played;
    for (const std::size_t k : alive_)
        budget += plan_.Runs - tallies_[k].Runs;
    return {played, budget, alive_.size(), splits_.size(), rounds_};
}

std::vector<SweepRow> RaceStanding::Rows() const
{
    std::vector<SweepRow> rows;
    for (std::size_t k = 0; k < splits_.size(); ++k)
        rows.push_back({splits_[k], tallies_[k].Runs, tallies_[k].Victories.Total(), tallies_[k].Victories.Median()});
    return rows;
}

SweepResult PlayRace(RaceStanding &race, const BatchOptions &options, const SweepCallbacks &callbacks)
{
    const SweepPlan &plan = race.Plan();
    const std::vector<BatchPlan> batches = SplitBatches(plan, race.Splits());
    SweepResult result;
    ProgressPace report(callbacks);
    while (!race.Over()) {
        // The rest of the round as one job list over every split still to
        // play it, so all threads work however few splits are left.
        const RoundDue due = race.Due();
        const auto jobs = static_cast<std::int64_t>(due.Splits.size()) * due.Runs;
        RaceStep step{due.Round, {}, due.Runs, {}};
        SweepProgress progress = race.Progress();
        const std::int64_t done = PlayJobs(
            jobs, options,
            [&](std::int64_t job, JobResult &r, std::stop_token stop) {
                const BatchPlan &batch = batches[due.Splits[static_cast<std::size_t>(job / due.Runs)]];
                return PlayRunUnlessStopped(batch, due.FirstRun + job % due.Runs, r.Run, {}, stop);
            },
            [&](std::int64_t job, const JobResult &r) {
                ++result.RunsPlayed;
                result.TurnsSimulated += static_cast<std::int64_t>(r.Run.Turn) + 1;
                if (SweptStrainWon(r.Run, plan.Strain))
                    step.Victories.Add(r.Run.Turn);
                ++progress.Played;
                if (job % due.Runs == due.Runs - 1) {
                    step.Point = race.Splits()[due.Splits[static_cast<std::size_t>(job / due.Runs)]];
                    if (!race.Record(step))
                        throw std::logic_error("the race played a step it did not expect");
                    if (callbacks.Step)
                        callbacks.Step(step);
                    step.Victories = {};
                }
                report(progress);
            });
        if (done < jobs) {
            report(race.Progress(), true);
            result.Rounds = race.Rounds();
            return result;
        }
        report(race.Progress(), true);
    }
    result.Rows = race.Rows();
    for (std::size_t k = 0; k < result.Rows.size(); ++k)
        if (callbacks.Row)
            callbacks.Row(k, result.Rows[k]);
    result.Rounds = race.Rounds();
    result.Complete = true;
    return result;
}

SweepResult PlaySweep(const SweepPlan &plan, const BatchOptions &options, const SweepCallbacks &callbacks,
                      std::size_t from)
{
    CheckSweepPlan(plan);
    if (plan.Race) {
        if (from > 0)
            throw ArenaError("a race goes on from its steps, not from a split: which splits it drops depends on all of them");
        RaceStanding race(plan);
        return PlayRace(race, options, callbacks);
    }
    const std::vector<Split> all = ShardSplits(plan);
    from = std::min(from, all.size());
    const std::vector<Split> splits(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    const std::vector<BatchPlan> batches = SplitBatches(plan, splits);

    // Every split's runs, split after split, as one stream over all threads.
    SweepResult result;
    const std::int64_t runs = plan.Runs;
    SweepProgress progress{static_cast<std::int64_t>(from) * runs, static_cast<std::int64_t>(all.size()) * runs,
                           all.size(), all.size(), 0};
    ProgressPace report(callbacks);
    TurnCounts victories;  // of the split whose runs reach the sink now
    const auto jobs = static_cast<std::int64_t>(splits.size()) * runs;
    const std::int64_t done = PlayJobs(
        jobs, options,
        [&](std::int64_t job, JobResult &r, std::stop_token stop) {
            return PlayRunUnlessStopped(batches[static_cast<std::size_t>(job / runs)], job % runs, r.Run, {}, stop);
        },
        [&](std::int64_t job, const JobResult &r) {
            ++result.RunsPlayed;
            result.TurnsSimulated += static_cast<std::int64_t>(r.Run.Turn) + 1;
            if (SweptStrainWon(r.Run, plan.Strain))
                victories.Add(r.Run.Turn);
            ++progress.Played;
            if (job % runs == runs - 1) {
                const std::size_t k = static_cast<std::size_t>(job / runs);
                result.Rows.push_back({splits[k], runs, victories.Total(), victories.Median()});
                victories = {};
                if (callbacks.Row)
                    callbacks.Row(from + k, result.Rows.back());
            }
            report(progress);
        });
    result.Complete = done == jobs;
    result.Rounds = result.Complete ? 1 : 0;
    progress.Rounds = result.Rounds;
    report(progress, true);
    return result;
}

} // namespace ormic
