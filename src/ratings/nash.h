#pragma once

#include "ratings/squarematrix.h"

#include <vector>

namespace ormic {

// Nash averaging (Balduzzi, Tuyls, Perolat and Graepel, "Re-evaluating
// evaluation", NeurIPS 2018): the strategies are rated against the
// maximum-entropy Nash equilibrium of the symmetric zero-sum game their
// payoffs make, so adding copies of a strategy changes no other's rating.
struct NashEquilibrium {
    std::vector<double> Mass;    // the maximum-entropy Nash equilibrium
    std::vector<double> Rating;  // (A p)_i: each strategy's payoff against the equilibrium, <= 0, 0 on its support
    double Exploitability = 0;   // max_i (A p)_i, what the best reply gains against it (>= 0; 0 at equilibrium)
    double Value = 0;            // the game's value by the linear program, 0 for an antisymmetric game
};

// `payoff` (A) is antisymmetric, A(i, j) = -A(j, i) within 1e-12, row i's
// payoff against column j; anything else is refused with
// std::invalid_argument. The equilibria form a polytope. Linear programs
// (GLPK) find the game's value and which strategies some equilibrium plays
// and which none does; the maximum-entropy point of the polytope is then the
// minimum of a convex dual (NLopt's L-BFGS), moved back exactly into the
// polytope. An n = 351 game takes about a second.
NashEquilibrium MaxEntropyNash(const SquareMatrix &payoff);

} // namespace ormic
