#pragma once

#include "arena/workfile.h"
#include "files/lockedfile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// The locks on the files a set writes, each lock file removed as its lock
// goes: whoever waited on it then takes a fresh one.
class OutputLocks {
public:
    OutputLocks() = default;
    OutputLocks(OutputLocks &&) = default;
    OutputLocks &operator=(OutputLocks &&) = delete;
    ~OutputLocks();
    void Add(LockedFile lock) { locks_.push_back(std::move(lock)); }

private:
    std::vector<LockedFile> locks_;
};

// One batch's life from its start to its files, the same for a batch, a
// sweep, a tournament, merge and the window's batches and saves: its
// identity, the locks on every file it writes, the working file that keeps
// its rows beside the output and the side files beside that, its stop, and
// its outputs written as one set. Everything the job reads back names the
// batch, so nothing of another batch or edited by hand is taken in. No file
// that holds finished rows goes before the outputs that hold them are in
// place: a commit that fails, however, leaves them for the next start.
class BatchJob {
public:
    // A job that plays nothing and keeps no rows: the writer of a set made
    // elsewhere (merge, the window's saves), under the same locks.
    struct WriteOnly {};

    // An output besides the one the rows make, written by `Write` at the
    // path it is given.
    struct Output {
        std::filesystem::path Target;
        std::function<void(const std::filesystem::path &)> Write;
    };
    // A side file read back: the rows it goes with, and its text.
    struct Side {
        WorkFile::Mark Rows;
        std::string Text;
    };

    // The job of the batch `identity` whose rows make `out`: its working
    // file is OUT.part. Without `out` nothing is kept and the outputs are a
    // set named after the first of `outputs`. Every file it writes is locked
    // while the job lives: a second process on any of them is refused,
    // naming the holder. Then a set that a killed or failed commit of the
    // same output left is completed when every file of it is at hand (with
    // `resume`, the working file stays to be finished from, playing no run
    // again), and staging leftovers of every one of `outputs` removed.
    // With `resume` the rows of a stopped job of this batch are read back by
    // ReadRows; without it a stopped job's rows are refused, never lost.
    // The job stops when `stop` asks or a write fails. Throws ArenaError,
    // FileError.
    BatchJob(const BatchIdentity &identity, std::filesystem::path out, std::vector<std::filesystem::path> outputs,
             bool resume, std::stop_token stop);
    // A writer of the set `main` with `settings` beside it and `outputs`
    // (without `main`, of `outputs` alone, named after the first), under the
    // same locks and recovery; refused while a stopped batch's working file
    // waits beside `main`. Finish gives `main` its text.
    BatchJob(WriteOnly, std::string settings, std::filesystem::path main, std::vector<std::filesystem::path> outputs);
    ~BatchJob();
    BatchJob(const BatchJob &) = delete;
    BatchJob &operator=(const BatchJob &) = delete;

    // The working file of `out`, and the settings a stopped job there names.
    static std::filesystem::path PartOf(const std::filesystem::path &out);
    static std::optional<std::string> SavedSettings(const std::filesystem::path &out);

    bool Keeps() const { return work_.has_value(); }
    // Whether rows of a stopped job wait for ReadRows.
    bool Resuming() const { return resuming_; }
    const std::filesystem::path &WorkPath() const;
    // What ReadRows took back: the text of the side file asked for, if the
    // stopped job saved one, and the rows cut after the point where it was
    // saved, which are played again.
    struct Resumed {
        std::optional<std::string> Side;
        std::int64_t Cut = 0;
    };
    // Reads back the rows of a stopped job, if there is one, then keeps the
    // rows to come. With `side`, only the rows that side file was saved
    // with are kept (none without the file). Throws ArenaError.
    Resumed ReadRows(const WorkFile::LineCheck &check, std::optional<std::string_view> side = std::nullopt);
    std::int64_t Rows() const { return work_ ? work_->Rows() : 0; }

    // Stops when the caller's stop asks, and at the first write that fails.
    std::stop_token Token() const { return stop_.get_token(); }
    // Keeps one row; throws the FileError of a write that failed.
    void Append(std::string_view row);
    // The rows kept so far, synced; throws the FileError of a write that failed.
    void Sync();
    // Saves a side file with the rows kept so far, after syncing them.
    void SaveSide(std::string_view ending, std::string_view text);

    // An output of `text`.
    static Output TextOutput(std::filesystem::path target, std::string text);
    // The batch cannot be played from its input: its working file and side
    // files go, as nothing could ever continue them.
    void Abandon();
    // The batch is complete: `outputs`, the batch's settings beside its
    // output, then the output the rows make (or `text` in its place, or what
    // `write` writes), are put in place as one set, and the working file and
    // its side files removed once the set is whole. A failure throws its
    // FileError and keeps the working file and whatever was staged, for the
    // next start to finish.
    void Finish(std::vector<Output> outputs, std::optional<std::string> text = std::nullopt);
    void Finish(std::vector<Output> outputs, const std::function<void(const std::filesystem::path &)> &write);
    // The same set at `main`, its settings `settings`, and `outputs`, the
    // work kept: a save of the rows so far, under the locks of those files.
    // The job must keep its rows. Throws ArenaError (another process holds
    // one of them, or a stopped batch's working file waits beside `main`),
    // FileError.
    void Export(const std::filesystem::path &main, std::string_view settings, std::vector<Output> outputs);

    // Every file a job with these outputs may write beside them, as a
    // commit names it: what the check before the work tries.
    static std::vector<std::filesystem::path> FilesBeside(const std::filesystem::path &out,
                                                          const std::vector<std::filesystem::path> &outputs);

private:
    std::filesystem::path SidePath(std::string_view ending) const;
    std::optional<Side> LoadSide(std::string_view ending) const;
    void Commit(const std::filesystem::path &main, std::string_view settings, std::vector<Output> outputs,
                const std::function<void(const std::filesystem::path &)> &write, bool finish);

    std::string settings_;  // the batch's settings file, as the identity has it
    std::filesystem::path out_;
    std::filesystem::path main_;  // the file the set is named after
    std::stop_source stop_;
    std::stop_callback<std::function<void()>> relay_;
    OutputLocks locks_;
    // After the locks: the working file is closed before the outputs are let
    // go, so whoever takes them next finds it free. After the stop too, which
    // its timer may ask.
    std::optional<WorkFile> work_;
    bool resuming_ = false;
};

// Takes the files a set named after `main` writes: locks every one of
// `files` (each by a hidden lock file beside it), completes or drops the set
// a stopped commit of `main` left (see AtomicFiles::Recover; the working
// file stays with `keepWork`), then removes the staging leftovers of every
// one. Throws ArenaError naming a file another process holds, and that
// process; FileError.
OutputLocks TakeOutputs(const std::filesystem::path &main, const std::vector<std::filesystem::path> &files,
                        bool keepWork);

} // namespace ormic
