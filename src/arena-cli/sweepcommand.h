#pragma once

#include "arena-cli/arguments.h"

#include "arena-cli/signals.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ormic {

struct SweepOptions : PlayOptions {
    int Strain = 1;
    int Step = 5;
    std::int64_t Runs = 200;
    bool Race = false;
};

// The `sweep` subcommand: its arguments land in `options`.
CLI::App *AddSweepCommand(CLI::App &app, SweepOptions &options);

// Plays the sweep, its finished splits' rows going to the working file
// beside --out as they come, writes its files all or nothing and prints its
// ten best splits. Stopped by a signal of `watch`, it keeps the splits done
// and says how to resume. Returns the exit status; throws ArenaError or
// ScenarioError.
int Sweep(const SweepOptions &options, SignalWatch &watch);

// Joins the shard files of a sweep into the sweep file and the picture one
// process would have made. Returns the exit status; throws ArenaError.
int MergeSweep(const std::vector<std::string> &files, const std::string &out, const std::string &plot);

} // namespace ormic
