#pragma once

#include "arena/runner.h"

#include <filesystem>
#include <fstream>
#include <optional>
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
void CheckRunAgainst(const RunResult &run, Engine engine, std::uint64_t batchSeed, std::int32_t turnLimit);

struct RunsTable {
    int Strains = 0;
    std::vector<RunResult> Runs;
};

// Reads what FormatRunsCsv writes, checking every line with ParseRunLine;
// throws ArenaError naming `file` and the line.
RunsTable ParseRunsCsv(std::string_view text, const std::string &file);

// A runs file read one line at a time, so that a file of any size takes no
// more memory than a line.
class RunsReader {
public:
    // Opens the file and reads its header; throws FileError, ArenaError.
    explicit RunsReader(const std::filesystem::path &path);

    int Strains() const { return strains_; }
    // The next run, or nothing at the file's end; throws ArenaError naming
    // the file and the line.
    std::optional<RunResult> Next();

private:
    std::ifstream in_;
    std::string name_;
    int strains_ = 0;
    std::int64_t line_ = 1;
};

} // namespace ormic
