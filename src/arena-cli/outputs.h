#pragma once

#include <filesystem>
#include <vector>

namespace ormic {

// Refuses (ArenaError, naming the path and the reason) outputs that could
// not be written at the end of a long batch, before any work starts; see
// CheckOutputPaths. Nothing is left behind.
void CheckOutputs(const std::vector<std::filesystem::path> &outputs, const std::vector<std::filesystem::path> &inputs);

// The files a runs or sweep file OUT brings along: its settings (OUT.json),
// and while the work is under way its working file and the working file's
// settings.
std::vector<std::filesystem::path> CompanionsOf(const std::filesystem::path &out);

} // namespace ormic
