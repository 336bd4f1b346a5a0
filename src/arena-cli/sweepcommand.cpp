/*
 * Defines the sweep's command line, plays a sweep, and joins the shard files of one. Sweep turns
 * the options into a plan, builds the work from it and leaves the running to PlayCommand, whose
 * callbacks word the progress by whether the work holds a race. MergeSweep plays nothing: it reads
 * the settings and rows of each shard, merges them and writes the result. Both check their output
 * paths before they play or merge, and both get the picture from SweepOutputs.
 */
#include "arena-cli/sweepcommand.h"

#include "arena-cli/arguments.h"
#include "arena-cli/outputs.h"
#include "arena-cli/pictures.h"
#include "arena-cli/playwork.h"
#include "arena-cli/progress.h"
#include "arena/error.h"
#include "arena/report.h"
#include "arena/settingsfile.h"
#include "arena-cli/tables.h"
#include "arena/sweepcsv.h"
#include "arena/batchjob.h"
#include "arena/sweepwork.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>

namespace ormic {

namespace {

// The sweep's picture, if asked for: the outputs beside the sweep file and
// its settings.
std::vector<BatchJob::Output> SweepOutputs(const std::string &plot, const SweepSettings &settings,
                                           std::span<const SweepRow> rows)
{
    // The picture's function keeps a reference to the settings and a span over the rows, so the
    // caller must keep both alive until the files are written. An empty plot name gives an empty
    // list.
    std::vector<BatchJob::Output> files;
    if (!plot.empty())
        files.push_back({plot, [&settings, rows](const std::filesystem::path &staged) {
                             WriteSweepPicture(staged.string(), settings, rows);
                         }});
    return files;
}

} // namespace

CLI::App *AddSweepCommand(CLI::App &app, SweepOptions &options)
{
    CLI::App *command = app.add_subcommand(
        "sweep", "play a batch for every split of strain N's 100 points, all with the same run seeds");
    // CLI11 keeps references to the fields of options and fills them when the command line is
    // parsed, so the object has to live at least that long.
    command->add_option("SCENARIO", options.Scenario, "scenario file (JSON)")->required();
    command->add_option("--strain", options.Strain, "the strain whose parameters are swept, numbered from 1")
        ->required()
        ->check(WholeNumber(1, MaxViruses));
    // capture_default_str takes the value the field holds at this moment for the help text, so the
    // defaults must be in place before this call.
    command->add_option("--step", options.Step, "every parameter a multiple of S, which must divide 100")
        ->capture_default_str()
        ->check(WholeNumber(1, 100));
    command->add_option("--runs", options.Runs, "runs per split; with --race, the most a split gets")
        ->capture_default_str()
        ->check(WholeNumber(1, MaxRuns));
    AddPlayOptions(*command, options);
    command->add_option("--shard", options.Shard, "play only shard K of M (0 <= K < M): splits k with k % M == K")
        ->check(ShardText("--shard"));
    command->add_option("--out", options.Out, "write one line per split to this CSV file, the settings beside it")
        ->check(FileName("--out"));
    command->add_option("--plot", options.Plot, "draw the win rates as a ternary heat map (.svg or .png)")
        ->check(FileName("--plot"));
    command->add_flag("--race", options.Race,
                      "play in rounds, dropping a split once its interval, 95% over all the rounds at once, "
                      "lies wholly below the best one's");
    command->add_flag("--resume", options.Resume,
                      "continue the stopped sweep of --out from its working file, or start it when there is none");
    return command;
}

int Sweep(const SweepOptions &options, SignalWatch &watch)
{
    SweepPlan plan;
    const BatchNames names{"splits", "sweep file", "sweep"};
    // The shard and the output paths are settled before the plan and the work are made, so a bad
    // option ends the command before anything is played.
    plan.Part = ShardOf(options, names);
    const std::vector<std::filesystem::path> outputs = CheckedOutputs(options);
    const PictureApplication application(options.Plot);

    plan.Batch = PlanBatch(options, watch, ParseSweepSettings);
    // Strains are numbered from 1 on the command line but from 0 in the plan: --strain 1 becomes
    // 0.
    plan.Strain = options.Strain - 1;
    plan.Step = options.Step;
    plan.Runs = options.Runs;
    plan.Race = options.Race;
    SweepWork work(plan);
    // The kept runs are passed as those played before, so the pace counts only what this session
    // adds. Both the first draw and the later updates use this.
    const auto raceLine = [&](const SweepProgress &p, double seconds) {
        return FormatRaceProgress(p, seconds, work.KeptRuns());
    };
    return PlayCommand(
        {.Work = work,
         .Names = names,
         .Seed = plan.Batch.Seed,
         .Budget = [&] { return SweepBudget(plan); },
         .Kept = [&] { return work.KeptRuns(); },
         .Show =
             [&](ProgressBar &bar) {
                 // The first line is drawn from the state already there, and zero seconds leaves
                 // the pace out of it.
                 if (work.Race())
                     bar.Show(raceLine(work.Race()->Progress(), 0));
                 else
                     bar.Update(work.KeptRuns());
                 // This callback refers to the bar, the work and raceLine, so all three must exist
                 // for as long as progress can be reported.
                 work.OnProgress = [&](const SweepProgress &p) {
                     if (work.Race())
                         bar.Show(raceLine(p, bar.Seconds()));
                     else
                         bar.Update(p.Played);
                 };
             },
         .Stopped =
             [&] {
                 // A plain sweep is measured in finished splits. A race plays in rounds, so its
                 // message gives the runs, the round and the splits still racing instead.
                 if (!work.Race())
                     return std::to_string(work.Rows().size()) + " of " + std::to_string(work.Splits()) + " splits done";
                 const SweepProgress p = work.Race()->Progress();
                 // Rounds is shown plus one, as in the progress line: a value of 2 reads as round
                 // 3.
                 return std::to_string(p.Played) + " runs of the race done, in round " + std::to_string(p.Rounds + 1)
                     + " with " + std::to_string(p.Racing) + " of " + std::to_string(p.Splits) + " splits in the race";
             },
         .Outputs = [&] { return SweepOutputs(options.Plot, work.Settings(), work.Rows()); },
         .Report =
             [&](std::optional<double> seconds) {
                 // The rows are this shard's alone, so the size of the full sweep is worked out
                 // again from the step.
                 if (plan.Part.Count > 1)
                     std::cout << "Shard " << ShardName(plan.Part) << ": " << work.Rows().size() << " of the sweep's "
                               << SweepSplits(plan.Step).size() << " splits\n";
                 std::cout << FormatSweepReport(work.Rows(), work.Settings(), seconds, work.Result().TurnsSimulated);
             }},
        options, outputs, watch);
}

int MergeSweep(const std::vector<std::string> &files, const std::string &out, const std::string &plot)
{
    std::vector<std::filesystem::path> outputs;
    // The settings file belongs to the sweep file, so the two paths go into the check together or
    // not at all.
    if (!out.empty())
        outputs = {out, SettingsPathOf(out)};
    if (!plot.empty())
        outputs.emplace_back(plot);
    // The check is given the shard files as well as the outputs, and comes before any shard's rows
    // are parsed.
    CheckOutputs(outputs, ShardInputs(files));
    const PictureApplication application(plot);

    std::vector<SweepShardFile> shards;
    for (const std::string &name : files) {
        shards.push_back({name, ReadSettingsOf(name, ParseSweepSettings),
                          ParseSweepCsv(ReadWholeFile(name), name)});
    }
    const std::vector<SweepRow> rows = MergeSweepShards(shards);
    // Taken from the first shard as a copy, since the part is changed next; this needs at least
    // one shard file.
    SweepSettings settings = shards.front().Settings;
    // Resets the first shard's part, so the merged settings do not present the whole sweep as a
    // shard.
    settings.Part = {};
    // The picture's function refers to settings and rows, which are locals here and outlast this
    // call.
    WriteMergedSet(outputs, SweepOutputs(plot, settings, rows), out, FormatSweepCsv(rows), FormatSweepSettings(settings));
    // Nothing was played or timed here. Without seconds the report leaves out the turns line, so
    // the zero is not printed.
    std::cout << FormatSweepReport(rows, settings, std::nullopt, 0);
    return 0;
}

} // namespace ormic
