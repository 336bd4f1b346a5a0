#pragma once

#include "arena/shards.h"
#include "arena/standings.h"
#include "arena/sweepcsv.h"
#include "arena/tally.h"
#include "arena/tournamentcsv.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ormic {

// The summary table printed on stdout: per strain its wins, win rate with
// its 95 % interval and the median and mean turn of its victories; the runs
// with every strain extinct and those stopped by the limit; the batch seed
// and the turns simulated, with their pace when the batch was timed here.
std::string FormatSummaryTable(const BatchSummary &summary, const BatchSettings &settings,
                               std::optional<double> seconds);

// The sweep's table on stdout: the ten best splits with their intervals,
// whether the best is clearly ahead, the runs played against a full
// sweep's, and the turns with their pace when `seconds` timed them here.
std::string FormatSweepReport(std::span<const SweepRow> rows, const SweepSettings &settings,
                              std::optional<double> seconds, std::int64_t turns);

// The tournament's report on stdout: the ten best splits by rating with
// their intervals, Nash mass and alpha-Rank mass; how cyclic the game is
// and its strongest cycles; the runs played against a full tournament's.
std::string FormatTournamentReport(const TournamentSettings &settings, const TournamentStandings &standings,
                                   std::int64_t runs, std::int64_t turns);

} // namespace ormic
