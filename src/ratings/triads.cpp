#include "ratings/triads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ormic {

namespace {

// d from the number of wins of each: every triple that is not circular has
// one member beating both others, C(a, 2) of them for a member of a wins.
double TriadsOf(const std::vector<double> &wins)
{
    const double n = static_cast<double>(wins.size());
    double d = n * (n - 1) * (n - 2) / 6;
    for (const double a : wins)
        d -= a * (a - 1) / 2;
    return d;
}

// How many of the 2^C(n, 2) tournaments of n <= 7 strategies have each
// number of circular triads, counted once for each n.
const std::vector<std::uint32_t> &TriadCounts(std::size_t n)
{
    static const std::array<std::vector<std::uint32_t>, 8> counts = [] {
        std::array<std::vector<std::uint32_t>, 8> all;
        for (std::size_t size = 3; size < all.size(); ++size) {
            std::vector<std::pair<std::size_t, std::size_t>> pairs;
            for (std::size_t i = 0; i < size; ++i)
                for (std::size_t j = i + 1; j < size; ++j)
                    pairs.emplace_back(i, j);
            std::vector<double> wins(size);
            for (std::uint32_t mask = 0; mask < (std::uint32_t{1} << pairs.size()); ++mask) {
                std::fill(wins.begin(), wins.end(), 0.0);
                for (std::size_t k = 0; k < pairs.size(); ++k)
                    wins[(mask >> k) & 1 ? pairs[k].first : pairs[k].second] += 1;
                const auto d = static_cast<std::size_t>(std::lround(TriadsOf(wins)));
                if (all[size].size() <= d)
                    all[size].resize(d + 1, 0);
                ++all[size][d];
            }
        }
        return all;
    }();
    return counts[n];
}

// P(D <= d) when every pair is a coin toss, n <= 7.
double ExactChance(std::size_t n, double d)
{
    const std::vector<std::uint32_t> &counts = TriadCounts(n);
    double atMost = 0, all = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        all += counts[k];
        atMost += static_cast<double>(k) <= d + 1e-9 ? counts[k] : 0;
    }
    return atMost / all;
}

// The regularised upper incomplete gamma function Q(a, x): by its series
// below a + 1, by its continued fraction (modified Lentz) above.
double UpperGamma(double a, double x)
{
    if (x <= 0)
        return 1;
    const double logFront = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int k = 1; k < 1000 && std::abs(term) > std::abs(sum) * 1e-16; ++k) {
            term *= x / (a + k);
            sum += term;
        }
        return std::max(0.0, 1 - sum * std::exp(logFront));
    }
    const double tiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int k = 1; k < 1000; ++k) {
        const double an = -k * (k - a);
        b += 2;
        d = an * d + b;
        d = std::abs(d) < tiny ? tiny : d;
        c = b + an / c;
        c = std::abs(c) < tiny ? tiny : c;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::abs(step - 1) < 1e-16)
            break;
    }
    return std::exp(logFront) * h;
}

} // namespace

CircularTriads CountCircularTriads(const SquareMatrix &score, const SquareMatrix &games)
{
    CheckTournament(score, games, "Circular triads");
    const std::size_t n = score.N;
    std::vector<double> wins(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j)
                wins[i] += score(i, j) > score(j, i) ? 1 : score(i, j) == score(j, i) ? 0.5 : 0;
    CircularTriads t;
    const double size = static_cast<double>(n);
    t.Count = n >= 3 ? TriadsOf(wins) : 0;
    t.Most = n % 2 == 1 ? (size * size * size - size) / 24 : (size * size * size - 4 * size) / 24;
    t.Share = t.Most > 0 ? std::min(1.0, t.Count / t.Most) : 0;
    if (n < 3)
        t.Chance = 1;
    else if (n <= 7)
        t.Chance = ExactChance(n, t.Count);
    else {
        const double freedom = size * (size - 1) * (size - 2) / ((size - 4) * (size - 4));
        const double chi = 8 / (size - 4) * (size * (size - 1) * (size - 2) / 24 - t.Count + 0.5) + freedom;
        t.Chance = UpperGamma(freedom / 2, chi / 2);
    }
    return t;
}

} // namespace ormic
