#pragma once

#include "arena-cli/arguments.h"

#include "arena-cli/signals.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ormic {

struct SweepOptions : PlayOptions {
    std::string Scenario;
    int Strain = 1;
    int Step = 5;
    std::int64_t Runs = 200;
    std::string Shard;
    std::string Out;
    std::string Plot;
    bool Race = false;
    bool Resume = false;
    std::vector<std::string> Words;  // the command line as given, for the line that resumes it
};

// The `sweep` subcommand: its arguments land in `options`.
CLI::App *AddSweepCommand(CLI::App &app, SweepOptions &options);

// Plays the sweep, its finished splits' rows going to the working file
// beside --out as they come, writes its files all or nothing and prints its
// ten best splits. Stopped by a signal of `watch`, it keeps the splits done
// and says how to resume. Returns the exit status; throws ArenaError or
// ScenarioError.
int Sweep(const SweepOptions &options, SignalWatch &watch);

// Whether the file starts as a sweep file does: merge's way to tell the
// shards of a sweep from those of a batch.
bool IsSweepFile(const std::string &file);

// Joins the shard files of a sweep into the sweep file and the picture one
// process would have made. Returns the exit status; throws ArenaError.
int MergeSweep(const std::vector<std::string> &files, const std::string &out, const std::string &plot);

} // namespace ormic
