#pragma once

#include "arena/tournament.h"
#include "ratings/bradleyterry.h"
#include "ratings/squarematrix.h"
#include "ratings/triads.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace ormic {

// What a tournament found about one split.
struct SplitStanding {
    Split Point{0, 0, 0};
    // Bradley–Terry strength, Elo scale, from the mean of the splits the
    // games rate (Identified::Yes), with its 95 % posterior interval; for
    // the others these are the prior's numbers, and no file shows them.
    double Rating = 0;
    double RatingLow = 0;
    double RatingHigh = 0;
    Identified Status = Identified::Yes;
    std::size_t RankBest = 1, RankWorst = 1;  // the places the ratings leave it, from 1
    double Nash = 0;        // mass in the maximum-entropy Nash equilibrium
    double NashRating = 0;  // payoff against that equilibrium: 0 at most, 0 for the splits it plays
    double AlphaRank = 0;   // mass in alpha-Rank's stationary distribution
};

// a beats b beats c beats a, each edge's confidence sequence (the one racing
// stops pairs by, 95 % at every look at once) wholly above one half.
struct SplitCycle {
    std::array<Split, 3> Points{};
    double Strength = 0;  // the smallest margin of A's mean score over one half along the cycle
};

struct TournamentStandings {
    // Best first: by the groups one of which won every run against the other,
    // then by rating, then Nash mass, then split order.
    std::vector<SplitStanding> Splits;
    double PriorElo = 0;  // the width of the ratings' normal prior, Elo points
    // The payoff of split i against split j, (wins of i - wins of j) / runs,
    // in SweepSplits' order.
    SquareMatrix Payoff;
    // The cyclic part's share of the log-odds of the smoothed win rates
    // (pairs won entirely as floors): 0 for a ranking, 1 for a ring.
    double CyclicShare = 0;
    CircularTriads Triads;      // by each pair's majority
    double Exploitability = 0;  // of the Nash equilibrium found: 0 up to rounding
    double Alpha = 0;           // alpha-Rank's selection intensity, as chosen
    int Population = 0;         // and its population size
    std::vector<SplitCycle> Cycles;  // strongest first, at most ten
};

// The width of the ratings' prior: two splits drawn from it differ by about
// 1,400 Elo points, odds of some 3,000 to 1, as the weak and strong splits of
// a duel do; the games, not the prior, set every rating they identify.
inline constexpr double RatingPriorElo = 1000;

// The ratings of a whole tournament: `rows` holds every pair of `plan`'s
// step, in pair order (a merged or unsharded pairs file). Throws ArenaError
// when a pair is missing or out of order.
TournamentStandings RateTournament(const TournamentPlan &plan, std::span<const PairRow> rows);

// The first line of ratings.csv.
inline constexpr std::string_view RatingsCsvHeader =
    "toxic,speed,vitality,rank_best,rank_worst,rating,rating_low,rating_high,identified,nash,nash_rating,alpharank";
// The identified column: "yes", or where the unrated split stands, "above"
// or "below" every rated one.
std::string IdentifiedText(Identified status);
// ratings.csv: the header, then one line per split, best first.
std::string FormatRatingsCsv(const TournamentStandings &standings);
// Beside it (its name with ".json" added): how the ratings were made and
// what they found about the game as a whole.
std::string FormatRatingsSettings(const TournamentStandings &standings, const std::string &pairsSettings);

} // namespace ormic
