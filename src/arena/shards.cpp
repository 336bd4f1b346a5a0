#include "arena/shards.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "arena/runscsv.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdio>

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
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const unsigned char c : FormatScenario(scenario)) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::filesystem::path SettingsPathOf(const std::filesystem::path &csv)
{
    std::filesystem::path path = csv;
    path += ".json";
    return path;
}

std::string FormatSettings(const BatchSettings &settings)
{
    nlohmann::ordered_json json;
    json["ormic_arena"] = 1;
    json["scenario_hash"] = settings.ScenarioHash;
    json["strains"] = settings.Strains;
    json["runs"] = settings.Runs;
    json["turns"] = settings.Turns;
    json["seed"] = settings.Seed;
    json["shard"] = ShardName(settings.Part);
    return json.dump(2) + '\n';
}

BatchSettings ParseSettings(std::string_view text, const std::string &file)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const std::string &what) { return ArenaError(file + ": " + what); };
    if (json.is_discarded() || !json.is_object())
        throw fail("not a batch settings file (a JSON object)");
    const auto version = json.find("ormic_arena");
    if (version == json.end() || !version->is_number_integer() || *version != 1)
        throw fail("not a batch settings file of this version (\"ormic_arena\": 1)");
    for (const auto &[key, value] : json.items())
        if (key != "ormic_arena" && key != "scenario_hash" && key != "strains" && key != "runs" && key != "turns"
            && key != "seed" && key != "shard")
            throw fail("unknown key \"" + key + "\"");

    auto whole = [&](const char *key, std::int64_t low, std::int64_t high) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer() || it->get<std::int64_t>() < low
            || it->get<std::int64_t>() > high)
            throw fail(std::string("\"") + key + "\" must be a whole number " + std::to_string(low) + " ... "
                       + std::to_string(high));
        return it->get<std::int64_t>();
    };
    BatchSettings settings;
    const auto hash = json.find("scenario_hash");
    const auto seed = json.find("seed");
    const auto shard = json.find("shard");
    if (hash == json.end() || !hash->is_string())
        throw fail("\"scenario_hash\" must be a string");
    if (seed == json.end() || !seed->is_number_unsigned())
        throw fail("\"seed\" must be a whole number 0 ... 2^64 - 1");
    if (shard == json.end() || !shard->is_string())
        throw fail("\"shard\" must be a string K/M");
    settings.ScenarioHash = hash->get<std::string>();
    settings.Strains = static_cast<int>(whole("strains", 1, MaxViruses));
    settings.Runs = whole("runs", 1, MaxRuns);
    settings.Turns = static_cast<std::int32_t>(whole("turns", 1, INT32_MAX));
    settings.Seed = seed->get<std::uint64_t>();
    try {
        settings.Part = ParseShard(shard->get<std::string>());
    } catch (const ArenaError &) {
        throw fail("\"shard\" must be K/M with 0 <= K < M");
    }
    return settings;
}

void MergeShardStreams(std::vector<ShardSource> &sources, const std::function<void(const RunResult &)> &sink)
{
    if (sources.empty())
        throw ArenaError("merge: no runs files given");
    const ShardSource &first = sources.front();
    const BatchSettings &batch = first.Settings;
    for (const ShardSource &f : sources) {
        const BatchSettings &s = f.Settings;
        auto differs = [&](const std::string &what, const std::string &mine, const std::string &theirs) {
            return ArenaError(f.Name + ": " + what + " " + mine + ", but " + theirs + " in " + first.Name
                              + "; not shards of one batch");
        };
        if (s.ScenarioHash != batch.ScenarioHash)
            throw differs("scenario", s.ScenarioHash, batch.ScenarioHash);
        if (s.Strains != batch.Strains)
            throw differs("strains", std::to_string(s.Strains), std::to_string(batch.Strains));
        if (s.Runs != batch.Runs)
            throw differs("runs", std::to_string(s.Runs), std::to_string(batch.Runs));
        if (s.Turns != batch.Turns)
            throw differs("turn limit", std::to_string(s.Turns), std::to_string(batch.Turns));
        if (s.Seed != batch.Seed)
            throw differs("seed", std::to_string(s.Seed), std::to_string(batch.Seed));
        if (s.Part.Count != batch.Part.Count)
            throw differs("shard count", std::to_string(s.Part.Count), std::to_string(batch.Part.Count));
        if (f.Strains != s.Strains)
            throw ArenaError(f.Name + ": " + std::to_string(f.Strains) + " strains in its header, but "
                             + std::to_string(s.Strains) + " in its settings");
    }
    RequireEveryShardOnce(sources);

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
            CheckRunAgainst(r, batch.Seed, batch.Turns);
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
