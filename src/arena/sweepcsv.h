#pragma once

#include "arena/runscsv.h"
#include "arena/shards.h"
#include "arena/sweep.h"

#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// The first line of sweep.csv.
inline constexpr std::string_view SweepCsvHeader = "toxic,speed,vitality,runs,wins,win_rate,ci_low,ci_high,median_turn";

// sweep.csv: the header, then one line per row in the order given. The win
// rate and its 95 % Wilson interval with six decimals; the median turn of
// the victories with one, empty when the strain never won.
std::string FormatSweepCsv(std::span<const SweepRow> rows);
// One row's line, without its line break.
std::string FormatSweepLine(const SweepRow &row);
// Reads one line as FormatSweepLine writes it, checking every field, the
// split's sum and that the rate and interval are those of the counts.
// Throws RunLineError.
SweepRow ParseSweepLine(std::string_view line);

// Refuses (RunLineError) a row that a sweep with this turn limit cannot
// have played: a median victory turn past the last turn, T - 1. What a
// line alone cannot tell, as CheckRunAgainst for a run.
void CheckSweepRowAgainst(const SweepRow &row, std::int32_t turnLimit);

// Reads what FormatSweepCsv writes, checking every field, the split's sum
// and that the rate and interval are those of the counts; throws ArenaError
// naming `file` and the line.
std::vector<SweepRow> ParseSweepCsv(std::string_view text, const std::string &file);

// The working file of a race: the header, then one line per step as it is
// recorded. The victories are "turn:times" pairs by rising turn, separated
// by spaces, so a step's line stays short however many runs it had.
inline constexpr std::string_view RaceCsvHeader = "round,toxic,speed,vitality,runs,victories";
std::string FormatRaceStep(const RaceStep &step);
// Reads one line as FormatRaceStep writes it, checking every field; whether
// the step is the one due is the race's to say. Throws RunLineError.
RaceStep ParseRaceStep(std::string_view line);

// The settings of a sweep, written beside each sweep file (its name with
// ".json" added) so that merge can tell which files belong together and draw
// the picture without the scenario: those of the batch each split plays
// (Runs per split; its shard one of the splits), and what is swept how.
struct SweepSettings : BatchSettings {
    std::string Scenario;  // the scenario's file name, for the picture's title
    int Strain = 0;        // the swept strain, numbered from 1
    TColor Color = 0;      // its colour
    int Step = 5;
    bool Race = false;

    bool operator==(const SweepSettings &) const = default;
};

SweepSettings SweepSettingsOf(const SweepPlan &plan);
std::string FormatSweepSettings(const SweepSettings &settings);
// Throws ArenaError naming `file`.
SweepSettings ParseSweepSettings(std::string_view text, const std::string &file);
// Those of the batch, then the scenario's name, the swept strain and its
// colour, the step and the racing.
std::vector<SharedSetting> SharedSettings(const SweepSettings &settings);

// One sweep file of a shard with the settings beside it.
struct SweepShardFile {
    std::string Name;
    SweepSettings Settings;
    std::vector<SweepRow> Rows;  // as ParseSweepCsv reads them: row k from line k + 2
};

// Joins the shards of one sweep into all its rows in split order, as one
// process would have written them. Refuses, naming the files and splits,
// files of different sweeps, splits that do not belong to their file's
// shard, duplicates and missing splits; naming the file and line, a row
// that CheckSweepRowAgainst refuses. Throws ArenaError.
std::vector<SweepRow> MergeSweepShards(const std::vector<SweepShardFile> &files);

} // namespace ormic
