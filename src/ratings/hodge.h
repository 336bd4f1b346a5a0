#pragma once

#include "ratings/squarematrix.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ormic {

// The Hodge decomposition of an antisymmetric matrix on the complete graph
// (Jiang, Lim, Yao and Ye): Y is the gradient of a potential,
// grad(r)_ij = r_i - r_j, its ranking, plus a cyclic rest. Some entries may
// be bounds only, Y_ij a least value of what r_i - r_j should be (a pair
// one side won entirely: its log-odds are infinite, the smoothed ones a
// floor); the potential is then the least-squares one under those bounds,
// and a bound it meets leaves no rest. Without bounds this is the plain
// split, whose potential is the row means of Y.
struct HodgeSplit {
    std::vector<double> Potential;  // r, mean 0
    // The rest's squared norm over Y's: 0 when a ranking explains every
    // entry, 1 for a ring such as rock, paper, scissors; 0 for an all-zero Y.
    double CyclicShare = 0;
};

// `atLeast[i][j]`: Y(i, j) is a floor for r_i - r_j. Refuses
// (std::invalid_argument) a matrix that is not antisymmetric within 1e-12,
// bounds of another size, and a pair bounded both ways.
HodgeSplit SplitHodge(const SquareMatrix &values, const std::vector<std::vector<bool>> &atLeast);

// The split of the log-odds of the smoothed win rates, (score + 1/2) /
// (games + 1), score(i, j) i's wins over j and half their draws: in a
// Bradley-Terry game these log-odds are a gradient up to chance. A pair one
// side won entirely gives its smoothed log-odds as a floor. Refuses what
// FitBradleyTerry refuses.
HodgeSplit SplitLogOdds(const SquareMatrix &score, const SquareMatrix &games);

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
