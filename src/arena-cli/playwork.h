#pragma once

#include "arena-cli/arguments.h"
#include "arena-cli/progress.h"
#include "arena-cli/signals.h"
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

// Plays `play` under the progress bar, which is left standing however it
// ends. A run the scenario cannot set up abandons the job's working file:
// no resume would get past it.
template <typename Play>
auto PlayUnderBar(ProgressBar &bar, BatchJob &job, Play &&play)
{
    try {
        auto result = play();
        bar.Finish();
        return result;
    } catch (const ScenarioError &) {
        bar.Finish();
        job.Abandon();
        throw;
    } catch (...) {
        bar.Finish();
        throw;
    }
}

// Puts a finished batch's files in place by `finish`. A write that fails
// keeps the work (see BatchJob::Finish): its FileError says so, in the
// user's own paths, and names the command that finishes the batch without
// playing anything again.
void FinishKept(BatchJob &job, const PlayOptions &options, const BatchNames &names, std::uint64_t seed,
                const std::function<void()> &finish);

// Ends a batch, sweep or tournament that stopped before its end: the rows are synced
// (a write that failed stopped it, and that is the news it throws), then
// one line says what stopped it, `done`, where the rows are kept and the
// command that resumes. Returns the exit status of the signal.
int ReportStop(const SignalWatch &watch, BatchJob &job, const std::string &done, const PlayOptions &options,
               std::uint64_t seed);

} // namespace ormic
