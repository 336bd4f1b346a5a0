#pragma once

#include "ratings/squarematrix.h"

namespace ormic {

// Kendall and Babington Smith's circular triads ("On the method of paired
// comparisons", Biometrika 1940): three strategies each of which beats the
// next, a beating b when it took more than half of their games. A ranking
// has none, whatever its margins; a regular tournament, each beating as many
// as beat it, has the most there can be.
struct CircularTriads {
    double Count = 0;  // d; a pair split evenly counts half a win each way, so d may end in .5 or .25
    double Most = 0;   // the most n strategies can have: (n^3 - n) / 24, (n^3 - 4n) / 24 for n even
    // The coefficient of consistence is 1 - Share: 0 for a ranking, 1 for a
    // regular tournament (at most 1 where even pairs make more possible).
    double Share = 0;
    // The chance of as few circular triads as this, or fewer, were every
    // pair's winner a coin toss: exact for up to seven strategies, by
    // Kendall's chi-squared approximation above.
    double Chance = 1;
};

// Refuses what CheckTournament refuses.
CircularTriads CountCircularTriads(const SquareMatrix &score, const SquareMatrix &games);

} // namespace ormic
