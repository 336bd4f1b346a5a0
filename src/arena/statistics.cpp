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
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::optional<double> Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const double h = (static_cast<double>(values.size()) - 1) * std::clamp(q, 0.0, 1.0);
    const auto low = static_cast<std::size_t>(std::floor(h));
    if (low + 1 >= values.size())
        return values.back();
    return values[low] + (h - static_cast<double>(low)) * (values[low + 1] - values[low]);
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
