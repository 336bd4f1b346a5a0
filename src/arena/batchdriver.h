#pragma once

#include "arena/batch.h"
#include "arena/batchjob.h"
#include "arena/batchsettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// One kind of work that a batch job plays: a batch's runs, a sweep's
// splits, a tournament's pairs. It says what its files are, how a stopped
// job's rows are taken back, how the rest is played and what its rows'
// file holds; BatchDriver does everything else, the same for every kind,
// on the command line and in the window.
class BatchWork {
public:
    virtual ~BatchWork() = default;

    // What the work's files are: its settings, its rows' header, whether
    // populations are kept beside the rows.
    virtual BatchIdentity Identity() const = 0;
    // The side file the rows go with, if the work keeps one (".bands").
    virtual std::optional<std::string_view> Side() const { return std::nullopt; }
    // A row a stopped job kept: taken back, or false to cut the working
    // file before it and play it again.
    virtual bool Take(std::string_view row) = 0;
    // The side file a stopped job saved, named `name` in messages.
    virtual void TakeSide(const std::string & /*text*/, const std::string & /*name*/) {}
    // The side file's text as the work stands.
    virtual std::string SideText() const { return {}; }
    // Plays what is left, giving each row to `keep` as it finishes; true
    // when the work is complete, false when `options.Stop` stopped it.
    // Throws ArenaError, ScenarioError, or what `keep` throws.
    virtual bool Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep) = 0;
    // The text of the rows' file when the working file's rows do not make
    // it (a race's steps, pairs finished out of order); nothing to copy them.
    virtual std::optional<std::string> RowsText() const { return std::nullopt; }
};

// Where a job keeps and writes a work's files.
struct JobPlace {
    std::filesystem::path Out;                   // the rows' file; empty: nothing is kept
    std::vector<std::filesystem::path> Outputs;  // every file the job writes
    bool Resume = false;                         // take a stopped job's rows back
};

// A work's life as one batch job: the job is taken (its locks, a stopped
// commit completed), the rows a stopped job kept are given back to the
// work, the rest is played with each row kept as it finishes (the side
// file saved now and then, at a stop, and before the commit), and the
// outputs are put in place as one set with the rows' file.
class BatchDriver {
public:
    // Takes the job and gives the work its kept rows. Throws ArenaError,
    // FileError.
    BatchDriver(BatchWork &work, const JobPlace &place, std::stop_token stop);

    BatchJob &Job() { return *job_; }
    // The job, to outlive the driver (the window keeps a batch's rows for a
    // save); the driver is done with it.
    std::unique_ptr<BatchJob> ReleaseJob() { return std::move(job_); }
    // Rows kept by a stopped job that are played again, since its side
    // file was saved before them.
    std::int64_t Cut() const { return cut_; }

    // Plays the rest on `threads` threads; true when complete. At a stop
    // the rows and the side file are kept. A run that the scenario cannot
    // set up abandons the working file: no resume would get past it.
    bool Play(int threads);
    // Puts `outputs`, the settings and the rows' file in place as one set.
    // A failure keeps the work for the next start (see BatchJob::Finish).
    void Finish(std::vector<BatchJob::Output> outputs);

private:
    void SaveSide();

    BatchWork &work_;
    std::unique_ptr<BatchJob> job_;
    std::int64_t cut_ = 0;
};

} // namespace ormic
