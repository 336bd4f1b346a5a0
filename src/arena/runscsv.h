#pragma once

#include "arena/runner.h"

#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// runs.csv: the header `run,seed,outcome,winner,turn,count_1,...,count_k`,
// then one line per run, in the order given. Outcomes are written
// `victory`, `extinct`, `limit`; the winner 1-based or empty.
std::string FormatRunsCsv(std::span<const RunResult> runs, int strains);

struct RunsTable {
    int Strains = 0;
    std::vector<RunResult> Runs;
};

// Reads what FormatRunsCsv writes, checking every field; throws ArenaError
// naming `file` and the line.
RunsTable ParseRunsCsv(std::string_view text, const std::string &file);

} // namespace ormic
