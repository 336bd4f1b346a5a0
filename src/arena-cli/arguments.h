#pragma once

#include <CLI/CLI.hpp>

#include "model/engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ormic {

// What the commands share in reading their arguments.

inline constexpr int MaxThreads = 1024;

// Whole numbers within a range, with a message that says so for anything else.
CLI::Validator WholeNumber(std::int64_t low, std::int64_t high);
// A batch seed: a whole number 0 ... 2^64 - 1, never empty.
CLI::Validator SeedNumber();
// The value of `option`, never empty: a script's unset variable gives an
// empty word, which taken for the option left out would lose the file or
// play the whole batch. FileName for a file to write, ShardText for K/M.
CLI::Validator FileName(const std::string &option);
CLI::Validator ShardText(const std::string &option);

// The seed as given; without one a seed from the clock, as good as any,
// which the summary prints so the batch can be repeated.
std::uint64_t BatchSeed(const std::string &text);

// What every command that plays runs reads the same way.
struct PlayOptions {
    std::string Scenario;
    std::int32_t Turns = 10000;
    std::string Seed;      // empty: from the clock
    int EngineNumber = 0;  // 1 or 2; 0: not given
    int Threads = 1;       // every core unless given
    std::string Shard;     // empty: the whole batch
    std::string Out;       // the rows' file; empty: nothing kept
    std::string Plot;
    bool Resume = false;
    std::vector<std::string> Words;  // the command line as given, for the line that resumes it
};
// --turns T, --seed S, --engine N (1 or 2) and --threads J, in that order.
void AddPlayOptions(CLI::App &command, PlayOptions &options);
// The engine a batch plays: the one given; else, when it resumes, the one
// its stopped part played; else engine 2.
Engine BatchEngine(int given, std::optional<Engine> stopped);

// The parser's refusal in the program's own words: which argument, and what
// is wrong with it. `words` are the command line's words after the program.
// Left-over words (CLI::ExtrasError) are ExtrasText's.
std::string ParseErrorText(const CLI::ParseError &error, const std::vector<std::string> &words);

// The arguments the parser left over, which no command takes, in the order
// given; refused in one line ("unexpected argument: 3").
std::string ExtrasText(const std::vector<std::string> &extras);

} // namespace ormic
