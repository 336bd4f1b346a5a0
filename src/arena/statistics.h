#pragma once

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

} // namespace ormic
