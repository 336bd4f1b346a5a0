#pragma once

#include "arena/runner.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// runs.csv: the header `run,seed,outcome,winner,turn,count_1,...,count_k`,
// then one line per run, in the order given. Outcomes are written
// `victory`, `extinct`, `limit`; the winner 1-based or empty.
std::string RunsHeader(int strains);
// One run's line, without its line break.
std::string FormatRunLine(const RunResult &run);
std::string FormatRunsCsv(std::span<const RunResult> runs, int strains);

// What is wrong with one line of a runs file, without the file and line.
class RunLineError : public std::runtime_error {
public:
    explicit RunLineError(const std::string &what) : std::runtime_error(what) {}
};

// Reads one line as FormatRunLine writes it for `strains` strains, checking
// every field and that the outcome agrees with the counts. Throws RunLineError.
RunResult ParseRunLine(std::string_view line, int strains);
// Refuses (RunLineError) a run that the batch with this seed and turn limit
// cannot have played: another seed, a turn at or past the limit, the limit
// reached before the last turn.
void CheckRunAgainst(const RunResult &run, std::uint64_t batchSeed, std::int32_t turnLimit);

struct RunsTable {
    int Strains = 0;
    std::vector<RunResult> Runs;
};

// Reads what FormatRunsCsv writes, checking every line with ParseRunLine;
// throws ArenaError naming `file` and the line.
RunsTable ParseRunsCsv(std::string_view text, const std::string &file);

} // namespace ormic
