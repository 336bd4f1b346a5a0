#pragma once

#include "ratings/squarematrix.h"

#include <vector>

namespace ormic {

// Strengths on the Elo scale (400 log10 of the odds of winning), mean 0,
// each with its 95 % interval.
struct BradleyTerryFit {
    std::vector<double> Elo, Low, High;
};

// The Bradley-Terry model: i beats j with probability 1 / (1 + exp(t_j - t_i)).
// score(i, j) is i's wins over j plus half their draws, games(i, j) =
// games(j, i) the runs the pair played, so score(i, j) + score(j, i) =
// games(i, j); the diagonal is zero. The strengths maximise the likelihood
// under the constraint mean 0; the intervals come from the inverse Fisher
// information under the same constraint (its pseudo-inverse).
//
// A strategy that wins or loses every game has no finite maximum-likelihood
// strength, and real tournaments have such. The prior is one virtual draw
// between every two strategies (half a point each): it keeps every strength
// finite, weighs one game among the few hundred a pair plays, and enters the
// Fisher information as the game it is.
//
// Refuses (std::invalid_argument) matrices of different sizes, negative or
// asymmetric games, negative scores, scores of a pair that do not add up to
// its games (within 1e-9 of them) and a non-zero diagonal.
BradleyTerryFit FitBradleyTerry(const SquareMatrix &score, const SquareMatrix &games);

} // namespace ormic
