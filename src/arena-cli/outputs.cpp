#include "arena-cli/outputs.h"

#include "arena/error.h"
#include "arena/shards.h"
#include "arena/workfile.h"
#include "files/files.h"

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
    return {out, SettingsPathOf(out), WorkFile::PartOf(out), WorkFile::PartSettingsOf(out)};
}

} // namespace ormic
