#pragma once

#include "arena-cli/arguments.h"

#include "arena-cli/signals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ormic {

struct RunOptions : PlayOptions {
    std::int64_t Runs = 1000;
    std::string Json;
};

// The `run` command: plays the batch as a stream into the working file
// beside --out, then writes every output all or nothing and prints the
// summary. Stopped by a signal of `watch`, it keeps what is done and says
// how to resume. Returns the exit status; throws ArenaError, ScenarioError.
int Run(const RunOptions &options, SignalWatch &watch);

} // namespace ormic
