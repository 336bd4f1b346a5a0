/*
 * Converts the arena's results into the plain structs that the plots draw. The three conversions
 * are independent and keep no state between calls. Positions carry the links between parts: a
 * sweep's best split is an index into its rows, while a tournament's payoffs and cycles refer to
 * places in the order of the standings, not in the order SweepSplits gives.
 */
#include "plots/arenapictures.h"

#include "model/colors.h"

#include <algorithm>
#include <filesystem>

namespace ormic {

SweepPicture SweepPictureOf(const SweepSettings &settings, std::span<const SweepRow> rows)
{
    SweepPicture sweep;
    sweep.Scenario = settings.Scenario;
    sweep.Strain = settings.Strain;
    sweep.Color = settings.Color;
    const char *name = VirusColorName(settings.Color);
    sweep.ColorName = name ? name : "";
    sweep.Step = settings.Step;
    for (const SweepRow &r : rows) {
        const Interval ci = r.WinInterval();
        sweep.Splits.push_back({r.Point.Toxic, r.Point.Speed, r.Point.Vitality, static_cast<int>(r.Runs),
                                static_cast<int>(r.Wins), r.WinRate(), ci.Low, ci.High});
    }
    const std::vector<std::size_t> ranks = RankRows(rows);
    // The ranks are indices into rows, and they fit sweep.Splits as well because the loop above
    // adds one split per row in the same order. With no ranks, or a first-ranked row without runs,
    // Best keeps its default.
    if (!ranks.empty() && rows[ranks.front()].Runs > 0)
        sweep.Best = ranks.front();
    return sweep;
}

BatchPicture BatchPictureOf(const std::string &scenario, const Scenario &setup, const BatchTally &tally,
                            const PopulationBands &bands)
{
    BatchPicture batch;
    batch.Scenario = std::filesystem::path(scenario).filename().string();
    batch.Runs = static_cast<int>(tally.Runs());
    batch.Turns.assign(bands.Turns.begin(), bands.Turns.end());
    for (std::size_t i = 0; i < bands.Strains.size(); ++i) {
        const PopulationBands::Band &band = bands.Strains[i];
        // Strain numbers start at 1 while bands and Viruses are indexed from 0; setup needs at
        // least as many viruses as bands has strains.
        batch.Strains.push_back({static_cast<int>(i) + 1, setup.Viruses[i].Color, band.Mean, band.P10, band.P90});
    }
    for (std::size_t i = 0; i < setup.Viruses.size(); ++i)
        for (const auto &[turn, count] : tally.Victories(static_cast<int>(i)).Counts())
            batch.Victories.push_back({turn, static_cast<int>(i) + 1, count});
    return batch;
}

TournamentPicture TournamentPictureOf(const TournamentSettings &settings, const TournamentStandings &standings)
{
    TournamentPicture picture;
    picture.Scenario = settings.Scenario;
    picture.Step = settings.Step;
    picture.CyclicShare = standings.CyclicShare;
    picture.PriorElo = standings.PriorElo;
    picture.Triads = standings.Triads.Count;
    picture.MostTriads = standings.Triads.Most;
    // The payoff matrix is in the splits' own order; the picture's is the rating's.
    const std::vector<Split> order = SweepSplits(settings.Step);
    std::vector<std::size_t> position;  // of each standing among the splits
    for (const SplitStanding &s : standings.Splits) {
        const int bound = s.Status == Identified::Above ? 1 : s.Status == Identified::Below ? -1 : 0;
        picture.Splits.push_back({s.Point.Toxic, s.Point.Speed, s.Point.Vitality, s.Nash, s.Rating, s.RatingLow,
                                  s.RatingHigh, bound, s.RankBest, s.RankWorst});
        // A point missing from order gives order.size(), one past the last split, so the standings
        // have to come from the same Step.
        position.push_back(static_cast<std::size_t>(std::find(order.begin(), order.end(), s.Point) - order.begin()));
    }
    const std::size_t n = position.size();
    picture.Payoff.resize(n * n);
    // If the two best splits stand at 7 and 2 in order, Payoff[1], which is row 0 and column 1,
    // comes from standings.Payoff(7, 2).
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c)
            picture.Payoff[r * n + c] = standings.Payoff(position[r], position[c]);
    auto rank = [&](Split point) {
        return static_cast<std::size_t>(std::find_if(standings.Splits.begin(), standings.Splits.end(),
                                                     [&](const SplitStanding &s) { return s.Point == point; })
                                        - standings.Splits.begin());
    };
    for (const SplitCycle &cycle : standings.Cycles)
        picture.Cycles.push_back({rank(cycle.Points[0]), rank(cycle.Points[1]), rank(cycle.Points[2])});
    return picture;
}

} // namespace ormic
