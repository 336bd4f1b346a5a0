/*
 * Turns a stream of run results into a batch summary without keeping the runs. BatchTally::Add
 * sorts a run by its outcome and hands a victory's turn to the winner's TurnCounts; Summary then
 * reads rates, medians and means from those counts.
 */
#include "arena/tally.h"

#include <algorithm>
#include <cmath>

namespace ormic {

void TurnCounts::Add(std::int32_t turn, std::int64_t times)
{
    counts_[turn] += times;
    total_ += times;
    sum_ += std::int64_t{turn} * times;
}

// Goes through the counts by rising turn, taking each off k: with turn 3 twice and turn 7 once, k
// = 2 becomes 0 and gives 7. Needs at least one value, which Quantile checks first.
std::int32_t TurnCounts::Nth(std::int64_t k) const
{
    for (const auto &[turn, count] : counts_) {
        if (k < count)
            return turn;
        k -= count;
    }
    return counts_.rbegin()->first;
}

std::optional<double> TurnCounts::Quantile(double q) const
{
    if (total_ == 0)
        return std::nullopt;
    return OrderQuantile(total_, q, [this](std::int64_t k) { return Nth(k); });
}

std::optional<double> TurnCounts::Mean() const
{
    if (total_ == 0)
        return std::nullopt;
    return static_cast<double>(sum_) / static_cast<double>(total_);
}

BatchTally::BatchTally(int strains) : victories_(static_cast<std::size_t>(std::max(0, strains))) {}

void BatchTally::Add(const RunResult &run)
{
    ++runs_;
    // Turns count from 0, so a run that ends at turn 0 adds one.
    turns_ += std::int64_t{run.Turn} + 1;
    if (run.End == Outcome::Extinct)
        ++extinct_;
    else if (run.End == Outcome::Limit)
        ++limit_;
    else if (run.Winner >= 0 && run.Winner < static_cast<int>(victories_.size()))
        victories_[static_cast<std::size_t>(run.Winner)].Add(run.Turn);
}

BatchSummary BatchTally::Summary() const
{
    BatchSummary summary;
    summary.Runs = runs_;
    summary.Extinct = extinct_;
    summary.Limit = limit_;
    summary.TurnsSimulated = turns_;
    for (const TurnCounts &turns : victories_) {
        StrainSummary s;
        s.Wins = turns.Total();
        // The rate is over all runs, extinct and stopped ones included, so the strains' rates need
        // not add up to 1.
        s.WinRate = runs_ > 0 ? static_cast<double>(s.Wins) / static_cast<double>(runs_) : 0;
        s.WinInterval = WilsonInterval(s.Wins, runs_);
        s.MedianTurn = turns.Median();
        s.MeanTurn = turns.Mean();
        summary.Strains.push_back(s);
    }
    return summary;
}

BatchSummary Summarize(std::span<const RunResult> runs, int strains)
{
    BatchTally tally(strains);
    for (const RunResult &r : runs)
        tally.Add(r);
    return tally.Summary();
}

} // namespace ormic
