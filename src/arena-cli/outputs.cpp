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

void WriteOutputSet(const std::vector<std::filesystem::path> &outputs, const std::function<void(AtomicFiles &)> &stage)
{
    if (outputs.empty())
        return;
    AtomicFiles::Recover(outputs.front());
    for (const std::filesystem::path &output : outputs)
        AtomicFiles::RemoveLeftovers(output);
    AtomicFiles files;
    stage(files);
    files.CommitSet(outputs.front());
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
    WriteOutputSet(outputs, [&](AtomicFiles &staged) {
        for (const BatchJob::Output &output : set)
            staged.Stage(output.Target, output.Write);
        if (!out.empty())
            StageWithSettings(
                staged, out, [&](const std::filesystem::path &file) { WriteFile(file, text, out); }, settings);
    });
}

std::string FirstLineOf(const std::string &file)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return {};
    std::ifstream in(file, std::ios::binary);
    std::string first;
    std::getline(in, first);
    return first;
}

} // namespace ormic
