#pragma once

#include "arena/runner.h"
#include "arena/statistics.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace ormic {

// Whole numbers (victory turns) kept as counts: exact quantiles and means in
// memory bounded by the distinct values, which for turns stay below the turn
// limit however many runs are counted.
class TurnCounts {
public:
    void Add(std::int32_t turn, std::int64_t times = 1);

    std::int64_t Total() const { return total_; }
    // As Quantile over the values one by one.
    std::optional<double> Quantile(double q) const;
    std::optional<double> Median() const { return Quantile(0.5); }
    std::optional<double> Mean() const;
    const std::map<std::int32_t, std::int64_t> &Counts() const { return counts_; }

    bool operator==(const TurnCounts &) const = default;

private:
    // The value at position k (from 0) of the values in order.
    std::int32_t Nth(std::int64_t k) const;

    std::map<std::int32_t, std::int64_t> counts_;
    std::int64_t total_ = 0;
    std::int64_t sum_ = 0;  // below 2^31 turns times at most 2^32 runs
};

struct StrainSummary {
    std::int64_t Wins = 0;
    double WinRate = 0;
    Interval WinInterval;
    std::optional<double> MedianTurn;  // of its victories
    std::optional<double> MeanTurn;

    bool operator==(const StrainSummary &) const = default;
};

struct BatchSummary {
    std::int64_t Runs = 0;
    std::vector<StrainSummary> Strains;
    std::int64_t Extinct = 0;         // runs that ended with every strain gone
    std::int64_t Limit = 0;           // runs stopped by the turn limit
    std::int64_t TurnsSimulated = 0;  // every run's turns, its last census included

    bool operator==(const BatchSummary &) const = default;
};

// The exact counts of a batch's runs, added one at a time in any order:
// outcomes, each strain's victory turns, the turns simulated.
class BatchTally {
public:
    explicit BatchTally(int strains = 0);

    void Add(const RunResult &run);
    std::int64_t Runs() const { return runs_; }
    const TurnCounts &Victories(int strain) const { return victories_[static_cast<std::size_t>(strain)]; }
    BatchSummary Summary() const;

private:
    std::int64_t runs_ = 0;
    std::int64_t extinct_ = 0;
    std::int64_t limit_ = 0;
    std::int64_t turns_ = 0;
    std::vector<TurnCounts> victories_;
};

// The summary of runs of a batch with `strains` strains.
BatchSummary Summarize(std::span<const RunResult> runs, int strains);

} // namespace ormic
