#pragma once

#include <algorithm>
#include <cmath>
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

// A confidence sequence for the mean of values in [0, 1]: an interval after
// every number of values that holds at all of them at once with probability
// at least 1 - alpha, so a race may look after every run and stop whenever it
// likes. The two-sided normal mixture of Howard, Ramdas, McAuliffe and Sekhon
// (Annals of Statistics, 2021): values in [0, 1] are sub-Gaussian with
// variance 1/4, and with V = n/4, |sum - n mean| <= sqrt((V + rho) log((V +
// rho) / (rho alpha^2))) for every n. The values need not share one mean: the
// interval is for the average of their means. `rho` is chosen so that the
// interval is narrowest after `tightAt` values, the budget a racer expects.
class ConfidenceSequence {
public:
    explicit ConfidenceSequence(std::int64_t tightAt, double alpha = 0.05);
    // After `count` values adding up to `sum`; 0 ... 1 before any.
    Interval At(double sum, std::int64_t count) const;
    double Rho() const { return rho_; }

private:
    double alpha_;
    double rho_;
};

// The q-quantile (0 <= q <= 1) of `count` (at least one) values in order,
// `nth(k)` giving the one at position k from 0: linear between the
// neighbouring order statistics. Values kept as counts walk to a position
// rather than sort.
template <typename Nth>
double OrderQuantile(std::int64_t count, double q, Nth &&nth)
{
    const double h = (static_cast<double>(count) - 1) * std::clamp(q, 0.0, 1.0);
    const auto low = static_cast<std::int64_t>(std::floor(h));
    const double below = nth(low);
    if (low + 1 >= count)
        return below;
    return below + (h - static_cast<double>(low)) * (nth(low + 1) - below);
}

// The q-quantile (0 <= q <= 1) of the values, interpolated linearly between
// neighbours of the sorted values (so q = 0.5 of an even count is the mean of
// the middle two); nothing for no values.
std::optional<double> Quantile(std::vector<double> values, double q);
std::optional<double> Median(std::vector<double> values);
std::optional<double> Mean(std::span<const double> values);

} // namespace ormic
