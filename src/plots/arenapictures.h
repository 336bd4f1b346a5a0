#pragma once

#include "arena/bands.h"
#include "arena/standings.h"
#include "arena/sweepcsv.h"
#include "arena/tally.h"
#include "arena/tournamentcsv.h"
#include "plots/batchplot.h"
#include "plots/sweepplot.h"
#include "plots/tournamentplot.h"

#include <span>
#include <string>

// The arena's results as the pictures' plain data, so the arena's program
// and the window draw the same pictures from the same counts.
namespace ormic {

// A sweep's rows for the ternary map, titled after the settings; the star
// goes to the split the report's table ranks first.
SweepPicture SweepPictureOf(const SweepSettings &settings, std::span<const SweepRow> rows);

// A batch's population bands over the histogram of its victory turns;
// `scenario` names it in the title.
BatchPicture BatchPictureOf(const std::string &scenario, const Scenario &setup, const BatchTally &tally,
                            const PopulationBands &bands);

// A tournament's standings for its picture: the splits best first, the
// payoffs in that order, the cycles as positions among them.
TournamentPicture TournamentPictureOf(const TournamentSettings &settings, const TournamentStandings &standings);

} // namespace ormic
