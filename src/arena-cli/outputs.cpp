/*
 * Checks, lists and writes the output files of the arena's commands. Paths are gathered first and
 * passed to CheckOutputs before any work; a merged sweep or tournament is later written by
 * WriteMergedSet through a write-only job.
 */
#include "arena-cli/outputs.h"

#include "arena/batchjob.h"
#include "arena/error.h"
#include "arena/settingsfile.h"
#include "arena/shards.h"
#include "files/files.h"

#include <fstream>

namespace ormic {

void CheckOutputs(const std::vector<std::filesystem::path> &outputs, const std::vector<std::filesystem::path> &inputs)
{
    // ArenaMain ends an ArenaError with status 2, a refusal, while a FileError about writing would
    // end with 1 as a failure of the disk.
    try {
        CheckOutputPaths(outputs, inputs);
    } catch (const FileError &e) {
        throw ArenaError(e.what());
    }
}

std::vector<std::filesystem::path> CompanionsOf(const std::filesystem::path &out)
{
    return {out, SettingsPathOf(out), BatchJob::PartOf(out)};
}

std::vector<std::filesystem::path> ShardInputs(const std::vector<std::string> &files)
{
    std::vector<std::filesystem::path> inputs;
    for (const std::string &file : files) {
        inputs.emplace_back(file);
        inputs.push_back(SettingsPathOf(file));
    }
    return inputs;
}

void WriteMergedSet(const std::vector<std::filesystem::path> &outputs, const std::vector<BatchJob::Output> &set,
                    const std::string &out, std::string_view text, std::string_view settings)
{
    if (outputs.empty())
        return;
    BatchJob job(BatchJob::WriteOnly{}, std::string(settings), out, outputs);
    // An empty `out` passes no text at all, which differs from passing an empty text: that would
    // still ask for a file.
    job.Finish(set, out.empty() ? std::nullopt : std::optional<std::string>(text));
}

std::string FirstLineOf(const std::string &file)
{
    // With an error code given, a path that cannot be examined does not throw. A file that fails
    // to open leaves the line empty too.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return {};
    std::ifstream in(file, std::ios::binary);
    std::string first;
    std::getline(in, first);
    return first;
}

} // namespace ormic
