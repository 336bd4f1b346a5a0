/*
 * Writes and reads the JSON settings that go beside an arena file, and ties the two together by a
 * hash. On writing, FormatSettingsFile lays out the keys, and StageWithSettings stages the file
 * first and then the settings with the hash added. On reading, SettingsFile checks the form and
 * the values, but lets the hash key pass unexamined; comparing it with the file is left to
 * CheckFileHash, which the caller has to call separately.
 */
#include "arena/settingsfile.h"

#include "arena/runner.h"
#include "files/fnv1a.h"

#include <algorithm>
#include <climits>

namespace ormic {

// The layout decides which keys are written and in what order, and its first key carries the
// version, so it must not be empty. A common value that the layout does not list is left out.
std::string FormatSettingsFile(const SettingsLayout &layout, const BatchSettings &batch,
                               const nlohmann::ordered_json &extra)
{
    nlohmann::ordered_json common;
    common["scenario_hash"] = batch.ScenarioHash;
    common["strains"] = batch.Strains;
    common["runs"] = batch.Runs;
    common["turns"] = batch.Turns;
    common["seed"] = batch.Seed;
    common["engine"] = static_cast<int>(batch.Rules);
    common["shard"] = ShardName(batch.Part);
    nlohmann::ordered_json json;
    json[layout.Keys.front()] = 1;
    // A common value wins over an extra one of the same name; a key found in neither makes at()
    // throw.
    for (const char *key : layout.Keys.subspan(1))
        json[key] = common.contains(key) ? common[key] : extra.at(key);
    return json.dump(2) + '\n';
}

namespace {

// The key, beside every settings file's own, that names the hash of the file
// the settings go with.
constexpr const char *FileHashKey = "csv_hash";

} // namespace

// The hash covers the settings as well as the file, so a change to either gives another name. The
// hash key is dropped from this copy first, because it is absent when the name is made and present
// when it is checked. Key order counts, but spacing does not, since dump() writes the JSON afresh.
std::string FileHashName(std::uint64_t fileHash, nlohmann::ordered_json settings)
{
    settings.erase(FileHashKey);
    return "fnv1a64:" + Fnv1a::Hex(Fnv1a().Add(Fnv1a::Hex(fileHash)).Add(settings.dump()).Value());
}

void StageWithSettings(AtomicFiles &files, const std::filesystem::path &file,
                       const std::function<void(const std::filesystem::path &)> &write, std::string_view settings)
{
    std::uint64_t hash = 0;
    // The hash is taken from the staged file once it is written, and must be set before the
    // settings below are put together.
    files.Stage(file, [&](const std::filesystem::path &staged) {
        write(staged);
        hash = HashOfFile(staged);
    });
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(settings);
    json[FileHashKey] = FileHashName(hash, json);
    files.Stage(SettingsPathOf(file), json.dump(2) + '\n');
}

void CheckFileHash(std::string_view text, const std::filesystem::path &path, const std::filesystem::path &file)
{
    // Parsing without exceptions turns broken JSON into a value that is no object, so it is
    // reported like a missing key. The ordered type keeps the keys as the file has them, which the
    // hash depends on.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    const auto named = json.is_object() ? json.find(FileHashKey) : json.end();
    if (named == json.end() || !named->is_string())
        throw ArenaError(path.string() + ": names no \"" + FileHashKey + "\" of " + file.string()
                         + " (settings written by an earlier ormic-arena, or edited by hand): play it again");
    if (*named != FileHashName(HashOfFile(file), json))
        throw ArenaError(file.string() + ": not the file its settings " + path.string()
                         + " were written with, or those settings were changed: a file of another batch, or edited "
                           "by hand");
}

SettingsFile::SettingsFile(const SettingsLayout &layout, std::string_view text, std::string file)
    : json_(nlohmann::json::parse(text, nullptr, false)), file_(std::move(file))
{
    const char *versionKey = layout.Keys.front();
    const bool object = !json_.is_discarded() && json_.is_object();
    const auto version = object ? json_.find(versionKey) : json_.end();
    // A version written as 1.0 or "1" is refused, as only an integer passes.
    if (!object || version == json_.end() || !version->is_number_integer() || *version != 1)
        throw Fail("not a " + std::string(layout.Kind) + " settings file of this version (a JSON object with \""
                   + versionKey + "\": 1)");
    // Only surplus keys are caught here; a missing one shows when its value is asked for.
    for (const auto &[key, value] : json_.items())
        if (key != FileHashKey && std::find(layout.Keys.begin(), layout.Keys.end(), key) == layout.Keys.end())
            throw Fail("unknown key \"" + key + "\"");
}

ArenaError SettingsFile::Fail(const std::string &what) const
{
    return ArenaError(file_ + ": " + what);
}

// An integer of 2^63 or more turns negative as a signed one, so it still falls below any low bound
// of 0 or more.
std::int64_t SettingsFile::Whole(const char *key, std::int64_t low, std::int64_t high) const
{
    const auto it = json_.find(key);
    if (it == json_.end() || !it->is_number_integer() || it->get<std::int64_t>() < low
        || it->get<std::int64_t>() > high)
        throw Fail(std::string("\"") + key + "\" must be a whole number " + std::to_string(low) + " ... "
                   + std::to_string(high));
    return it->get<std::int64_t>();
}

std::string SettingsFile::String(const char *key) const
{
    const auto it = json_.find(key);
    if (it == json_.end() || !it->is_string())
        throw Fail(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

bool SettingsFile::Boolean(const char *key) const
{
    const auto it = json_.find(key);
    if (it == json_.end() || !it->is_boolean())
        throw Fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

BatchSettings SettingsFile::Batch() const
{
    BatchSettings s;
    s.ScenarioHash = String("scenario_hash");
    s.Strains = static_cast<int>(Whole("strains", 1, MaxViruses));
    s.Runs = Whole("runs", 1, MaxRuns);
    s.Turns = static_cast<std::int32_t>(Whole("turns", 1, INT32_MAX));
    // Read apart from Whole, whose signed range ends at 2^63 - 1, while a seed may use all 64
    // bits. The unsigned test turns away -1 and 1.5.
    const auto seed = json_.find("seed");
    if (seed == json_.end() || !seed->is_number_unsigned())
        throw Fail("\"seed\" must be a whole number 0 ... 2^64 - 1");
    s.Seed = seed->get<std::uint64_t>();
    // Files from before engine 2 name no engine: theirs was engine 1.
    s.Rules = json_.contains("engine") ? static_cast<Engine>(Whole("engine", 1, 2)) : Engine::One;
    // A shard that is missing or not a string ends in this same message, since String throws the
    // type caught here.
    try {
        s.Part = ParseShard(String("shard"));
    } catch (const ArenaError &) {
        throw Fail("\"shard\" must be K/M with 0 <= K < M");
    }
    return s;
}

namespace {

// The version key has to stay first. Any key added here also needs a value in FormatSettingsFile,
// because FormatSettings passes no extra ones.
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

} // namespace ormic
