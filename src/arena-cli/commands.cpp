#include "arena-cli/commands.h"

#include "arena-cli/arguments.h"
#include "arena-cli/outputs.h"
#include "arena-cli/pictures.h"
#include "arena-cli/progress.h"
#include "arena-cli/report.h"
#include "arena-cli/sweepcommand.h"
#include "arena/bands.h"
#include "arena/error.h"
#include "arena/runscsv.h"
#include "arena/shards.h"
#include "arena/statistics.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace ormic {

namespace {

struct RunOptions {
    std::string Scenario;
    std::int64_t Runs = 1000;
    std::int32_t Turns = 10000;
    std::string Seed;  // empty: from the clock
    int Threads = 1;
    std::string Out;
    std::string Json;
    std::string Shard;
    std::string Plot;
};

struct MergeOptions {
    std::vector<std::string> Files;
    std::string Out;
    std::string Json;
    std::string Plot;
};

// The runs file and the settings beside it, when asked for, and the summary.
std::vector<OutputFile> Outputs(const std::string &out, const std::string &json, std::span<const RunResult> runs,
                                const BatchSettings &settings, const BatchSummary &summary)
{
    std::vector<OutputFile> files;
    if (!out.empty()) {
        files.push_back({out, FormatRunsCsv(runs, settings.Strains)});
        files.push_back({SettingsPathOf(out), FormatSettings(settings)});
    }
    if (!json.empty())
        files.push_back({json, FormatSummaryJson(summary, settings)});
    return files;
}

std::vector<std::filesystem::path> OutputPaths(const std::string &out, const std::string &json)
{
    std::vector<std::filesystem::path> paths;
    if (!out.empty()) {
        paths.emplace_back(out);
        paths.push_back(SettingsPathOf(out));
    }
    if (!json.empty())
        paths.emplace_back(json);
    return paths;
}

int Run(const RunOptions &options)
{
    BatchSettings settings;
    if (!options.Shard.empty()) {
        settings.Part = ParseShard(options.Shard);
        if (options.Out.empty())
            throw ArenaError("--shard needs --out: a shard's runs reach merge through its runs file");
    }
    std::vector<std::filesystem::path> outputs = OutputPaths(options.Out, options.Json);
    if (!options.Plot.empty())
        outputs.emplace_back(options.Plot);
    CheckOutputs(outputs);
    const PictureApplication application(options.Plot);

    BatchPlan plan;
    plan.Seed = BatchSeed(options.Seed);
    plan.File = options.Scenario;
    plan.Setup = ReadScenario(options.Scenario);
    plan.TurnLimit = options.Turns;

    settings.ScenarioHash = ScenarioHash(plan.Setup);
    settings.Strains = static_cast<int>(plan.Setup.Viruses.size());
    settings.Runs = options.Runs;
    settings.Turns = options.Turns;
    settings.Seed = plan.Seed;

    const std::vector<std::int64_t> indices = ShardRuns(options.Runs, settings.Part);
    ProgressBar bar(static_cast<std::int64_t>(indices.size()), stderr);
    const auto start = std::chrono::steady_clock::now();
    std::vector<RunResult> runs;
    std::vector<PopulationTrace> traces(options.Plot.empty() ? 0 : indices.size(), PopulationTrace(settings.Strains));
    try {
        runs = PlayRuns(plan, indices, options.Threads, [&](std::int64_t done) { bar.Update(done); },
                        options.Plot.empty() ? ObserverOf() : TraceInto(traces));
    } catch (...) {
        bar.Finish();
        throw;
    }
    bar.Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const BatchSummary summary = Summarize(runs, settings.Strains);
    WriteOutputs(Outputs(options.Out, options.Json, runs, settings, summary));
    if (!options.Plot.empty())
        WriteBatchPicture(options.Plot, options.Scenario, plan.Setup, runs, BandsOf(traces, settings.Strains));
    if (settings.Part.Count > 1)
        std::cout << "Shard " << settings.Part.Index << "/" << settings.Part.Count << ": " << indices.size()
                  << " of the batch's " << options.Runs << " runs\n";
    std::cout << FormatSummaryTable(summary, settings, seconds) << std::flush;
    return 0;
}

int Merge(const MergeOptions &options)
{
    if (IsSweepFile(options.Files.front())) {
        if (!options.Json.empty())
            throw ArenaError("--json: a sweep has no summary file; its sweep file is the summary");
        return MergeSweep(options.Files, options.Out, options.Plot);
    }
    if (!options.Plot.empty())
        throw ArenaError("--plot: runs files do not hold the populations turn by turn; draw a batch with run --plot");
    const std::vector<std::filesystem::path> outputs = OutputPaths(options.Out, options.Json);
    CheckOutputs(outputs);
    std::error_code ec;
    for (const std::string &input : options.Files)
        for (const std::filesystem::path &output : outputs)
            if (std::filesystem::weakly_canonical(input, ec) == std::filesystem::weakly_canonical(output, ec)
                || std::filesystem::weakly_canonical(SettingsPathOf(input), ec)
                    == std::filesystem::weakly_canonical(output, ec))
                throw ArenaError(output.string() + ": would overwrite the input " + input);

    std::vector<ShardFile> files;
    for (const std::string &name : options.Files) {
        RunsTable table = ParseRunsCsv(ReadText(name), name);
        const std::filesystem::path settingsPath = SettingsPathOf(name);
        files.push_back({name, ParseSettings(ReadText(settingsPath), settingsPath.string()), table.Strains,
                         std::move(table.Runs)});
    }
    const std::vector<RunResult> runs = MergeShards(files);
    BatchSettings settings = files.front().Settings;
    settings.Part = {};
    const BatchSummary summary = Summarize(runs, settings.Strains);
    WriteOutputs(Outputs(options.Out, options.Json, runs, settings, summary));
    std::cout << FormatSummaryTable(summary, settings, std::nullopt) << std::flush;
    return 0;
}

} // namespace

int ArenaMain(int argc, char **argv)
{
    CLI::App app{"Plays seeded batches of Ormic runs from a scenario file and summarizes them.", "ormic-arena"};
    app.require_subcommand(1);

    RunOptions run;
    run.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CLI::App *runCommand = app.add_subcommand("run", "play a batch of runs of a scenario");
    runCommand->add_option("SCENARIO", run.Scenario, "scenario file (JSON)")->required();
    runCommand->add_option("--runs", run.Runs, "number of runs")
        ->capture_default_str()
        ->check(WholeNumber(1, MaxRuns));
    runCommand->add_option("--turns", run.Turns, "turn limit of a run: its last turn is numbered T - 1")
        ->capture_default_str()
        ->check(WholeNumber(1, INT32_MAX));
    runCommand->add_option("--seed", run.Seed, "batch seed 0 ... 2^64 - 1 (default: from the clock, printed)");
    runCommand->add_option("--threads", run.Threads, "worker threads (default: every core)")
        ->check(WholeNumber(1, MaxThreads));
    runCommand->add_option("--out", run.Out, "write one line per run to this CSV file, the settings beside it");
    runCommand->add_option("--json", run.Json, "write the summary to this JSON file");
    runCommand->add_option("--shard", run.Shard, "play only shard K of M (0 <= K < M): runs i with i % M == K");
    runCommand->add_option("--plot", run.Plot, "draw the populations and victory turns (.svg or .png)");

    SweepOptions sweep;
    CLI::App *sweepCommand = AddSweepCommand(app, sweep);

    MergeOptions merge;
    CLI::App *mergeCommand = app.add_subcommand("merge", "join the runs files of a batch's shards into its summary");
    mergeCommand->add_option("RUNS", merge.Files, "runs files of the shards, each with its settings beside it")
        ->required();
    mergeCommand->add_option("--out", merge.Out, "write the whole batch's runs to this CSV file");
    mergeCommand->add_option("--json", merge.Json, "write the summary to this JSON file");
    mergeCommand->add_option("--plot", merge.Plot, "draw a merged sweep's picture (.svg or .png)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e);
        std::cerr << "ormic-arena: " << e.what() << " (see ormic-arena --help)\n";
        return 2;
    }
    try {
        if (sweepCommand->parsed())
            return Sweep(sweep);
        return runCommand->parsed() ? Run(run) : Merge(merge);
    } catch (const std::exception &e) {
        // ScenarioError and ArenaError carry their one line; anything else
        // (memory, threads) is reported just as plainly.
        std::cerr << "ormic-arena: " << e.what() << "\n";
        return 2;
    }
}

} // namespace ormic
