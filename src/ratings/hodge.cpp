/*
 * Fits one potential per strategy to pairwise differences by least squares, some of them floors
 * only, and separately ranks the three-cycles of a win relation. SplitLogOdds turns a tournament's
 * scores into smoothed log-odds and floors and hands them to SplitHodge, which lowers the sum of
 * squared rests by damped Newton steps and reports what remains as a share of the whole.
 * StrongestCycles shares nothing with that path: it walks the triangles and keeps the best few in
 * a bounded heap. Each entry point checks its input before reading a pair, since the loops index
 * without bounds checks.
 */
#include "ratings/hodge.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace ormic {

namespace {

void CheckBounds(const SquareMatrix &values, const std::vector<std::vector<bool>> &atLeast)
{
    CheckAntisymmetric(values, "Hodge split: the values");
    const std::size_t n = values.N;
    if (atLeast.size() != n)
        throw std::invalid_argument("Hodge split: the values are for " + std::to_string(n) + " strategies but the bounds for "
                                    + std::to_string(atLeast.size()));
    for (std::size_t i = 0; i < n; ++i) {
        if (atLeast[i].size() != n)
            throw std::invalid_argument("Hodge split: row " + std::to_string(i) + " of the bounds has "
                                        + std::to_string(atLeast[i].size()) + " entries, not " + std::to_string(n));
        // Row i's length was checked just above and the rows before it in earlier passes, so both
        // lookups are in range. Including j = i refuses a strategy bounded against itself.
        for (std::size_t j = 0; j <= i; ++j)
            if (atLeast[i][j] && atLeast[j][i])
                throw std::invalid_argument("Hodge split: strategies " + std::to_string(j) + " and " + std::to_string(i)
                                            + " cannot be bounded both ways");
    }
}

// What a pair leaves unexplained by r: its difference from Y, or from the
// bound the way the bound points, 0 when met.
double Rest(const SquareMatrix &values, const std::vector<std::vector<bool>> &atLeast, const Eigen::VectorXd &r,
            std::size_t i, std::size_t j)
{
    const double rest = r(static_cast<Eigen::Index>(i)) - r(static_cast<Eigen::Index>(j)) - values(i, j);
    // With a floor of 2, a difference of 3 leaves 0 and one of 1.5 leaves -0.5: only falling short
    // counts.
    if (atLeast[i][j])
        return std::min(0.0, rest);
    // A floor on r_j - r_i is, by antisymmetry, a ceiling of values(i, j) on r_i - r_j, so only an
    // excess counts.
    if (atLeast[j][i])
        return std::max(0.0, rest);
    return rest;
}

// Takes each unordered pair once, as the total in SplitHodge does; the cyclic share divides one by
// the other, so the two must count alike.
double Unexplained(const SquareMatrix &values, const std::vector<std::vector<bool>> &atLeast, const Eigen::VectorXd &r)
{
    double sum = 0;
    for (std::size_t i = 0; i < values.N; ++i)
        for (std::size_t j = i + 1; j < values.N; ++j)
            sum += std::pow(Rest(values, atLeast, r, i, j), 2);
    return sum;
}

} // namespace

HodgeSplit SplitHodge(const SquareMatrix &values, const std::vector<std::vector<bool>> &atLeast)
{
    CheckBounds(values, atLeast);
    const std::size_t n = values.N;
    const auto size = static_cast<Eigen::Index>(n);
    // Newton's method on the convex sum of squared rests: its Hessian is
    // twice the Laplacian of the pairs whose rest is not 0 by a bound met.
    // That is singular along the constant vector of each group those pairs
    // join, in which the gradient is 0 too: J / n and a ridge far below the
    // Laplacian's weights make it invertible with no step along those. A
    // bound met or not switches the Hessian, so a step that does not gain is
    // halved. Without bounds the first step lands on the row means.
    const Eigen::MatrixXd ones = Eigen::MatrixXd::Constant(size, size, 1.0 / std::max<double>(1, n))
        + 1e-9 * Eigen::MatrixXd::Identity(size, size);
    // At r = 0 a pair's rest is -Y(i, j), or 0 for a bound already met, so the sum starts no
    // higher than Y's own and accepted steps only lower it.
    Eigen::VectorXd r = Eigen::VectorXd::Zero(size);
    double rest = Unexplained(values, atLeast, r);
    for (int iteration = 0; iteration < 200 && rest > 0; ++iteration) {
        Eigen::VectorXd gradient = Eigen::VectorXd::Zero(size);
        Eigen::MatrixXd hessian = ones;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                const double e = Rest(values, atLeast, r, i, j);
                const bool free = !atLeast[i][j] && !atLeast[j][i];
                // A met bound has neither slope nor curvature here, so it must stay out of both; a
                // free pair with e = 0 still adds its curvature.
                if (!free && e == 0)
                    continue;
                const auto a = static_cast<Eigen::Index>(i), b = static_cast<Eigen::Index>(j);
                gradient(a) += 2 * e;
                gradient(b) -= 2 * e;
                hessian(a, a) += 2;
                hessian(b, b) += 2;
                hessian(a, b) -= 2;
                hessian(b, a) -= 2;
            }
        // The Cholesky solve needs a positive definite matrix, which the terms in `ones` ensure
        // even when bounds drop out and leave groups unconnected.
        const Eigen::VectorXd step = -hessian.llt().solve(gradient);
        const double slope = gradient.dot(step);
        // Written as a negation so that a NaN slope stops the loop too. For a ring with Y = 1 on
        // its three edges the gradient is 0 at the start, so this ends at once with rest = total =
        // 3 and a share of 1.
        if (!(slope < -1e-30))
            break;
        double length = 1;
        while (length > 1e-12) {
            const Eigen::VectorXd next = r + length * step;
            const double nextRest = Unexplained(values, atLeast, next);
            // Asks for a small part of the decrease the slope predicts, not just any decrease, so
            // that the steps cannot creep. r and rest change together, keeping rest the value at
            // r.
            if (nextRest <= rest + 1e-4 * length * slope) {
                r = next;
                rest = nextRest;
                break;
            }
            length /= 2;
        }
        // Either no step length was accepted, leaving r as it was, or the accepted move was too
        // small to matter.
        if (length <= 1e-12 || step.cwiseAbs().maxCoeff() * length < 1e-13)
            break;
    }
    double total = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            total += values(i, j) * values(i, j);
    HodgeSplit split;
    // Shifting every strength alike changes no difference, so rest still holds for the centred
    // potential.
    const double mean = r.mean();
    for (std::size_t i = 0; i < n; ++i)
        split.Potential.push_back(r(static_cast<Eigen::Index>(i)) - mean);
    split.CyclicShare = total > 0 ? std::clamp(rest / total, 0.0, 1.0) : 0;
    return split;
}

HodgeSplit SplitLogOdds(const SquareMatrix &score, const SquareMatrix &games)
{
    CheckTournament(score, games, "Hodge split");
    const std::size_t n = score.N;
    SquareMatrix logOdds(n);
    std::vector<std::vector<bool>> atLeast(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // The added halves keep the rate strictly between 0 and 1, so the logarithm is finite:
            // 10 wins in 10 games give 10.5 / 11 and log-odds of log 21, about 3.04.
            const double rate = (score(i, j) + 0.5) / (games(i, j) + 1);
            logOdds(i, j) = std::log(rate / (1 - rate));
            logOdds(j, i) = -logOdds(i, j);
            // A single draw gives the loser 0.5, so the pair is then an ordinary value and not a
            // floor.
            atLeast[i][j] = score(j, i) == 0;
            atLeast[j][i] = score(i, j) == 0;
        }
    return SplitHodge(logOdds, atLeast);
}

namespace {

// Stronger first; among equals, the smaller members first.
bool Precedes(const Cycle &one, const Cycle &other)
{
    // Strengths are swapped between the two sides and members are not, so strength sorts
    // descending and members ascending.
    return std::tie(other.Strength, one.Members) < std::tie(one.Strength, other.Members);
}

void CheckBeats(const SquareMatrix &margin, const std::vector<std::vector<bool>> &beats)
{
    CheckSquare(margin, "Strongest cycles: the margins");
    const std::size_t n = margin.N;
    if (beats.size() != n)
        throw std::invalid_argument("Strongest cycles: the margins are for " + std::to_string(n) +
                                    " strategies but the wins for " + std::to_string(beats.size()));
    // All rows are measured before the pair loop, because that loop reads beats[j][i] from rows
    // further down.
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
    // Comes after the checks, so bad input is refused even here; going on would call top() on an
    // empty heap below.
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
            // c starts after a, not after b, because direction matters: 0 beats 2, 2 beats 1, 1
            // beats 0 is found as {0, 2, 1}. With a the smallest, a cycle's other two rotations
            // never come up, and c = b drops out since no strategy beats itself.
            for (std::size_t c = a + 1; c < n; ++c) {
                if (!beats[b][c] || !beats[c][a])
                    continue;
                const Cycle cycle{{a, b, c}, std::min({margin(a, b), margin(b, c), margin(c, a)})};
                if (kept.size() < most) {
                    // Once full, the heap gives up its last-ranked cycle only for one that
                    // precedes it, ties by members included, so the result does not depend on the
                    // order of the search.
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
    // The heap empties from the weakest up.
    std::reverse(cycles.begin(), cycles.end());
    return cycles;
}

} // namespace ormic
