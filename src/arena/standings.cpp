/*
 * Turns the pair rows of a whole tournament into ratings, and writes these as CSV text and as
 * JSON. RateTournament fills square matrices from the rows, hands them to the rating methods and
 * then sorts the splits best first. Until that sort, matrices and results share one index, the
 * split's position in SweepSplits. Both formatters take the finished standings, and the CSV keeps
 * their order.
 */
#include "arena/standings.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "ratings/alpharank.h"
#include "ratings/bradleyterry.h"
#include "ratings/hodge.h"
#include "ratings/nash.h"
#include "ratings/triads.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace ormic {

namespace {

nlohmann::ordered_json SplitJson(Split s)
{
    return nlohmann::ordered_json::array({s.Toxic, s.Speed, s.Vitality});
}

} // namespace

TournamentStandings RateTournament(const TournamentPlan &plan, std::span<const PairRow> rows)
{
    const std::vector<Split> splits = SweepSplits(plan.Step);
    const std::vector<SplitPair> pairs = TournamentPairs(plan.Step);
    // The loop below reads rows[k] and pairs[k] side by side, so the counts must agree before it
    // starts.
    if (rows.size() != pairs.size())
        throw ArenaError("the ratings need every pair of the tournament: " + std::to_string(rows.size()) + " of "
                         + std::to_string(pairs.size()) + " given");
    const std::size_t n = splits.size();
    SquareMatrix score(n), games(n), margin(n);
    TournamentStandings standings;
    standings.Payoff = SquareMatrix(n);
    std::vector<std::vector<bool>> beats(n, std::vector<bool>(n, false));
    const ConfidenceSequence sequence = PairSequence(plan);
    // Counts along with (a, b): three splits give (0, 1), (0, 2), (1, 2) as k = 0, 1, 2. The loop
    // must go through the pairs in the order of TournamentPairs, since the check compares a row
    // with pairs[k], not with a and b.
    std::size_t k = 0;
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b, ++k) {
            const PairRow &r = rows[k];
            // A row without runs would also make the divisions below divide by zero.
            if (r.Pair != pairs[k] || r.Runs < 1)
                throw ArenaError("the ratings need the pairs in the tournament's order, each with runs");
            const double runs = static_cast<double>(r.Runs);
            // Scores stay in units of runs, while payoff and margin are per run. With 6 wins for
            // a, 2 for b and 2 draws counted as halves, the scores are 7 and 3, the payoff is 0.4
            // and the margin 0.2.
            score(a, b) = r.ScoreA();
            score(b, a) = runs - r.ScoreA();
            games(a, b) = games(b, a) = runs;
            standings.Payoff(a, b) = static_cast<double>(r.WinsA - r.WinsB) / runs;
            // Negated rather than worked out again, so that the two entries cancel exactly.
            standings.Payoff(b, a) = -standings.Payoff(a, b);
            margin(a, b) = r.ScoreA() / runs - 0.5;
            margin(b, a) = -margin(a, b);
            // One interval serves both directions, as b's mean score is one less a's: b beats a
            // when a's whole interval lies below one half. If the interval contains one half,
            // neither beats the other.
            const Interval ci = sequence.At(r.ScoreA(), r.Runs);
            beats[a][b] = ci.Low > 0.5;
            beats[b][a] = ci.High < 0.5;
        }

    const BradleyTerryFit fit = FitBradleyTerry(score, games, static_cast<double>(plan.Runs), RatingPriorElo);
    // The width recorded is the one the fit reports, not the constant passed to it.
    standings.PriorElo = fit.PriorElo;
    const NashEquilibrium nash = MaxEntropyNash(standings.Payoff);
    const AlphaRankResult alpha = AlphaRank(standings.Payoff);
    standings.CyclicShare = SplitLogOdds(score, games).CyclicShare;
    standings.Triads = CountCircularTriads(score, games);
    standings.Exploitability = nash.Exploitability;
    standings.Alpha = alpha.Alpha;
    standings.Population = alpha.Population;
    // Members are positions in `splits`; they become points here because standings.Splits takes
    // another order below.
    for (const Cycle &c : StrongestCycles(margin, beats, 10))
        standings.Cycles.push_back({{splits[c.Members[0]], splits[c.Members[1]], splits[c.Members[2]]}, c.Strength});

    // Sorts positions instead of results, so that the fit, the Nash equilibrium and alpha-Rank can
    // still be read by the same index afterwards.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        // The groups must come before the ratings: a split the games do not identify has only the
        // prior's number, which says nothing of its place against the others.
        if (fit.Ahead[x] != fit.Ahead[y])
            return fit.Ahead[x] < fit.Ahead[y];
        if (fit.Elo[x] != fit.Elo[y])
            return fit.Elo[x] > fit.Elo[y];
        return nash.Mass[x] > nash.Mass[y];
    });
    for (const std::size_t i : order)
        standings.Splits.push_back({splits[i], fit.Elo[i], fit.Low[i], fit.High[i], fit.Status[i], fit.RankBest[i],
                                    fit.RankWorst[i], nash.Mass[i], nash.Rating[i], alpha.Mass[i]});
    return standings;
}

std::string IdentifiedText(Identified status)
{
    // Yes leaves the switch for the final return. With no default, a compiler can warn when a new
    // status is not handled.
    switch (status) {
    case Identified::Above: return "above";
    case Identified::Below: return "below";
    case Identified::Yes: break;
    }
    return "yes";
}

std::string FormatRatingsCsv(const TournamentStandings &standings)
{
    std::string text = std::string(RatingsCsvHeader) + '\n';
    for (const SplitStanding &s : standings.Splits) {
        // A rating the games do not identify is the prior's; it stays out.
        const bool rated = s.Status == Identified::Yes;
        // For an unrated split the two commas, with the one before and the one after, make three
        // empty fields, so the line keeps the header's 12 columns.
        text += std::to_string(s.Point.Toxic) + ',' + std::to_string(s.Point.Speed) + ','
            + std::to_string(s.Point.Vitality) + ',' + std::to_string(s.RankBest) + ',' + std::to_string(s.RankWorst)
            + ',' + (rated ? Decimals(s.Rating, 1) + ',' + Decimals(s.RatingLow, 1) + ',' + Decimals(s.RatingHigh, 1) : ",,")
            + ',' + IdentifiedText(s.Status) + ',' + Decimals(s.Nash, 6) + ',' + Decimals(s.NashRating, 6) + ','
            + Decimals(s.AlphaRank, 6) + '\n';
    }
    return text;
}

std::string FormatRatingsSettings(const TournamentStandings &standings, const std::string &pairsSettings)
{
    // An ordered_json writes its keys in the order they are first assigned, so the order of the
    // statements below is the order in the file.
    nlohmann::ordered_json json;
    json["ormic_ratings"] = 1;
    // Parsed so that the settings nest as JSON instead of as one quoted string. Text that is not
    // JSON throws the library's parse error, not an ArenaError.
    json["pairs"] = nlohmann::ordered_json::parse(pairsSettings);
    json["rating"] = "Bradley-Terry, Elo scale (400 log10 odds), draws as half a win, each pair's win rate weighing as "
                     "the tournament's runs per pair however many it played; the mode of the posterior, measured from "
                     "the mean of the identified splits";
    json["rating_prior"] = "normal, independent for every split, mean 0";
    json["rating_prior_elo"] = standings.PriorElo;
    json["rating_interval"] = "95 % interval of the rating: a normal whose covariance is the sandwich of the "
                              "posterior's curvature around the pairs' rates' own variation over the runs they played";
    json["identified"] = "yes: the games tie the split's strength to the others'; above / below: its group won / lost "
                         "every run against every identified split, so the games bound its strength on one side "
                         "only and the file gives no number";
    json["rank"] = "rank_best ... rank_worst: identified splits whose intervals overlap are not told apart, nor are "
                   "the splits of one group outside them";
    json["nash"] = "maximum-entropy Nash equilibrium of the payoff (wins of a - wins of b) / runs";
    json["nash_rating"] = "Nash-averaged rating (A p)_i: the split's payoff against that equilibrium, 0 at most, "
                          "0 for the splits it plays; a copy of a split added changes no other's";
    json["alpharank_alpha"] = standings.Alpha;
    json["alpharank_population"] = standings.Population;
    json["nash_exploitability"] = standings.Exploitability;
    json["cyclic_share"] = standings.CyclicShare;
    json["cyclic_share_of"] = "the Hodge decomposition of the log-odds of the smoothed win rates (score + 1/2) / "
                              "(runs + 1), a pair won entirely giving a floor: the cyclic part's share, 0 for a "
                              "ranking, 1 for a ring";
    json["circular_triads"] = standings.Triads.Count;
    json["circular_triads_most"] = standings.Triads.Most;
    // Runs opposite to the share: a share of 0.25 gives 0.75.
    json["coefficient_of_consistence"] = 1 - standings.Triads.Share;
    json["circular_triads_chance"] = standings.Triads.Chance;
    json["circular_triads_of"] = "Kendall and Babington Smith: a beats b when it took more than half their runs; "
                                 "the chance is that of as few circular triads were every pair a coin toss";
    // Made an array from the start, so that no cycles are written as [] and not as null.
    nlohmann::ordered_json cycles = nlohmann::ordered_json::array();
    for (const SplitCycle &c : standings.Cycles)
        cycles.push_back({{"splits", {SplitJson(c.Points[0]), SplitJson(c.Points[1]), SplitJson(c.Points[2])}},
                          {"strength", c.Strength}});
    json["cycles"] = cycles;
    json["cycles_of"] = "a beats b beats c beats a, each edge's confidence sequence for the first split's mean score "
                        "(the one racing stops pairs by, 95 % at every look at once) wholly above one half; strength: "
                        "the weakest edge's mean score less one half";
    return json.dump(2) + '\n';
}

} // namespace ormic
