#pragma once

#include "ratings/squarematrix.h"

#include <cstdint>
#include <vector>

// Small games whose answers are known, for the ratings' tests.
namespace ormic::testing {

// Rock, paper, scissors: each beats the next by 1.
SquareMatrix RockPaperScissors();
// Five strategies, each beating the next two by 1.
SquareMatrix FiveCycle();
// A(i, j) = r_i - r_j.
SquareMatrix Transitive(const std::vector<double> &r);
// Entries above the diagonal uniform in [-1/2, 1/2], seeded.
SquareMatrix Random(std::size_t n, std::uint64_t seed);
// The game with an exact copy of strategy k added as the last strategy.
SquareMatrix WithCopy(const SquareMatrix &a, std::size_t k);
// (A p)_i: each strategy's payoff against the mixture p.
std::vector<double> PayoffsAgainst(const SquareMatrix &a, const std::vector<double> &p);

} // namespace ormic::testing
