#include "ratings/hodge.h"

#include <algorithm>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace ormic {

HodgeSplit SplitHodge(const SquareMatrix &payoff)
{
    CheckAntisymmetric(payoff, "Hodge split: the payoffs");
    const std::size_t n = payoff.N;
    HodgeSplit split;
    split.Potential.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            split.Potential[i] += payoff(i, j);
        split.Potential[i] /= static_cast<double>(n);
    }
    double total = 0, cyclic = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const double rest = payoff(i, j) - (split.Potential[i] - split.Potential[j]);
            total += payoff(i, j) * payoff(i, j);
            cyclic += rest * rest;
        }
    }
    split.CyclicShare = total > 0 ? cyclic / total : 0;
    return split;
}

namespace {

// Stronger first; among equals, the smaller members first.
bool Precedes(const Cycle &one, const Cycle &other)
{
    return std::tie(other.Strength, one.Members) < std::tie(one.Strength, other.Members);
}

void CheckBeats(const SquareMatrix &margin, const std::vector<std::vector<bool>> &beats)
{
    CheckSquare(margin, "Strongest cycles: the margins");
    const std::size_t n = margin.N;
    if (beats.size() != n)
        throw std::invalid_argument("Strongest cycles: the margins are for " + std::to_string(n) +
                                    " strategies but the wins for " + std::to_string(beats.size()));
    for (std::size_t i = 0; i < n; ++i)
        if (beats[i].size() != n)
            throw std::invalid_argument("Strongest cycles: row " + std::to_string(i) + " of the wins has " +
                                        std::to_string(beats[i].size()) + " entries, not " + std::to_string(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n; ++j) {
            if (beats[i][j] && beats[j][i]) {
                std::ostringstream message;
                if (i == j)
                    message << "Strongest cycles: strategy " << i << " cannot beat itself";
                else
                    message << "Strongest cycles: strategies " << i << " and " << j << " cannot beat each other";
                throw std::invalid_argument(message.str());
            }
        }
    }
}

} // namespace

std::vector<Cycle> StrongestCycles(const SquareMatrix &margin, const std::vector<std::vector<bool>> &beats,
                                   std::size_t most)
{
    CheckBeats(margin, beats);
    if (most == 0)
        return {};
    const std::size_t n = margin.N;
    // The `most` strongest so far, the weakest of them on top; a random
    // tournament of 351 has some 1.8 million three-cycles.
    std::priority_queue<Cycle, std::vector<Cycle>, decltype(&Precedes)> kept(&Precedes);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            if (!beats[a][b])
                continue;
            for (std::size_t c = a + 1; c < n; ++c) {
                if (!beats[b][c] || !beats[c][a])
                    continue;
                const Cycle cycle{{a, b, c}, std::min({margin(a, b), margin(b, c), margin(c, a)})};
                if (kept.size() < most) {
                    kept.push(cycle);
                } else if (Precedes(cycle, kept.top())) {
                    kept.pop();
                    kept.push(cycle);
                }
            }
        }
    }
    std::vector<Cycle> cycles;
    for (; !kept.empty(); kept.pop())
        cycles.push_back(kept.top());
    std::reverse(cycles.begin(), cycles.end());
    return cycles;
}

} // namespace ormic
