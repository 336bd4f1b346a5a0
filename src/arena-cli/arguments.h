#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace ormic {

// What the commands share in reading their arguments and input files.

inline constexpr std::int64_t MaxRuns = 100'000'000;
inline constexpr int MaxThreads = 1024;

// Whole numbers within a range, with a message that says so for anything else.
CLI::Validator WholeNumber(std::int64_t low, std::int64_t high);

// The seed as given, whole and unsigned; without one a seed from the clock,
// as good as any, which the summary prints so the batch can be repeated.
// Throws ArenaError.
std::uint64_t BatchSeed(const std::string &text);

// The whole file; throws ArenaError naming it.
std::string ReadText(const std::filesystem::path &path);

} // namespace ormic
