#pragma once

#include "arena/error.h"
#include "arena/batchsettings.h"
#include "files/files.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ormic {

// The settings files written beside the arena's outputs: a JSON object that
// opens with its kind's version key (value 1), then every other key of its
// kind in a fixed order, those of the batch among them, and last the hash of
// the file they go with (see StageWithSettings); no key besides.
struct SettingsLayout {
    std::string_view Kind;              // "batch", "sweep": as the refusals name the files
    std::span<const char *const> Keys;  // the version key first, then the rest in the order written
};

// The file's text: the batch's fields from `batch`, the others from `extra`.
std::string FormatSettingsFile(const SettingsLayout &layout, const BatchSettings &batch,
                               const nlohmann::ordered_json &extra);

// The value of the settings' file hash key: a hash of the file (its FNV-1a,
// `fileHash`) and of every other key of `settings`, so that neither can be
// edited by hand, or taken from another batch, unnoticed.
std::string FileHashName(std::uint64_t fileHash, nlohmann::ordered_json settings);

// Stages the file `write` writes for `file` and, beside it, its settings:
// `settings` with the hash of that very file added, so that a file of
// another batch, or one edited by hand, is never taken for theirs.
void StageWithSettings(AtomicFiles &files, const std::filesystem::path &file,
                       const std::function<void(const std::filesystem::path &)> &write, std::string_view settings);
// Throws ArenaError naming both files unless the settings `text` at `path`
// name the hash of `file`.
void CheckFileHash(std::string_view text, const std::filesystem::path &path, const std::filesystem::path &file);

// The settings beside `file`, read by `parse` (as ParseSettings), once they
// are found to name the hash of that very file. Throws ArenaError naming
// the files, FileError.
template <class Parse>
auto ReadSettingsOf(const std::filesystem::path &file, Parse parse)
{
    const std::filesystem::path path = SettingsPathOf(file);
    const std::string text = ReadWholeFile(path);
    auto settings = parse(text, path.string());
    CheckFileHash(text, path, file);
    return settings;
}

// A settings file checked for its version and keys, then read a field at a
// time, each checked; every refusal an ArenaError naming the file.
class SettingsFile {
public:
    SettingsFile(const SettingsLayout &layout, std::string_view text, std::string file);

    // The batch's fields: its scenario, strains, runs, turns, seed and shard.
    BatchSettings Batch() const;
    std::int64_t Whole(const char *key, std::int64_t low, std::int64_t high) const;
    std::string String(const char *key) const;
    bool Boolean(const char *key) const;
    ArenaError Fail(const std::string &what) const;

private:
    nlohmann::json json_;
    std::string file_;
};

// The settings file of a batch of runs.
std::string FormatSettings(const BatchSettings &settings);
// Throws ArenaError naming `file`.
BatchSettings ParseSettings(std::string_view text, const std::string &file);


} // namespace ormic
