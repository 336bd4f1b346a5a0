#pragma once

#include "arena/runner.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ormic {

// The normal quantile of a two-sided 95 % interval.
inline constexpr double Z95 = 1.959963984540054;

struct Interval {
    double Low = 0;
    double High = 0;

    bool operator==(const Interval &) const = default;
};

// Wilson's score interval for a proportion of `successes` out of `trials`;
// without trials nothing is known, so 0 ... 1.
Interval WilsonInterval(std::int64_t successes, std::int64_t trials, double z = Z95);

// The q-quantile (0 <= q <= 1) of the values, interpolated linearly between
// neighbours of the sorted values (so q = 0.5 of an even count is the mean of
// the middle two); nothing for no values.
std::optional<double> Quantile(std::vector<double> values, double q);
std::optional<double> Median(std::vector<double> values);
std::optional<double> Mean(std::span<const double> values);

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

// The summary of runs of a batch with `strains` strains, in the order given
// (run order keeps sums, and so means, the same however the runs were played).
BatchSummary Summarize(std::span<const RunResult> runs, int strains);

} // namespace ormic
