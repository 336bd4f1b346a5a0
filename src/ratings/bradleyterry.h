#pragma once

#include "ratings/squarematrix.h"

#include <vector>

namespace ormic {

// Whether the games pin a strategy's strength down. In a tournament where
// every two strategies met, the strategies fall into groups in one order,
// each group having won every game against every group below it; within a
// group the games tie every strength to the others. The largest group is the
// core the ratings are measured from. A group above it won every game
// against the core, so the games bound its strength from below only (Above);
// one below lost every game to the core (Below). Whatever number such a
// strength gets comes from the prior, not from the games.
enum class Identified { Yes, Above, Below };

// Strengths on the Elo scale (400 log10 of the odds of winning), measured
// from the mean strength of the core, each with its 95 % interval.
struct BradleyTerryFit {
    std::vector<double> Elo, Low, High;
    std::vector<Identified> Status;
    // The strategies of the groups above its own, which beat it in every
    // game, and the places the intervals leave it: core strategies whose
    // intervals overlap are not told apart, nor are those of one group
    // outside the core. RankBest <= RankWorst, counted from 1.
    std::vector<std::size_t> Ahead, RankBest, RankWorst;
    double PriorElo = 0;  // the prior's standard deviation, as given
};

// The Bradley-Terry model: i beats j with probability 1 / (1 + exp(t_j - t_i)).
// score(i, j) is i's wins over j plus half their draws, games(i, j) =
// games(j, i) > 0 the runs the pair played, so score(i, j) + score(j, i) =
// games(i, j); the diagonal is zero.
//
// Every pair weighs alike: its win rate counts as if it had played `weight`
// games (a tournament's runs per pair), however many it played. A pair that
// stopped early, decided, so weighs as it would have in full, and the fit of
// a raced tournament aims where the full one's does; its fewer runs widen
// the intervals instead. Where the model does not hold, which strengths fit
// best depends on how much each pair weighs, so this keeps a race from
// shifting them.
//
// The strengths have a normal prior: independent, mean 0, standard deviation
// `priorElo` Elo points, the same whatever the runs. A strength is the mode
// of the resulting posterior, and its interval the 95 % interval of a
// normal whose covariance is the sandwich of the posterior's curvature
// around the variation of the pairs' rates (see the code), for the strength
// less the core's mean. Strategies that win or lose every game have no
// finite likelihood maximum; the prior keeps them finite, and Status says
// that their numbers are the prior's.
//
// Refuses (std::invalid_argument) matrices of different sizes, a pair that
// did not play, negative or asymmetric games, negative scores, scores of a
// pair that do not add up to its games (within 1e-9 of them), a non-zero
// diagonal, and a weight or prior width that is not a positive finite number.
BradleyTerryFit FitBradleyTerry(const SquareMatrix &score, const SquareMatrix &games, double weight,
                                double priorElo);

} // namespace ormic
