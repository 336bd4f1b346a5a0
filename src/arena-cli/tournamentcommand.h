#pragma once

#include "arena-cli/arguments.h"

#include "arena-cli/signals.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ormic {

struct TournamentOptions : PlayOptions {
    int Step = 10;
    std::int64_t Runs = 100;
    std::string Ratings;
    bool Race = false;
};

// The `tournament` subcommand: its arguments land in `options`.
CLI::App *AddTournamentCommand(CLI::App &app, TournamentOptions &options);

// Plays every pair of splits against each other, each finished pair's row
// going to the working file beside --out as it comes, writes the pairs, the
// ratings and the picture as one set and prints the best splits and how
// cyclic the game is. Stopped by a signal of `watch`, it keeps the pairs
// done and says how to resume. Returns the exit status; throws ArenaError
// or ScenarioError.
int PlayTournamentCommand(const TournamentOptions &options, SignalWatch &watch);

// Joins the pairs files of a tournament's shards into the pairs file, the
// ratings and the picture one process would have made. Returns the exit
// status; throws ArenaError.
int MergeTournament(const std::vector<std::string> &files, const std::string &out, const std::string &ratings,
                    const std::string &plot);

} // namespace ormic
