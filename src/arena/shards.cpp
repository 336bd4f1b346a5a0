/*
 * Works out which runs of a batch a shard plays, and joins the shards' runs back into run order.
 * Run i belongs to shard i % Count, so the merge asks that shard's source for its next run, for
 * each i in turn, and needs no sorting. The set of sources is checked before any run is read,
 * because the lookup by shard index rests on it. MergeShards drives the same merge from runs held
 * in memory.
 */
#include "arena/shards.h"

#include "arena/error.h"
#include "arena/runscsv.h"

namespace ormic {

RunSequence ShardRuns(std::int64_t runs, Shard shard)
{
    // The quotient rounded up: 10 runs over 3 shards give shard 0 (10 - 0 + 2) / 3 = 4 runs, and
    // shards 1 and 2 three each.
    const std::int64_t count = runs > shard.Index ? (runs - shard.Index + shard.Count - 1) / shard.Count : 0;
    return {shard.Index, shard.Count, count};
}

void MergeShardStreams(std::vector<ShardSource> &sources, const std::function<void(const RunResult &)> &sink)
{
    // Both RequireOneShardSet and the code below call front(), which needs at least one source.
    if (sources.empty())
        throw ArenaError("merge: no runs files given");
    // Once this passes, each index from 0 to Count - 1 has its source, so no pointer in byShard
    // stays null.
    RequireOneShardSet(sources, "batch");
    const BatchSettings &batch = sources.front().Settings;
    for (const ShardSource &f : sources)
        if (f.Strains != f.Settings.Strains)
            throw ArenaError(f.Name + ": " + std::to_string(f.Strains) + " strains in its header, but "
                             + std::to_string(f.Settings.Strains) + " in its settings");

    const int count = batch.Part.Count;
    std::vector<ShardSource *> byShard(static_cast<std::size_t>(count));
    for (ShardSource &f : sources)
        byShard[static_cast<std::size_t>(f.Settings.Part.Index)] = &f;
    // A run that this shard of this batch can have played, wherever it stands.
    auto check = [&](const ShardSource &f, const RunResult &r) {
        const std::string run = f.Name + ": run " + std::to_string(r.Run);
        if (r.Run >= batch.Runs)
            throw ArenaError(run + " lies beyond the batch's " + std::to_string(batch.Runs) + " runs");
        if (r.Run % count != f.Settings.Part.Index)
            throw ArenaError(run + " does not belong to shard " + ShardName(f.Settings.Part));
        try {
            CheckRunAgainst(r, batch.Rules, batch.Seed, batch.Turns);
        } catch (const RunLineError &e) {
            throw ArenaError(f.Name + ": " + e.what());
        }
    };
    // The shards' files hold their runs in run order, so run i is the next
    // one of shard i % M: one line of each file at a time, whatever the runs.
    std::vector<std::int64_t> taken(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < batch.Runs; ++i) {
        ShardSource &f = *byShard[static_cast<std::size_t>(i % count)];
        std::optional<RunResult> r = f.Next();
        if (r)
            check(f, *r);
        if (!r || r->Run > i) {
            // Counts what the file does hold by draining it. If shard 0 of 2 in a batch of 10 has
            // runs 0, 2, 6 and 8, the gap shows at i = 4: two taken, run 6 in hand and one left
            // make 4 of 5, so 1 is missing.
            std::int64_t held = taken[static_cast<std::size_t>(i % count)] + (r ? 1 : 0);
            while (f.Next())
                ++held;
            const std::int64_t expected = ShardRuns(batch.Runs, f.Settings.Part).Count;
            throw ArenaError(f.Name + ": run " + std::to_string(i) + " is missing (" + std::to_string(expected - held)
                             + " of shard " + ShardName(f.Settings.Part) + "'s " + std::to_string(expected)
                             + " runs missing)");
        }
        if (r->Run < i)
            throw ArenaError(f.Name + ": run " + std::to_string(r->Run) + " appears twice, or out of run order");
        ++taken[static_cast<std::size_t>(i % count)];
        sink(*r);
    }
    // Every run of the batch has been passed on by now, so a further one that passes the check
    // must be a repeat.
    for (ShardSource &f : sources)
        if (const std::optional<RunResult> r = f.Next()) {
            check(f, *r);
            throw ArenaError(f.Name + ": run " + std::to_string(r->Run) + " appears twice");
        }
}

std::vector<RunResult> MergeShards(const std::vector<ShardFile> &files)
{
    std::vector<ShardSource> sources;
    for (const ShardFile &f : files)
        sources.push_back({f.Name, f.Settings, f.Strains, [&f, k = std::size_t{0}]() mutable {
                               return k < f.Runs.size() ? std::optional<RunResult>(f.Runs[k++]) : std::nullopt;
                           }});
    std::vector<RunResult> runs;
    MergeShardStreams(sources, [&](const RunResult &r) { runs.push_back(r); });
    return runs;
}

} // namespace ormic
