#pragma once

#include "arena/batchsettings.h"
#include "files/lockedfile.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace ormic {

// The refusal of an output another process works on: `path`, and the
// holder's process id where the system tells it (0 where it does not).
std::string BusyText(const std::filesystem::path &path, long holder);

// The working file of a batch (OUT.part beside its output): a first line
// naming the batch, the output's header, then the rows as they come, each
// followed by a tab and a check that chains it to the batch and to every row
// before it, so a row edited by hand or taken from another batch is found.
// A timer writes the rows to the file every tenth of a second and syncs them
// every two seconds, however seldom rows come. The file is locked while
// open: the lock, not the file's presence, says that a process works on it.
class WorkFile {
public:
    // Decides, for each kept row in order, whether to keep it: false cuts
    // the file before it.
    using LineCheck = std::function<bool(std::string_view line)>;
    // The rows read back stop after `Rows`, whose chain must be `Chain`.
    struct Mark {
        std::int64_t Rows = 0;
        std::uint64_t Chain = 0;
    };

    // Opens `part`, made when missing, and locks it. Throws ArenaError when
    // another process holds it (naming that process where the system
    // tells), FileError when it cannot be opened.
    explicit WorkFile(std::filesystem::path part);
    ~WorkFile();
    WorkFile(const WorkFile &) = delete;
    WorkFile &operator=(const WorkFile &) = delete;

    // The settings the working file at `part` names, if it names any.
    static std::optional<std::string> SavedSettings(const std::filesystem::path &part);

    // Takes the file for the batch: true when it holds rows of this batch
    // to read back (only with `resume`); false when the batch starts from
    // nothing here, which an empty file, one without rows and, with
    // `resume`, a missing one allow. A stopped batch's rows are never
    // thrown away: without `resume` they are refused, and with it those of
    // another batch are refused naming what differs. Throws ArenaError.
    bool Begin(const BatchIdentity &identity, bool resume);
    // Reads the rows back, cutting a torn last line; a whole row whose check
    // fails is refused (ArenaError naming the file and the line). Throws
    // ArenaError when `upTo` is not a point of these rows. Returns how many
    // rows of this batch were cut after the point where reading stopped.
    std::int64_t ReadRows(const LineCheck &check, std::optional<Mark> upTo = std::nullopt);
    // From now on the timer writes; `failed` is called once, from the
    // timer's thread, when a write fails.
    void StartTimer(std::function<void()> failed);

    std::int64_t Rows() const { return rows_; }
    // The chain after the last row.
    std::uint64_t Chain() const { return chain_; }
    std::uint64_t Id() const { return id_; }
    const std::filesystem::path &Path() const { return part_; }

    // Appends one row (without its line break). Throws the FileError of a
    // write that failed.
    void Append(std::string_view line);
    // Writes out and syncs the rows appended. Throws FileError.
    void Sync();
    // Writes the header and the rows, without their checks, to `path`: the
    // output the rows make, which the user knows as `named`. Throws
    // FileError naming it, or naming the working file when it cannot be read.
    void CopyRows(const std::filesystem::path &path, const std::filesystem::path &named) const;
    // Removes the working file, if its name is still this file's.
    void Remove();

    // A test's seam: the system's write(2), which a test replaces to make
    // the disk answer as a failing one may.
    static long (*SystemWrite)(int fd, const void *data, std::size_t size);
    // The same for pread(2).
    static long (*SystemRead)(int fd, void *data, std::size_t size, std::int64_t offset);

private:
    void WriteOut(std::unique_lock<std::mutex> &lock);
    void Timer(std::stop_token stop);
    [[noreturn]] void Fail(const char *doing) const;

    std::filesystem::path part_;
    std::optional<LockedFile> file_;
    int fd_ = -1;
    std::uint64_t id_ = 0;
    std::int64_t rows_ = 0;
    std::uint64_t chain_ = 0;
    std::int64_t rowsStart_ = 0;  // the offset of the first row

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::string buffer_;
    bool dirty_ = false;          // written since the last sync
    std::exception_ptr failure_;  // the first write that failed
    std::function<void()> failed_;
    std::chrono::steady_clock::time_point synced_ = std::chrono::steady_clock::now();
    std::jthread timer_;
};

} // namespace ormic
