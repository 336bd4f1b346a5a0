#include "arena-cli/sweepcommand.h"

#include "arena-cli/arguments.h"
#include "arena-cli/outputs.h"
#include "arena-cli/pictures.h"
#include "arena-cli/progress.h"
#include "arena/error.h"
#include "arena/sweepcsv.h"
#include "model/colors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

namespace ormic {

namespace {

// A split's runs are held in memory while it is played: a million runs of
// each of 5,151 splits is more than any machine will play anyway.
constexpr std::int64_t MaxSweepRuns = 1'000'000;

std::string Printed(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Padded(std::string text, std::size_t width)
{
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

std::string SplitText(Split s)
{
    return std::to_string(s.Toxic) + "/" + std::to_string(s.Speed) + "/" + std::to_string(s.Vitality);
}

std::string IntervalText(const SweepRow &row)
{
    const Interval ci = row.WinInterval();
    return Printed("%.1f%%", 100 * ci.Low) + " - " + Printed("%.1f%%", 100 * ci.High);
}

// The ten best splits with their intervals, whether the best is clearly
// ahead, the runs played against a full sweep's, and the pace when timed.
std::string FormatSweepReport(std::span<const SweepRow> rows, const SweepSettings &settings,
                              std::optional<double> seconds, std::int64_t turns)
{
    const char *color = VirusColorName(settings.Color);
    std::string text = "Sweep of strain " + std::to_string(settings.Strain) + (color ? std::string(" (") + color + ")" : "")
        + " on " + settings.Scenario + ": " + std::to_string(rows.size()) + " splits of step "
        + std::to_string(settings.Step) + ", up to " + std::to_string(settings.Runs) + " runs each\n";
    text += "Rank   Toxic  Speed  Vitality      Runs      Wins  Win rate        95% interval  Median turn\n";
    const std::vector<std::size_t> ranks = RankRows(rows);
    for (std::size_t r = 0; r < ranks.size() && r < 10; ++r) {
        const SweepRow &row = rows[ranks[r]];
        text += Padded(std::to_string(r + 1), 4) + Padded(std::to_string(row.Point.Toxic), 8)
            + Padded(std::to_string(row.Point.Speed), 7) + Padded(std::to_string(row.Point.Vitality), 10)
            + Padded(std::to_string(row.Runs), 10) + Padded(std::to_string(row.Wins), 10)
            + Padded(Printed("%.1f%%", 100 * row.WinRate()), 10) + Padded(IntervalText(row), 20)
            + Padded(row.MedianTurn ? Printed("%.1f", *row.MedianTurn) : "-", 13) + "\n";
    }
    if (ranks.size() >= 2) {
        const SweepRow &best = rows[ranks[0]];
        const SweepRow &second = rows[ranks[1]];
        text += WhollyBelow(second, best)
            ? "The best split " + SplitText(best.Point) + " is ahead of the second, " + SplitText(second.Point)
                + ", beyond their intervals.\n"
            : "The best split " + SplitText(best.Point) + " is not clearly ahead of the second, "
                + SplitText(second.Point) + ": their intervals overlap.\n";
    }
    std::int64_t played = 0;
    for (const SweepRow &row : rows)
        played += row.Runs;
    const std::int64_t full = static_cast<std::int64_t>(rows.size()) * settings.Runs;
    text += "Runs played: " + std::to_string(played);
    if (settings.Race)
        text += " of the " + std::to_string(full) + " a full sweep plays"
            + (played > 0 ? Printed(" (%.1f times fewer), racing", static_cast<double>(full) / static_cast<double>(played))
                          : std::string());
    text += "\nBatch seed: " + std::to_string(settings.Seed) + "\n";
    if (seconds) {
        text += "Turns simulated: " + std::to_string(turns);
        if (*seconds > 0)
            text += Printed(" in %.2f s", *seconds)
                + Printed(", %.0f turns per second", static_cast<double>(turns) / *seconds);
        text += "\n";
    }
    return text;
}

std::vector<std::filesystem::path> OutputPaths(const std::string &out, const std::string &plot)
{
    std::vector<std::filesystem::path> paths;
    if (!out.empty()) {
        paths.emplace_back(out);
        paths.push_back(SettingsPathOf(out));
    }
    if (!plot.empty())
        paths.emplace_back(plot);
    return paths;
}

void WriteSweep(const std::string &out, const std::string &plot, const SweepSettings &settings,
                std::span<const SweepRow> rows)
{
    if (!out.empty())
        WriteOutputs({{out, FormatSweepCsv(rows)}, {SettingsPathOf(out), FormatSweepSettings(settings)}});
    if (!plot.empty())
        WriteSweepPicture(plot, settings, rows);
}

} // namespace

CLI::App *AddSweepCommand(CLI::App &app, SweepOptions &options)
{
    options.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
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
        ->check(WholeNumber(1, MaxSweepRuns));
    command->add_option("--turns", options.Turns, "turn limit of a run: its last turn is numbered T - 1")
        ->capture_default_str()
        ->check(WholeNumber(1, INT32_MAX));
    command->add_option("--seed", options.Seed, "batch seed 0 ... 2^64 - 1 (default: from the clock, printed)");
    command->add_option("--threads", options.Threads, "worker threads (default: every core)")
        ->check(WholeNumber(1, MaxThreads));
    command->add_option("--shard", options.Shard, "play only shard K of M (0 <= K < M): splits k with k % M == K");
    command->add_option("--out", options.Out, "write one line per split to this CSV file, the settings beside it");
    command->add_option("--plot", options.Plot, "draw the win rates as a ternary heat map (.svg or .png)");
    command->add_flag("--race", options.Race,
                      "play in rounds, dropping a split once its interval lies wholly below the best one's");
    return command;
}

int Sweep(const SweepOptions &options)
{
    SweepPlan plan;
    if (!options.Shard.empty()) {
        plan.Part = ParseShard(options.Shard);
        if (options.Out.empty())
            throw ArenaError("--shard needs --out: a shard's splits reach merge through its sweep file");
    }
    CheckOutputs(OutputPaths(options.Out, options.Plot));
    const PictureApplication application(options.Plot);

    plan.Batch.Seed = BatchSeed(options.Seed);
    plan.Batch.File = options.Scenario;
    plan.Batch.Setup = ReadScenario(options.Scenario);
    plan.Batch.TurnLimit = options.Turns;
    plan.Strain = options.Strain - 1;
    plan.Step = options.Step;
    plan.Runs = options.Runs;
    plan.Race = options.Race;
    CheckSweepPlan(plan);

    ProgressBar bar(SweepBudget(plan), stderr);
    const auto start = std::chrono::steady_clock::now();
    SweepResult result;
    try {
        result = PlaySweep(plan, options.Threads, [&](std::int64_t done) { bar.Update(done); });
    } catch (...) {
        bar.Finish();
        throw;
    }
    bar.Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const SweepSettings settings = SweepSettingsOf(plan);
    WriteSweep(options.Out, options.Plot, settings, result.Rows);
    if (plan.Part.Count > 1)
        std::cout << "Shard " << plan.Part.Index << "/" << plan.Part.Count << ": " << result.Rows.size()
                  << " of the sweep's " << SweepSplits(plan.Step).size() << " splits\n";
    std::cout << FormatSweepReport(result.Rows, settings, seconds, result.TurnsSimulated) << std::flush;
    return 0;
}

bool IsSweepFile(const std::string &file)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    std::string first;
    return in && std::getline(in, first) && first == SweepCsvHeader;
}

int MergeSweep(const std::vector<std::string> &files, const std::string &out, const std::string &plot)
{
    const std::vector<std::filesystem::path> outputs = OutputPaths(out, plot);
    CheckOutputs(outputs);
    std::error_code ec;
    for (const std::string &input : files)
        for (const std::filesystem::path &output : outputs)
            for (const std::filesystem::path &read : {std::filesystem::path(input), SettingsPathOf(input)})
                if (std::filesystem::weakly_canonical(read, ec) == std::filesystem::weakly_canonical(output, ec))
                    throw ArenaError(output.string() + ": would overwrite the input " + read.string());
    const PictureApplication application(plot);

    std::vector<SweepShardFile> shards;
    for (const std::string &name : files) {
        const std::filesystem::path settings = SettingsPathOf(name);
        shards.push_back({name, ParseSweepSettings(ReadText(settings), settings.string()),
                          ParseSweepCsv(ReadText(name), name)});
    }
    const std::vector<SweepRow> rows = MergeSweepShards(shards);
    SweepSettings settings = shards.front().Settings;
    settings.Part = {};
    WriteSweep(out, plot, settings, rows);
    std::cout << FormatSweepReport(rows, settings, std::nullopt, 0) << std::flush;
    return 0;
}

} // namespace ormic
