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
    command->add_option("SCENARIO", options.Scenario, "scenario file (JSON)")->required();
    command->add_option("--strain", options.Strain, "the strain whose parameters are swept, numbered from 1")
        ->required()
        ->check(WholeNumber(1, MaxViruses));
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
    plan.Part = ShardOf(options, names);
    const std::vector<std::filesystem::path> outputs = CheckedOutputs(options);
    const PictureApplication application(options.Plot);

    plan.Batch = PlanBatch(options, watch, ParseSweepSettings);
    plan.Strain = options.Strain - 1;
    plan.Step = options.Step;
    plan.Runs = options.Runs;
    plan.Race = options.Race;
    CheckSweepPlan(plan);
    const SweepSettings settings = SweepSettingsOf(plan);
    const std::vector<Split> splits = ShardSplits(plan);

    // The rows of the splits finished, those of a stopped sweep first. A
    // race keeps its steps instead, read back into where it stands, and its
    // rows come at the end.
    std::vector<SweepRow> rows;
    std::optional<RaceStanding> race;
    if (plan.Race)
        race.emplace(plan);
    BatchJob job({FormatSweepSettings(settings), std::string(race ? RaceCsvHeader : SweepCsvHeader), false},
                 options.Out, outputs, options.Resume, watch.Token());
    job.ReadRows([&](std::string_view line) {
        try {
            if (race)
                return race->Record(ParseRaceStep(line));
            const SweepRow row = ParseSweepLine(line);
            CheckSweepRowAgainst(row, plan.Batch.TurnLimit);
            if (rows.size() >= splits.size() || row.Runs != plan.Runs || row.Point != splits[rows.size()])
                return false;
            rows.push_back(row);
            return true;
        } catch (const RunLineError &) {
            return false;
        }
    });
    const std::int64_t keptRuns = race ? race->RunsPlayed() : static_cast<std::int64_t>(rows.size()) * plan.Runs;

    ProgressBar bar(SweepBudget(plan), stderr, keptRuns);
    if (race)
        bar.Show(FormatRaceProgress(race->Progress(), 0, keptRuns));
    else
        bar.Update(keptRuns);
    const auto start = std::chrono::steady_clock::now();
    const SweepCallbacks callbacks{
        .Row =
            [&](std::size_t, const SweepRow &row) {
                rows.push_back(row);
                if (!race)
                    job.Append(FormatSweepLine(row));
            },
        .Step = [&](const RaceStep &step) { job.Append(FormatRaceStep(step)); },
        .Progress =
            [&](const SweepProgress &p) {
                if (race)
                    bar.Show(FormatRaceProgress(p, bar.Seconds(), keptRuns));
                else
                    bar.Update(p.Played);
            }};
    const BatchOptions batch{.Threads = options.Threads, .Stop = job.Token()};
    const SweepResult result = PlayUnderBar(bar, job, [&] {
        return race ? PlayRace(*race, batch, callbacks) : PlaySweep(plan, batch, callbacks, rows.size());
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!result.Complete) {
        std::string done = std::to_string(rows.size()) + " of " + std::to_string(splits.size()) + " splits done";
        if (race) {
            const SweepProgress p = race->Progress();
            done = std::to_string(p.Played) + " runs of the race done, in round " + std::to_string(p.Rounds + 1)
                + " with " + std::to_string(p.Racing) + " of " + std::to_string(p.Splits) + " splits in the race";
        }
        return ReportStop(watch, job, done, options, plan.Batch.Seed);
    }

    // A race's working file holds its steps: the rows they add up to take its place.
    FinishKept(job, options, names, plan.Batch.Seed, [&] {
        job.Finish(SweepOutputs(options.Plot, settings, rows), race ? std::optional(FormatSweepCsv(rows)) : std::nullopt);
    });
    if (plan.Part.Count > 1)
        std::cout << "Shard " << ShardName(plan.Part) << ": " << rows.size() << " of the sweep's "
                  << SweepSplits(plan.Step).size() << " splits\n";
    std::cout << FormatSweepReport(rows, settings, keptRuns == 0 ? std::optional<double>(seconds) : std::nullopt,
                                   result.TurnsSimulated);
    return 0;
}

int MergeSweep(const std::vector<std::string> &files, const std::string &out, const std::string &plot)
{
    std::vector<std::filesystem::path> outputs;
    if (!out.empty())
        outputs = {out, SettingsPathOf(out)};
    if (!plot.empty())
        outputs.emplace_back(plot);
    CheckOutputs(outputs, ShardInputs(files));
    const PictureApplication application(plot);

    std::vector<SweepShardFile> shards;
    for (const std::string &name : files) {
        shards.push_back({name, ReadSettingsOf(name, ParseSweepSettings),
                          ParseSweepCsv(ReadWholeFile(name), name)});
    }
    const std::vector<SweepRow> rows = MergeSweepShards(shards);
    SweepSettings settings = shards.front().Settings;
    settings.Part = {};
    WriteMergedSet(outputs, SweepOutputs(plot, settings, rows), out, FormatSweepCsv(rows), FormatSweepSettings(settings));
    std::cout << FormatSweepReport(rows, settings, std::nullopt, 0);
    return 0;
}

} // namespace ormic
