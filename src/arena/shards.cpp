#include "arena/shards.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "arena/runscsv.h"
#include "arena/settingsfile.h"
#include "files/fnv1a.h"

#include <climits>

namespace ormic {

std::string ShardName(Shard shard)
{
    return std::to_string(shard.Index) + "/" + std::to_string(shard.Count);
}

Shard ParseShard(std::string_view text)
{
    const std::size_t slash = text.find('/');
    // Each number checked whole and in range: one too large for its type is
    // refused, never read as something else.
    const auto index = WholeField<int>(text.substr(0, slash), 0, INT_MAX);
    const auto count = slash == std::string_view::npos ? std::nullopt
                                                       : WholeField<int>(text.substr(slash + 1), 1, INT_MAX);
    if (!index || !count || *index >= *count)
        throw ArenaError("--shard " + std::string(text) + ": expected K/M with 0 <= K < M < 2^31, such as 0/4");
    return {*index, *count};
}

RunSequence ShardRuns(std::int64_t runs, Shard shard)
{
    const std::int64_t count = runs > shard.Index ? (runs - shard.Index + shard.Count - 1) / shard.Count : 0;
    return {shard.Index, shard.Count, count};
}

std::string ScenarioHash(const Scenario &scenario)
{
    return "fnv1a64:" + Fnv1a::Hex(Fnv1a().Add(FormatScenario(scenario)).Value());
}

BatchSettings SettingsOf(const BatchPlan &plan, std::int64_t runs, Shard part)
{
    BatchSettings s;
    s.ScenarioHash = ScenarioHash(plan.Setup);
    s.Strains = static_cast<int>(plan.Setup.Viruses.size());
    s.Runs = runs;
    s.Turns = plan.TurnLimit;
    s.Seed = plan.Seed;
    s.Rules = plan.Rules;
    s.Part = part;
    return s;
}

std::filesystem::path SettingsPathOf(const std::filesystem::path &csv)
{
    std::filesystem::path path = csv;
    path += ".json";
    return path;
}

namespace {

const char *const BatchKeys[] = {"ormic_arena", "scenario_hash", "strains", "runs", "turns", "seed", "engine", "shard"};
const SettingsLayout BatchLayout{"batch", BatchKeys};

} // namespace

std::string FormatSettings(const BatchSettings &settings)
{
    return FormatSettingsFile(BatchLayout, settings, {});
}

BatchSettings ParseSettings(std::string_view text, const std::string &file)
{
    return SettingsFile(BatchLayout, text, file).Batch();
}

std::vector<SharedSetting> SharedSettings(const BatchSettings &s)
{
    return {{"scenario", s.ScenarioHash},        {"strains", std::to_string(s.Strains)},
            {"runs", std::to_string(s.Runs)},    {"turn limit", std::to_string(s.Turns)},
            {"seed", std::to_string(s.Seed)},    {"engine", std::to_string(int(s.Rules))},
            {"shard count", std::to_string(s.Part.Count)}};
}

void MergeShardStreams(std::vector<ShardSource> &sources, const std::function<void(const RunResult &)> &sink)
{
    if (sources.empty())
        throw ArenaError("merge: no runs files given");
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
