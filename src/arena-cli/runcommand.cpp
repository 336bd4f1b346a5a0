/*
 * Plays a batch of runs of one scenario and reports on it. Run settles the shard and the output
 * paths, makes the plan, builds the work from it and hands that work to PlayCommand with callbacks
 * for the budget, the progress line, the stop message, the files and the report. The callbacks
 * refer to Run's local variables, which stay alive until PlayCommand has returned.
 */
#include "arena-cli/runcommand.h"

#include "arena-cli/pictures.h"
#include "arena-cli/playwork.h"
#include "arena-cli/progress.h"
#include "arena-cli/tables.h"
#include "arena/report.h"
#include "arena/runswork.h"
#include "arena/settingsfile.h"
#include "arena/shards.h"

#include <iostream>
#include <optional>

namespace ormic {

int Run(const RunOptions &options, SignalWatch &watch)
{
    const BatchNames names{"runs", "runs file", "batch"};
    const Shard part = ShardOf(options, names);
    const bool plot = !options.Plot.empty();
    const std::vector<std::filesystem::path> outputs = CheckedOutputs(options, {options.Json});
    // A named local, so that it lives until Run returns and thus through the drawing of the
    // picture.
    const PictureApplication application(options.Plot);

    const BatchPlan plan = PlanBatch(options, watch, ParseSettings);
    const BatchSettings settings = SettingsOf(plan, options.Runs, part);
    // The work gets the number of runs that fall to this shard, not options.Runs, which the report
    // names as the size of the whole batch.
    RunsWork work(plan, settings, ShardRuns(options.Runs, settings.Part), plot);
    return PlayCommand(
        {.Work = work,
         .Names = names,
         .Seed = plan.Seed,
         .Budget = [&] { return work.Count(); },
         .Kept = [&] { return work.Kept(); },
         .Show =
             [&](ProgressBar &bar) {
                 // Drawn once before play starts, so a resumed batch shows the runs it kept
                 // without waiting for the next one.
                 bar.Update(work.Kept());
                 work.OnProgress = [&bar](std::int64_t done) { bar.Update(done); };
             },
         .Stopped = [&] { return std::to_string(work.Delivered()) + " of " + std::to_string(work.Count()) + " runs done"; },
         .Outputs =
             [&] {
                 // The summary text is formatted right here, but the picture is drawn only when
                 // its function is called with the staged path, so it reads the work and the plan
                 // at that later time.
                 std::vector<BatchJob::Output> files;
                 if (!options.Json.empty())
                     files.push_back(BatchJob::TextOutput(options.Json, FormatSummaryJson(work.Tally().Summary(), settings)));
                 if (plot)
                     files.push_back({options.Plot, [&](const std::filesystem::path &staged) {
                                          WriteBatchPicture(staged.string(), options.Scenario, plan.Setup, work.Tally(),
                                                            work.Bands().Bands());
                                      }});
                 return files;
             },
         .Report =
             [&](std::optional<double> seconds) {
                 if (settings.Part.Count > 1)
                     std::cout << "Shard " << ShardName(settings.Part) << ": " << work.Count() << " of the batch's "
                               << options.Runs << " runs\n";
                 std::cout << FormatSummaryTable(work.Tally().Summary(), settings, seconds);
             }},
        options, outputs, watch);
}

} // namespace ormic
