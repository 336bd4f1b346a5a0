#pragma once

#include "files/files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ormic {

// The working file of a long piece of work whose output is a file of lines:
// the lines as they come, beside the output as OUT.part, with the work's
// settings beside that as OUT.part.json. Lines are written to the file at
// least every tenth of a second and synced to the disk every two seconds,
// so a killed process loses at most a tenth of a second's lines and a power
// cut two seconds'; a later run with the same settings continues from the lines that
// are whole, and a torn or damaged tail is cut off, never trusted. The file
// is locked while open, so two processes never work on one output.
class WorkFile {
public:
    // Decides, for each kept line in order, whether it is sound: false cuts
    // the file before it.
    using LineCheck = std::function<bool(std::string_view line)>;

    // The working file of `out` for work with `settings` (a JSON object's
    // text) whose output starts with `header`. With `resume`, a working file
    // of the same settings is continued (its sound lines kept), one of other
    // settings refused (ArenaError naming what differs), and without one the
    // work starts from nothing. Without `resume`, an existing working file
    // is refused, so no work is lost by mistake. Throws FileError, ArenaError.
    WorkFile(const std::filesystem::path &out, std::string settings, std::string header, bool resume,
             const LineCheck &check);
    ~WorkFile();
    WorkFile(const WorkFile &) = delete;
    WorkFile &operator=(const WorkFile &) = delete;

    // The settings text a working file of `out` holds, if there is one.
    static std::optional<std::string> SavedSettings(const std::filesystem::path &out);
    static std::filesystem::path PartOf(const std::filesystem::path &out);
    static std::filesystem::path PartSettingsOf(const std::filesystem::path &out);

    std::int64_t KeptLines() const { return kept_; }
    const std::filesystem::path &Path() const { return part_; }

    // Appends one line (without its line break); writes what waits when the
    // last write is a tenth of a second old, syncs when the last sync is two
    // seconds old. Throws FileError.
    void Append(std::string_view line);
    // Writes out and syncs what was appended. Throws FileError.
    void Sync();
    // The work is complete: syncs the lines and stages the working file to
    // be renamed to the output, last of `files`. After files.Commit(), call
    // Finished() to remove the settings beside it.
    void Complete(AtomicFiles &files);
    // The work is complete and its output is `text`, not the lines (a race
    // keeps its steps, its output is the rows they add up to): stages the
    // text for the output, last of `files`; Finished() then removes the
    // working file as well.
    void Complete(AtomicFiles &files, std::string_view text);
    void Finished();
    // The work cannot be done with its input: the working file and its
    // settings are removed, as nothing can ever continue them.
    void Abandon();

private:
    void Flush();

    std::filesystem::path out_;
    std::filesystem::path part_;
    int fd_ = -1;
    std::int64_t kept_ = 0;
    std::string buffer_;
    bool replaced_ = false;  // the output was written from other text than the lines
    std::chrono::steady_clock::time_point synced_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point written_ = synced_;
};

} // namespace ormic
