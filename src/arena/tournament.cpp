/*
 * Plays splits against each other in pairs, taking each pair in stages until its result is clear
 * or its runs are used up. PairLooks fixes the run counts at which a pair may stop, PairDecided
 * judges it there, and PlayTournament works in rounds that carry the open pairs to their next
 * look. The row checks use the same looks and judgement, so a row read back is measured by the
 * rules it was played under. A plan must pass CheckTournamentPlan before it is played, as the rest
 * counts on two strains and an even number of runs.
 */
#include "arena/tournament.h"

#include "arena/error.h"
#include "arena/knownoutcome.h"

#include <algorithm>
#include <chrono>

namespace ormic {

namespace {

// Bounds the search for the first look in PairLooks, so that it ends even if no row of straight
// wins is decided.
constexpr std::int64_t FirstLookCeiling = 1'000'000;

void SetSplit(ScenarioVirus &virus, Split split)
{
    virus.Toxic = split.Toxic;
    virus.Speed = split.Speed;
    virus.Vitality = split.Vitality;
}

// A's share of run `run` of its pair: who won, seen from A's side.
void Score(PairRow &row, const RunResult &r)
{
    ++row.Runs;
    if (r.End != Outcome::Victory) {
        ++row.Draws;
        return;
    }
    const bool aFirst = r.Run % 2 == 0;
    // Strain 1's place is A's in even runs and B's in odd ones: in run 3 a win by index 0 goes to
    // B, one by index 1 to A. The parity must match PairBatch's.
    if ((r.Winner == 0) == aFirst)
        ++row.WinsA;
    else
        ++row.WinsB;
}

} // namespace

std::vector<SplitPair> TournamentPairs(int step)
{
    const std::vector<Split> splits = SweepSplits(step);
    std::vector<SplitPair> pairs;
    // n splits make n(n - 1) / 2 pairs, so 6 splits make 15; starting b at a + 1 leaves out a
    // split against itself and the reverse of a pair.
    pairs.reserve(splits.size() * (splits.size() - (splits.empty() ? 0 : 1)) / 2);
    for (std::size_t a = 0; a < splits.size(); ++a)
        for (std::size_t b = a + 1; b < splits.size(); ++b)
            pairs.push_back({splits[a], splits[b]});
    return pairs;
}

void CheckTournamentPlan(const TournamentPlan &plan)
{
    const std::size_t strains = plan.Batch.Setup.Viruses.size();
    if (strains != 2)
        throw ArenaError(plan.Batch.File + ": a tournament needs exactly two strains, whose places the splits take; it has "
                         + std::to_string(strains));
    if (const KnownOutcome known = OutcomeKnownBeforeFirstTurn(plan.Batch.Setup); known != KnownOutcome::None)
        throw ArenaError(plan.Batch.File + ": " + KnownOutcomeText(known));
    if (!IsSweepStep(plan.Step))
        throw ArenaError("--step " + std::to_string(plan.Step)
                         + ": the step must divide 100 (5, 10, 20, 25, 50 or 100)");
    if (SweepSplits(plan.Step).size() > MaxTournamentSplits)
        throw ArenaError("--step " + std::to_string(plan.Step) + ": gives " + std::to_string(SweepSplits(plan.Step).size())
                         + " splits; a tournament rates at most " + std::to_string(MaxTournamentSplits)
                         + " (a step of 5 or more)");
    if (plan.Runs < 2 || plan.Runs % 2 != 0)
        throw ArenaError("--runs " + std::to_string(plan.Runs)
                         + ": a pair's runs must be even and at least 2, half with each split in strain 1's place");
}

BatchPlan PairBatch(const TournamentPlan &plan, const SplitPair &pair, std::int64_t run)
{
    BatchPlan batch = plan.Batch;
    const bool aFirst = run % 2 == 0;
    SetSplit(batch.Setup.Viruses[0], aFirst ? pair.A : pair.B);
    SetSplit(batch.Setup.Viruses[1], aFirst ? pair.B : pair.A);
    return batch;
}

std::vector<SplitPair> ShardPairs(const TournamentPlan &plan)
{
    return ShardItems(TournamentPairs(plan.Step), plan.Part);
}

ConfidenceSequence PairSequence(const TournamentPlan &plan)
{
    return ConfidenceSequence(plan.Runs);
}

// Both comparisons are strict, so an interval that touches one half leaves the pair open. Draws
// count half: 6 wins and 2 draws in 10 runs score 7, a mean of 0.7.
bool PairDecided(const ConfidenceSequence &sequence, const PairRow &row)
{
    const Interval ci = sequence.At(row.ScoreA(), row.Runs);
    return ci.High < 0.5 || ci.Low > 0.5;
}

std::vector<std::int64_t> PairLooks(const TournamentPlan &plan)
{
    if (!plan.Race)
        return {plan.Runs};
    const ConfidenceSequence sequence = PairSequence(plan);
    std::int64_t first = 2;
    while (first < FirstLookCeiling && !PairDecided(sequence, {{}, first, first, 0, 0}))
        first += 2;
    std::vector<std::int64_t> looks;
    // The growth is half the look made even, and at least 2: from 10 runs the looks go to 16 and
    // 24, and a budget of 30 then cuts the next, 36, down to the last look. Ending exactly on the
    // budget is what lets PlayTournament find a next look for every unfinished pair.
    for (std::int64_t look = std::min(first, plan.Runs);; look = std::min(plan.Runs, look + (look / 2 + 1) / 2 * 2)) {
        looks.push_back(look);
        if (look == plan.Runs)
            return looks;
    }
}

bool PairRowPossible(const TournamentPlan &plan, const PairRow &row)
{
    if (row.Runs < 1 || row.WinsA < 0 || row.WinsB < 0 || row.Draws < 0 || row.WinsA + row.WinsB + row.Draws != row.Runs)
        return false;
    // At the full budget a pair ends whatever its score; only a shorter row needs a look and a
    // decision.
    if (row.Runs == plan.Runs)
        return true;
    if (!plan.Race)
        return false;
    const std::vector<std::int64_t> looks = PairLooks(plan);
    return std::find(looks.begin(), looks.end(), row.Runs) != looks.end() && PairDecided(PairSequence(plan), row);
}

// The counterpart of PairRowPossible for rows short of the budget: the same looks, but undecided,
// so no such row passes both.
bool PairRowOpen(const TournamentPlan &plan, const PairRow &row)
{
    if (!plan.Race || row.Runs < 1 || row.Runs >= plan.Runs || row.WinsA < 0 || row.WinsB < 0 || row.Draws < 0
        || row.WinsA + row.WinsB + row.Draws != row.Runs)
        return false;
    const std::vector<std::int64_t> looks = PairLooks(plan);
    return std::find(looks.begin(), looks.end(), row.Runs) != looks.end() && !PairDecided(PairSequence(plan), row);
}

std::int64_t TournamentBudget(const TournamentPlan &plan)
{
    return static_cast<std::int64_t>(ShardPairs(plan).size()) * plan.Runs;
}

TournamentResult PlayTournament(const TournamentPlan &plan, const BatchOptions &options,
                                const TournamentCallbacks &callbacks, const std::vector<bool> &done,
                                const std::vector<PairRow> &open)
{
    CheckTournamentPlan(plan);
    const std::vector<SplitPair> pairs = ShardPairs(plan);
    const std::vector<std::int64_t> looks = PairLooks(plan);
    const ConfidenceSequence sequence = PairSequence(plan);

    std::vector<std::size_t> playing;
    std::vector<PairRow> rows(pairs.size());
    TournamentProgress progress{0, static_cast<std::int64_t>(pairs.size()) * plan.Runs, 0, pairs.size()};
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (k < done.size() && done[k]) {
            // The runs of finished pairs are not known here; count them as
            // the budget they had, which is what a progress bar needs of them.
            ++progress.Done;
            progress.Played += plan.Runs;
            continue;
        }
        rows[k].Pair = pairs[k];
        // A row that is not open by this plan's looks, or belongs to another pair, is passed over
        // and the pair starts from run 0. Both done and open may be shorter than the pairs.
        if (k < open.size() && open[k].Runs > 0 && PairRowOpen(plan, open[k]) && open[k].Pair == pairs[k])
            rows[k] = open[k];
        progress.Played += rows[k].Runs;
        playing.push_back(k);
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point reported = Clock::now();
    auto report = [&](bool now) {
        if (!callbacks.Progress || (!now && Clock::now() - reported < std::chrono::milliseconds(100)))
            return;
        reported = Clock::now();
        callbacks.Progress(progress);
    };

    TournamentResult result;
    while (!playing.empty()) {
        // Each pair on to its next look, from where it stands: pairs a
        // stopped race left at different looks take their own steps.
        std::vector<std::int64_t> from(playing.size()), first(playing.size() + 1, 0);
        // first holds where each pair's jobs begin in the round's list, with the total at the end.
        // With looks 10, 16, 24 and 30, pairs at 0 and 16 runs get 10 and 8 jobs, so first is 0,
        // 10, 18; job 12 falls to the second pair as its run 16 + (12 - 10) = 18.
        for (std::size_t i = 0; i < playing.size(); ++i) {
            // Copied because the row's count grows as results come in, while the jobs still need
            // the one the round began with.
            from[i] = rows[playing[i]].Runs;
            const std::int64_t look = *std::upper_bound(looks.begin(), looks.end(), from[i]);
            first[i + 1] = first[i] + (look - from[i]);
        }
        const std::int64_t jobs = first.back();
        const auto place = [&](std::int64_t job) {
            return static_cast<std::size_t>(std::upper_bound(first.begin(), first.end(), job) - first.begin() - 1);
        };
        std::vector<std::size_t> next;
        const std::int64_t delivered = PlayJobs(
            jobs, options,
            [&](std::int64_t job, JobResult &r, std::stop_token stop) {
                const std::size_t i = place(job);
                const std::int64_t run = from[i] + (job - first[i]);
                return PlayRunUnlessStopped(PairBatch(plan, pairs[playing[i]], run), run, r.Run, {}, stop);
            },
            [&](std::int64_t job, const JobResult &r) {
                ++result.RunsPlayed;
                result.TurnsSimulated += static_cast<std::int64_t>(r.Run.Turn) + 1;
                ++progress.Played;
                const std::size_t i = place(job);
                const std::size_t k = playing[i];
                PairRow &row = rows[k];
                Score(row, r.Run);
                // The look closes with the pair's last job, so the results of its earlier jobs
                // must be in by then; judging sooner would test the pair between looks.
                if (job == first[i + 1] - 1) {
                    if (row.Runs == plan.Runs || PairDecided(sequence, row)) {
                        // A pair out of the race will not play the rest of its budget.
                        progress.Budget -= plan.Runs - row.Runs;
                        ++progress.Done;
                        if (callbacks.Row)
                            callbacks.Row(k, row);
                    } else {
                        next.push_back(k);
                        if (callbacks.Look)
                            callbacks.Look(k, row);
                    }
                }
                report(false);
            });
        // Fewer results than jobs means a stop: Complete stays false, and what resuming needs has
        // already gone out through Row and Look.
        if (delivered < jobs) {
            report(true);
            return result;
        }
        playing = std::move(next);
    }
    result.Complete = true;
    report(true);
    return result;
}

} // namespace ormic
