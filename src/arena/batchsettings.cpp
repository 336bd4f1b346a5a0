/*
 * Turns a batch's plan and shard into the plain values and names that its files carry. SettingsOf
 * fills the settings, taking the scenario's fingerprint from ScenarioHash, and SharedSettings lays
 * them out as text to be compared by name. ParseShard and ShardName are inverses for valid shards.
 */
#include "arena/batchsettings.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "files/fnv1a.h"
#include "scenario/scenario.h"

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
    // Without a slash the whole text was read as the index, and the missing count refuses it.
    // "3/4" passes, while "4/4" fails because the index must stay below the count.
    const auto count = slash == std::string_view::npos ? std::nullopt
                                                       : WholeField<int>(text.substr(slash + 1), 1, INT_MAX);
    if (!index || !count || *index >= *count)
        throw ArenaError("--shard " + std::string(text) + ": expected K/M with 0 <= K < M < 2^31, such as 0/4");
    return {*index, *count};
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
    // Appends rather than replacing the extension: "runs.csv" becomes "runs.csv.json".
    path += ".json";
    return path;
}

std::vector<SharedSetting> SharedSettings(const BatchSettings &s)
{
    // The index is left out because it differs between shards of one batch, while the count must
    // agree.
    return {{"scenario", s.ScenarioHash},        {"strains", std::to_string(s.Strains)},
            {"runs", std::to_string(s.Runs)},    {"turn limit", std::to_string(s.Turns)},
            {"seed", std::to_string(s.Seed)},    {"engine", std::to_string(int(s.Rules))},
            {"shard count", std::to_string(s.Part.Count)}};
}

} // namespace ormic
