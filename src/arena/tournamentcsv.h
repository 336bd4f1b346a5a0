#pragma once

#include "arena/runscsv.h"
#include "arena/shards.h"
#include "arena/tournament.h"

#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// The first line of pairs.csv.
inline constexpr std::string_view PairsCsvHeader =
    "toxic_a,speed_a,vitality_a,toxic_b,speed_b,vitality_b,runs,wins_a,wins_b,draws";

// pairs.csv: the header, then one line per pair in the order given.
std::string FormatPairsCsv(std::span<const PairRow> rows);
// One row's line, without its line break.
std::string FormatPairLine(const PairRow &row);
// Reads one line as FormatPairLine writes it, checking every field, each
// split's sum, that A comes before B in the splits' order, and that the
// outcomes add up to the runs. Throws RunLineError.
PairRow ParsePairLine(std::string_view line);
// Reads what FormatPairsCsv writes; throws ArenaError naming `file` and the line.
std::vector<PairRow> ParsePairsCsv(std::string_view text, const std::string &file);

// The settings of a tournament, written beside each pairs file (its name
// with ".json" added): those of the batch every pair plays (Runs per pair;
// its shard one of the pairs), the scenario's name and how it is played.
struct TournamentSettings : BatchSettings {
    std::string Scenario;
    int Step = 10;
    bool Race = false;

    bool operator==(const TournamentSettings &) const = default;
};

TournamentSettings TournamentSettingsOf(const TournamentPlan &plan);
// The plan the settings describe, on the scenario given (which must match
// their hash; the caller checks).
std::string FormatTournamentSettings(const TournamentSettings &settings);
// Throws ArenaError naming `file`.
TournamentSettings ParseTournamentSettings(std::string_view text, const std::string &file);
std::vector<SharedSetting> SharedSettings(const TournamentSettings &settings);

// Whether the text starts as a pairs file does: merge's way to tell a
// tournament's shards from those of a batch or sweep.
bool IsPairsText(std::string_view firstLine);

// One pairs file of a shard with the settings beside it.
struct PairsShardFile {
    std::string Name;
    TournamentSettings Settings;
    std::vector<PairRow> Rows;  // row k from line k + 2
};

// Joins the shards of one tournament into all its rows in pair order, as
// one process would have written them. Refuses, naming the files and pairs,
// files of different tournaments, pairs that do not belong to their file's
// shard, duplicates, missing pairs and counts the tournament cannot have
// played. Throws ArenaError.
std::vector<PairRow> MergePairsShards(const std::vector<PairsShardFile> &files);

} // namespace ormic
