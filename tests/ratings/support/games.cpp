/*
 * Builds small payoff matrices in which entry (i, j) is what strategy i earns against j. The
 * cyclic games share one circulant builder; the others compute from their arguments alone. No
 * state outlives a call.
 */
#include "support/games.h"

#include <random>

namespace ormic::testing {

namespace {

// Needs 2 * beaten < n, or a later i would overwrite wins already written. With n = 5 and beaten =
// 2, strategy 4 beats 0 and 1.
SquareMatrix Circulant(std::size_t n, std::size_t beaten)
{
    SquareMatrix a(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t step = 1; step <= beaten; ++step) {
            a(i, (i + step) % n) = 1;
            a((i + step) % n, i) = -1;
        }
    }
    return a;
}

} // namespace

SquareMatrix RockPaperScissors()
{
    return Circulant(3, 1);
}

SquareMatrix FiveCycle()
{
    return Circulant(5, 2);
}

SquareMatrix Transitive(const std::vector<double> &r)
{
    SquareMatrix a(r.size());
    for (std::size_t i = 0; i < r.size(); ++i)
        for (std::size_t j = 0; j < r.size(); ++j)
            a(i, j) = r[i] - r[j];
    return a;
}

SquareMatrix Random(std::size_t n, std::uint64_t seed)
{
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    SquareMatrix a(n);
    // Another loop order would give another game for the same seed.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            a(i, j) = uniform(generator);
            a(j, i) = -a(i, j);
        }
    }
    return a;
}

SquareMatrix WithCopy(const SquareMatrix &a, std::size_t k)
{
    const std::size_t n = a.N;
    SquareMatrix copied(n + 1);
    // Index n reads row or column k, so the copy meets its original at a(k, k); k must be below n.
    for (std::size_t i = 0; i <= n; ++i)
        for (std::size_t j = 0; j <= n; ++j)
            copied(i, j) = a(i == n ? k : i, j == n ? k : j);
    return copied;
}

std::vector<double> PayoffsAgainst(const SquareMatrix &a, const std::vector<double> &p)
{
    std::vector<double> payoffs(a.N, 0.0);
    for (std::size_t i = 0; i < a.N; ++i)
        for (std::size_t j = 0; j < a.N; ++j)
            payoffs[i] += a(i, j) * p[j];
    return payoffs;
}

} // namespace ormic::testing
