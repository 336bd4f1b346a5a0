#pragma once

#include "arena/runner.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// What a batch is, as its files name it: its shard, its settings, its
// identity, and the paths of the files beside its output. Plain values; the
// settings files' text is settingsfile.h's, the working file workfile.h's.

// Shard K of M plays the runs i with i % M == K: every shard gets an even
// share of the batch, and any run's shard follows from its number alone.
struct Shard {
    int Index = 0;
    int Count = 1;

    bool operator==(const Shard &) const = default;
};

// "K/M" with 0 <= K < M; throws ArenaError.
Shard ParseShard(std::string_view text);
// "K/M", as ParseShard reads it.
std::string ShardName(Shard shard);

// A fingerprint of the scenario's content (FNV-1a over its JSON text), so
// shards of different scenarios cannot be merged.
std::string ScenarioHash(const Scenario &scenario);

// The settings of a batch, written beside each runs file so that merge can
// tell which files belong together.
struct BatchSettings {
    std::string ScenarioHash;
    int Strains = 0;
    std::int64_t Runs = 0;
    std::int32_t Turns = 0;
    std::uint64_t Seed = 0;
    Engine Rules = NewGames;
    Shard Part;

    bool operator==(const BatchSettings &) const = default;
};
// The settings of `runs` runs of every one of `plan`'s (a sweep's split's,
// a tournament's pair's), played in shard `part`.
BatchSettings SettingsOf(const BatchPlan &plan, std::int64_t runs, Shard part = {});

// A setting that files must share to be shards of one batch or sweep, as
// the refusals name it.
struct SharedSetting {
    std::string What;
    std::string Value;
};
// Every setting of the batch but the shard's index.
std::vector<SharedSetting> SharedSettings(const BatchSettings &settings);

// The settings file beside a runs file: its name with ".json" added.
std::filesystem::path SettingsPathOf(const std::filesystem::path &csv);

// What a batch is: every setting that shapes any of its outputs. The first
// line of each file of its work names it by a hash of all of it.
struct BatchIdentity {
    std::string Settings;  // the settings file's text, a JSON object
    std::string Header;    // the first line of its output
    bool Picture = false;  // populations are kept beside the rows, for a picture
};

} // namespace ormic
