#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ormic {

// An n x n matrix of a tournament's pairs, row-major: entry (i, j) is about
// strategy i against strategy j.
struct SquareMatrix {
    std::size_t N = 0;
    std::vector<double> Values;  // N * N

    explicit SquareMatrix(std::size_t n = 0, double fill = 0) : N(n), Values(n * n, fill) {}
    double operator()(std::size_t i, std::size_t j) const { return Values[i * N + j]; }
    double &operator()(std::size_t i, std::size_t j) { return Values[i * N + j]; }
};

// Both fields are public, so a matrix may arrive with the wrong number of
// values: refused with std::invalid_argument, as is a value that is not a
// finite number. `what` starts the message ("Nash averaging: the payoffs").
void CheckSquare(const SquareMatrix &m, std::string_view what);

// As CheckSquare, and refuses a matrix with |m(i, j) + m(j, i)| > 1e-12: the
// payoffs of a symmetric zero-sum game, what one wins the other loses.
void CheckAntisymmetric(const SquareMatrix &m, std::string_view what);

// The results of a tournament where every two strategies met: score(i, j)
// is i's wins over j plus half their draws, games(i, j) = games(j, i) > 0
// the games they played, score(i, j) + score(j, i) = games(i, j) within
// 1e-9 of it, and the diagonals zero. Anything else is refused with
// std::invalid_argument, its message starting with `what`.
void CheckTournament(const SquareMatrix &score, const SquareMatrix &games, std::string_view what);

} // namespace ormic
