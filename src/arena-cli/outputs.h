#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ormic {

struct OutputFile {
    std::filesystem::path Path;
    std::string Text;
};

// Refuses (ArenaError) an output path that could not be written at the end
// of a long batch: a folder that does not exist, a path that is a folder,
// or two outputs on one path. Checked before any work starts.
void CheckOutputs(const std::vector<std::filesystem::path> &paths);

// Writes every file to a temporary name beside it, then renames them all
// into place: no reader ever sees a half-written file, and when writing
// fails none of the files appears. Throws ArenaError.
void WriteOutputs(const std::vector<OutputFile> &files);

} // namespace ormic
