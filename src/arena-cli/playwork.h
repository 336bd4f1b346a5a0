#pragma once

#include "arena-cli/arguments.h"
#include "arena-cli/progress.h"
#include "arena-cli/signals.h"
#include "arena/batchdriver.h"
#include "arena/batchjob.h"
#include "arena/runner.h"
#include "arena/shards.h"
#include "scenario/scenario.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// What a command's refusals call its rows, its rows' file and its batch:
// "runs", "runs file", "batch".
struct BatchNames {
    std::string_view Rows;
    std::string_view File;
    std::string_view Batch;
};

// The shard of the batch the options ask for (all of it without --shard).
// Refuses --shard or --resume without --out, which both need the rows' file.
Shard ShardOf(const PlayOptions &options, const BatchNames &names);

// Every file the command writes: the rows' file with its companions, then
// those of `more` asked for (an empty one was not), then the picture.
// Refused (ArenaError) before any work when one could not be written.
std::vector<std::filesystem::path> CheckedOutputs(const PlayOptions &options,
                                                  std::vector<std::filesystem::path> more = {});

// What every run of the command's batch shares. The scenario is read before
// the watch is armed: until then a signal ends the program as it would any
// other, which a scenario that never ends (a pipe) needs. A resume takes
// the engine of the stopped batch, whose settings `parse` reads, and its
// seed when none is given: that one came from the clock.
template <typename Parse>
BatchPlan PlanBatch(const PlayOptions &options, SignalWatch &watch, Parse &&parse)
{
    BatchPlan plan;
    plan.File = options.Scenario;
    plan.Setup = ReadScenario(options.Scenario);
    watch.Arm();
    plan.TurnLimit = options.Turns;
    plan.Seed = BatchSeed(options.Seed);
    std::optional<Engine> stoppedEngine;
    if (const std::optional<std::string> saved = options.Resume ? BatchJob::SavedSettings(options.Out) : std::nullopt) {
        const auto stopped = parse(*saved, BatchJob::PartOf(options.Out).string());
        if (options.Seed.empty())
            plan.Seed = stopped.Seed;
        stoppedEngine = stopped.Rules;
    }
    plan.Rules = BatchEngine(options.EngineNumber, stoppedEngine);
    return plan;
}

// Ends a batch, sweep or tournament that stopped before its end: the rows are synced
// (a write that failed stopped it, and that is the news it throws), then
// one line says what stopped it, `done`, where the rows are kept and the
// command that resumes. Returns the exit status of the signal.
int ReportStop(const SignalWatch &watch, BatchJob &job, const std::string &done, const PlayOptions &options,
               std::uint64_t seed);

// A command's work and what the command says of it, for PlayCommand.
struct CommandWork {
    BatchWork &Work;
    BatchNames Names;
    std::uint64_t Seed = 0;
    // The runs it plays at most, and those a stopped job kept: for the bar.
    std::function<std::int64_t()> Budget;
    std::function<std::int64_t()> Kept;
    // Wires the work's progress to the bar, and draws where it starts.
    std::function<void(ProgressBar &)> Show;
    // What a stop says was done ("4180 of 10000 runs done").
    std::function<std::string()> Stopped;
    // The files beside the rows' file, once the work is complete.
    std::function<std::vector<BatchJob::Output>()> Outputs;
    // The summary on stdout, with the pace when this process played it all.
    std::function<void(std::optional<double> seconds)> Report;
};

// Plays a command's work as one batch job (BatchDriver) writing `outputs`:
// its rows kept as they come, under the progress bar; then, stopped, one
// line with the command that resumes (see ReportStop), or the outputs put
// in place (see FinishKept) and the summary. Returns the exit status.
int PlayCommand(const CommandWork &command, const PlayOptions &options, const std::vector<std::filesystem::path> &outputs,
                SignalWatch &watch);

} // namespace ormic
