#pragma once

#include "arena/tournament.h"
#include "ratings/squarematrix.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace ormic {

// What a tournament found about one split.
struct SplitStanding {
    Split Point{0, 0, 0};
    double Rating = 0;      // Bradley–Terry strength, Elo scale, mean 0
    double RatingLow = 0;   // its 95 % interval
    double RatingHigh = 0;
    double Nash = 0;        // mass in the maximum-entropy Nash equilibrium
    double NashRating = 0;  // payoff against that equilibrium: 0 at most, 0 for the splits it plays
    double AlphaRank = 0;   // mass in alpha-Rank's stationary distribution
};

// a beats b beats c beats a, each edge clear of one half.
struct SplitCycle {
    std::array<Split, 3> Points{};
    double Strength = 0;  // the smallest margin of A's mean score over one half along the cycle
};

struct TournamentStandings {
    std::vector<SplitStanding> Splits;  // best first: by rating, then Nash mass, then split order
    // The payoff of split i against split j, (wins of i - wins of j) / runs,
    // in SweepSplits' order.
    SquareMatrix Payoff;
    double CyclicShare = 0;     // the payoff's share in its cyclic part, 0 ... 1
    double Exploitability = 0;  // of the Nash equilibrium found: 0 up to rounding
    double Alpha = 0;           // alpha-Rank's selection intensity, as chosen
    int Population = 0;         // and its population size
    std::vector<SplitCycle> Cycles;  // strongest first, at most ten
};

// The ratings of a whole tournament: `rows` holds every pair of `plan`'s
// step, in pair order (a merged or unsharded pairs file). Throws ArenaError
// when a pair is missing or out of order.
TournamentStandings RateTournament(const TournamentPlan &plan, std::span<const PairRow> rows);

// The first line of ratings.csv.
inline constexpr std::string_view RatingsCsvHeader = "toxic,speed,vitality,rating,rating_low,rating_high,nash,alpharank";
// ratings.csv: the header, then one line per split, best first.
std::string FormatRatingsCsv(const TournamentStandings &standings);
// Beside it (its name with ".json" added): how the ratings were made and
// what they found about the game as a whole.
std::string FormatRatingsSettings(const TournamentStandings &standings, const std::string &pairsSettings);

} // namespace ormic
