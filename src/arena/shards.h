#pragma once

#include "arena/batchsettings.h"
#include "arena/error.h"
#include "arena/runner.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// The items k of `all` with k % Count == Index: the shard's splits of a
// sweep, or its pairs of a tournament, in their order.
template <typename T>
std::vector<T> ShardItems(const std::vector<T> &all, Shard shard)
{
    std::vector<T> items;
    for (std::size_t k = static_cast<std::size_t>(shard.Index); k < all.size(); k += static_cast<std::size_t>(shard.Count))
        items.push_back(all[k]);
    return items;
}

// The runs of a batch of `runs` that the shard plays.
RunSequence ShardRuns(std::int64_t runs, Shard shard);

// Refuses, naming the files, files (each with a Name and Settings) that are
// not the shards of one `kind` ("batch", "sweep"): one whose SharedSettings
// differ from the first file's, a shard given twice or one missing.
template <typename File>
void RequireOneShardSet(const std::vector<File> &files, const std::string &kind)
{
    const File &first = files.front();
    const std::vector<SharedSetting> shared = SharedSettings(first.Settings);
    for (const File &f : files) {
        const std::vector<SharedSetting> mine = SharedSettings(f.Settings);
        for (std::size_t k = 0; k < shared.size(); ++k)
            if (mine[k].Value != shared[k].Value)
                throw ArenaError(f.Name + ": " + mine[k].What + " " + mine[k].Value + ", but " + shared[k].Value
                                 + " in " + first.Name + "; not shards of one " + kind);
    }
    std::map<int, const File *> shards;
    for (const File &f : files) {
        const auto [other, fresh] = shards.emplace(f.Settings.Part.Index, &f);
        if (!fresh)
            throw ArenaError(other->second->Name + " and " + f.Name + " are both shard " + ShardName(f.Settings.Part));
    }
    const int count = first.Settings.Part.Count;
    for (int k = 0; k < count; ++k)
        if (!shards.contains(k))
            throw ArenaError("merge: shard " + ShardName({k, count}) + " is missing");
}

// One runs file of a batch with the settings beside it, its runs read one
// at a time in the file's order: Next gives nothing at the file's end, and
// throws ArenaError for a line that is not a run.
struct ShardSource {
    std::string Name;
    BatchSettings Settings;
    int Strains = 0;  // as its header has them
    std::function<std::optional<RunResult>()> Next;
};

// Joins the shards of one batch, giving `sink` all its runs in run order
// while reading one line of a file at a time, so memory does not grow with
// the runs. Refuses, naming the files and runs, files of different
// batches, runs that do not belong to their file's shard, that the batch
// cannot have played (another seed, a turn past the limit) or that stand
// out of run order, duplicates and missing runs. Throws ArenaError.
void MergeShardStreams(std::vector<ShardSource> &sources, const std::function<void(const RunResult &)> &sink);

// One runs file of a batch with the settings beside it, held whole.
struct ShardFile {
    std::string Name;
    BatchSettings Settings;
    int Strains = 0;  // as its header has them
    std::vector<RunResult> Runs;
};

// MergeShardStreams over files held whole: all the batch's runs in run order.
std::vector<RunResult> MergeShards(const std::vector<ShardFile> &files);

} // namespace ormic
