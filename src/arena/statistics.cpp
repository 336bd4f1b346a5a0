#include "arena/statistics.h"

#include <algorithm>
#include <cmath>

namespace ormic {

Interval WilsonInterval(std::int64_t successes, std::int64_t trials, double z)
{
    if (trials <= 0)
        return {0, 1};
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = z * z;
    const double denominator = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / denominator;
    const double half = z / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // The bound at no successes is 0 and at all successes 1 in exact arithmetic;
    // centre - half of two near-equal doubles leaves a crumb such as 1e-17 instead.
    const double low = successes <= 0 ? 0.0 : std::max(0.0, centre - half);
    const double high = successes >= trials ? 1.0 : std::min(1.0, centre + half);
    return {low, high};
}

ConfidenceSequence::ConfidenceSequence(std::int64_t tightAt, double alpha) : alpha_(alpha)
{
    // The width at V is least where log((V + rho) / (rho alpha^2)) = V / rho:
    // with x = V / rho, x = 2 log(1/alpha) + log(1 + x), a contraction that
    // settles in a few steps.
    const double v = static_cast<double>(std::max<std::int64_t>(tightAt, 1)) / 4;
    const double twice = 2 * std::log(1 / alpha);
    double x = twice;
    for (int i = 0; i < 50; ++i)
        x = twice + std::log1p(x);
    rho_ = v / x;
}

Interval ConfidenceSequence::At(double sum, std::int64_t count) const
{
    if (count <= 0)
        return {0, 1};
    const double n = static_cast<double>(count);
    const double v = n / 4 + rho_;
    const double half = std::sqrt(v * std::log(v / (rho_ * alpha_ * alpha_))) / n;
    const double mean = sum / n;
    return {std::max(0.0, mean - half), std::min(1.0, mean + half)};
}

std::optional<double> Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    return OrderQuantile(static_cast<std::int64_t>(values.size()), q,
                         [&](std::int64_t k) { return values[static_cast<std::size_t>(k)]; });
}

std::optional<double> Median(std::vector<double> values)
{
    return Quantile(std::move(values), 0.5);
}

std::optional<double> Mean(std::span<const double> values)
{
    if (values.empty())
        return std::nullopt;
    double sum = 0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

} // namespace ormic
