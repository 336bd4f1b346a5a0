#pragma once

#include "ratings/squarematrix.h"

#include <vector>

namespace ormic {

// alpha-Rank (Omidshafiei et al., "alpha-Rank: Multi-Agent Evaluation by
// Evolution", Scientific Reports 2019), single population: the stationary
// distribution of the chain in which a population of `Population` players
// of one strategy is invaded by a single mutant of another, chosen
// uniformly, which takes over with its Fermi fixation probability at
// selection intensity `Alpha`.
struct AlphaRankResult {
    std::vector<double> Mass;
    double Alpha = 0;
    int Population = 0;
};

// `payoff` is antisymmetric (A(i, j) = -A(j, i) within 1e-12), row i's
// payoff against column j; `population` is at least 2; `alpha` is finite.
// Anything else is refused with std::invalid_argument.
//
// alpha <= 0 chooses alpha as the paper advises: as large as the chain
// allows. The sweep starts where every payoff difference counts (the
// smallest non-zero one is suppressed by e^-10 against its reverse),
// doubles alpha while the ranking by mass changes, and stops once three
// alphas in a row rank alike, masses closer than 1e-9 counting as tied;
// it never passes the alpha at which the largest difference suppresses a
// fixation probability below e^-690 (1e-300), where the chain would lose
// transitions to underflow and become numerically reducible. A game
// without any payoff difference has uniform masses at every alpha and
// reports alpha 1.
AlphaRankResult AlphaRank(const SquareMatrix &payoff, int population = 50, double alpha = 0);

} // namespace ormic
