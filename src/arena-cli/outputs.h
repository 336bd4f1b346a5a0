#pragma once

#include "arena/batchjob.h"
#include "files/files.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// Refuses (ArenaError, naming the path and the reason) outputs that could
// not be written at the end of a long batch, before any work starts; see
// CheckOutputPaths. Nothing is left behind.
void CheckOutputs(const std::vector<std::filesystem::path> &outputs, const std::vector<std::filesystem::path> &inputs);

// What merge reads of its shard files: each file, and the settings beside it.
std::vector<std::filesystem::path> ShardInputs(const std::vector<std::string> &files);
// The files a runs or sweep file OUT brings along: its settings (OUT.json),
// and while the work is under way its working file.
std::vector<std::filesystem::path> CompanionsOf(const std::filesystem::path &out);

// The set of a merged sweep or tournament, written by a job of its own
// (locks, recovery): the files of `set`, and `out` (unless empty) of `text`,
// with `settings` beside it.
void WriteMergedSet(const std::vector<std::filesystem::path> &outputs, const std::vector<BatchJob::Output> &set,
                    const std::string &out, std::string_view text, std::string_view settings);

// The first line of `file`: what tells merge which kind of shards it joins.
// Empty for a folder or a file that cannot be read, which merge then
// refuses as a runs file.
std::string FirstLineOf(const std::string &file);

} // namespace ormic
