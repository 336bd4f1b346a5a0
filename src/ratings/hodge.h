#pragma once

#include "ratings/squarematrix.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ormic {

// The Hodge decomposition of an antisymmetric matrix on the complete graph
// (Jiang, Lim, Yao and Ye; Balduzzi et al. call it the Schur split): A is
// the gradient of a potential, grad(r)_ij = r_i - r_j, its transitive
// component, plus a cyclic rest orthogonal to every gradient. On the
// complete graph the least-squares potential is r = the row means of A.
struct HodgeSplit {
    std::vector<double> Potential;  // r, mean 0
    double CyclicShare = 0;         // ||A - grad(r)||_F^2 / ||A||_F^2, 0 for an all-zero A
};

// Refuses (std::invalid_argument) a matrix that is not antisymmetric within 1e-12.
HodgeSplit SplitHodge(const SquareMatrix &payoff);

// A three-cycle a beats b, b beats c, c beats a.
struct Cycle {
    std::array<std::size_t, 3> Members;  // a, b, c, the smallest index first
    double Strength = 0;                 // its weakest edge: min(margin(a, b), margin(b, c), margin(c, a))
};

// The strongest three-cycles of `beats` (e.g. the pairs that differ
// significantly), each once, strongest first (ties by members), at most
// `most`. Refuses (std::invalid_argument) sizes that do not match, a
// strategy that beats itself, and two that beat each other.
std::vector<Cycle> StrongestCycles(const SquareMatrix &margin, const std::vector<std::vector<bool>> &beats,
                                   std::size_t most);

} // namespace ormic
