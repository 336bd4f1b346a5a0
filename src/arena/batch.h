#pragma once

#include "arena/bands.h"
#include "arena/runner.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

namespace ormic {

// How a batch is played.
struct BatchOptions {
    int Threads = 1;         // worker threads, the calling one among them
    std::stop_token Stop{};  // once requested, no run starts and those in flight are dropped
    bool Traces = false;     // record each run's populations for the bands
};

// Called with each run as it completes, in run order, one call at a time
// (on one of the batch's threads, not necessarily the caller's). `trace` is
// the run's populations when BatchOptions::Traces asks for them, else null.
// An exception thrown here ends the batch and reaches PlayBatch's caller.
using RunSink = std::function<void(const RunResult &result, const PopulationTrace *trace)>;

// Called now and then (at most about ten times a second, and once at the
// end) with how many runs have been delivered, from the same thread as the
// sink's calls.
using ProgressCallback = std::function<void(std::int64_t delivered)>;

// Plays the runs of the sequence as a stream: runs are handed out in order,
// played in parallel, each on its own model, and delivered to `sink` in run
// order, with at most a few runs per thread in flight, so memory does not
// grow with the runs. Returns how many runs were delivered: every one of
// them, unless the stop was requested, and then the runs before the first
// one that was not completed. When a run throws (a scenario that cannot be
// set up for its seed), the runs before it are delivered and its error is
// rethrown.
std::int64_t PlayBatch(const BatchPlan &plan, RunSequence runs, const BatchOptions &options, const RunSink &sink,
                       const ProgressCallback &progress = {});

// Plays the runs and returns their results in order: PlayBatch for batches
// small enough to hold.
std::vector<RunResult> PlayRuns(const BatchPlan &plan, RunSequence runs, int threads);

// The stream under PlayBatch and the sweeps, for jobs numbered 0 ... count - 1:
// `play` runs in parallel and fills the job's result, returning false when
// it gave up for the stop it is given (the caller's, or the batch's own
// after a failure); `deliver` sees the completed jobs in order, one
// at a time, until the first job that was given up. Returns the jobs
// delivered.
struct JobResult {
    RunResult Run;
    PopulationTrace Trace;
};
std::int64_t PlayJobs(std::int64_t count, const BatchOptions &options,
                      const std::function<bool(std::int64_t job, JobResult &result, std::stop_token stop)> &play,
                      const std::function<void(std::int64_t job, const JobResult &result)> &deliver);

} // namespace ormic
