/*
 * Guards the rating code against malformed input: each check either returns silently or throws
 * std::invalid_argument naming the first thing found wrong. The antisymmetry and tournament checks
 * run CheckSquare first, because operator() indexes Values without a bounds check and their own
 * comparisons assume finite entries.
 */
#include "ratings/squarematrix.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <sstream>
#include <stdexcept>

namespace ormic {

namespace {

// Strategies are named by their 0-based index. As this never returns, each test in CheckTournament
// can rely on the ones before it having passed.
[[noreturn]] void RefuseGames(std::string_view what, std::size_t i, std::size_t j, const std::string &why)
{
    std::ostringstream message;
    message << what << ": strategies " << i << " and " << j << ": " << why;
    throw std::invalid_argument(message.str());
}

} // namespace


void CheckSquare(const SquareMatrix &m, std::string_view what)
{
    if (m.Values.size() != m.N * m.N) {
        std::ostringstream message;
        message << what << ": a " << m.N << " x " << m.N << " matrix needs " << m.N * m.N << " values, not "
                << m.Values.size();
        throw std::invalid_argument(message.str());
    }
    for (std::size_t i = 0; i < m.N; ++i) {
        for (std::size_t j = 0; j < m.N; ++j) {
            // A NaN would slip through the later checks, since comparing it with a tolerance by >
            // is false.
            if (!std::isfinite(m(i, j))) {
                std::ostringstream message;
                message << what << ": entry (" << i << ", " << j << ") is " << m(i, j) << ", not a finite number";
                throw std::invalid_argument(message.str());
            }
        }
    }
}

void CheckAntisymmetric(const SquareMatrix &m, std::string_view what)
{
    CheckSquare(m, what);
    for (std::size_t i = 0; i < m.N; ++i) {
        // Starting at j = i takes in the diagonal, where the sum is twice the entry: a diagonal
        // value may be at most 5e-13 from zero.
        for (std::size_t j = i; j < m.N; ++j) {
            if (std::abs(m(i, j) + m(j, i)) > 1e-12) {
                std::ostringstream message;
                // With the default six digits, two entries that differ from antisymmetry by 1e-11
                // would print as exact opposites.
                message.precision(17);
                message << what << ": the matrix must be antisymmetric, but entry (" << i << ", " << j << ") is "
                        << m(i, j) << " and entry (" << j << ", " << i << ") is " << m(j, i);
                throw std::invalid_argument(message.str());
            }
        }
    }
}

void CheckTournament(const SquareMatrix &score, const SquareMatrix &games, std::string_view what)
{
    CheckSquare(score, std::string(what) + ": the scores");
    CheckSquare(games, std::string(what) + ": the games");
    // The loop below indexes both matrices up to games.N, so their sizes must agree first.
    if (score.N != games.N) {
        std::ostringstream message;
        message << what << ": the scores are for " << score.N << " strategies but the games for " << games.N;
        throw std::invalid_argument(message.str());
    }
    for (std::size_t i = 0; i < games.N; ++i) {
        if (games(i, i) != 0 || score(i, i) != 0)
            RefuseGames(what, i, i, "a strategy plays no games against itself");
        for (std::size_t j = i + 1; j < games.N; ++j) {
            // Relative to the games played, but never tighter than 1e-9: 5000 games allow a
            // difference of 5e-6, half a game 1e-9.
            const double tolerance = 1e-9 * std::max(1.0, games(i, j));
            if (!(games(i, j) > 0) || std::abs(games(i, j) - games(j, i)) > tolerance)
                RefuseGames(what, i, j, "their games must be the same positive number both ways: every two must meet");
            if (score(i, j) < 0 || score(j, i) < 0)
                RefuseGames(what, i, j, "a score cannot be negative");
            // For 60 games, scores of 35.5 and 24.5 pass, while 35 and 24 are refused.
            if (std::abs(score(i, j) + score(j, i) - games(i, j)) > tolerance)
                RefuseGames(what, i, j, "their scores must add up to their games");
        }
    }
}

} // namespace ormic
