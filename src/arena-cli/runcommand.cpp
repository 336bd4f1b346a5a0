#include "arena-cli/runcommand.h"

#include "arena-cli/arguments.h"
#include "arena-cli/outputs.h"
#include "arena-cli/pictures.h"
#include "arena-cli/playwork.h"
#include "arena-cli/progress.h"
#include "arena/report.h"
#include "arena-cli/tables.h"
#include "arena/bands.h"
#include "arena/csvfields.h"
#include "arena/batch.h"
#include "arena/error.h"
#include "arena/runscsv.h"
#include "arena/shards.h"
#include "arena/tally.h"
#include "arena/workfile.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <tuple>

namespace ormic {

namespace {

// The populations of a stopped `run --plot`, beside its working file.
std::filesystem::path BandsPathOf(const std::filesystem::path &out)
{
    std::filesystem::path path = WorkFile::PartOf(out);
    path += ".bands";
    return path;
}

// The bands of the runs the working file holds, synced after them: a line
// with their number, then the tally.
void SaveBands(const std::filesystem::path &out, WorkFile &work, std::int64_t runs, const BandsTally &bands)
{
    work.Sync();
    WriteFileAtomically(BandsPathOf(out), std::to_string(runs) + "\n" + bands.Save());
}

// The saved bands of a stopped batch and how many runs they hold; none
// when there are none.
std::pair<std::int64_t, BandsTally> LoadBands(const std::filesystem::path &out, int strains)
{
    const std::filesystem::path path = BandsPathOf(out);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {0, BandsTally(strains)};
    const std::string text = ReadWholeFile(path);
    const std::size_t end = text.find('\n');
    const auto runs = WholeField<std::int64_t>(std::string_view(text).substr(0, end), 0, MaxRuns);
    if (end == std::string::npos || !runs)
        throw ArenaError(path.string() + ": not the population bands of this batch");
    return {*runs, BandsTally::Load(std::string_view(text).substr(end + 1), strains, path.string())};
}

// Bands of a batch with a picture are saved this often, so a kill loses no more.
constexpr auto SaveBandsEvery = std::chrono::seconds(60);

} // namespace

int Run(const RunOptions &options, SignalWatch &watch)
{
    BatchSettings settings;
    if (!options.Shard.empty()) {
        settings.Part = ParseShard(options.Shard);
        if (options.Out.empty())
            throw ArenaError("--shard needs --out: a shard's runs reach merge through its runs file");
    }
    if (options.Resume && options.Out.empty())
        throw ArenaError("--resume needs --out: a batch continues from the working file beside its runs file");
    const bool plot = !options.Plot.empty();
    std::vector<std::filesystem::path> outputs;
    if (!options.Out.empty()) {
        outputs = CompanionsOf(options.Out);
        outputs.push_back(BandsPathOf(options.Out));
    }
    if (!options.Json.empty())
        outputs.emplace_back(options.Json);
    if (plot)
        outputs.emplace_back(options.Plot);
    CheckOutputs(outputs, {options.Scenario});
    watch.Arm();
    const PictureApplication application(options.Plot);

    BatchPlan plan;
    plan.File = options.Scenario;
    plan.Setup = ReadScenario(options.Scenario);
    plan.TurnLimit = options.Turns;
    plan.Seed = BatchSeed(options.Seed);
    const std::optional<std::string> saved = options.Resume && options.Seed.empty()
        ? WorkFile::SavedSettings(options.Out) : std::nullopt;
    if (saved)  // the stopped batch's own seed, which came from the clock
        plan.Seed = ParseSettings(*saved, WorkFile::PartSettingsOf(options.Out).string()).Seed;

    const int strains = static_cast<int>(plan.Setup.Viruses.size());
    settings.ScenarioHash = ScenarioHash(plan.Setup);
    settings.Strains = strains;
    settings.Runs = options.Runs;
    settings.Turns = options.Turns;
    settings.Seed = plan.Seed;

    const RunSequence all = ShardRuns(options.Runs, settings.Part);
    BatchTally tally(strains);
    std::int64_t bandsRuns = 0;
    BandsTally bands(strains);
    if (plot && options.Resume)
        std::tie(bandsRuns, bands) = LoadBands(options.Out, strains);
    std::optional<WorkFile> work;
    if (!options.Out.empty()) {
        // A run of the working file is kept when it is the next of this
        // batch and could have happened; with a picture, only those whose
        // populations were saved.
        const std::int64_t keep = plot ? bandsRuns : all.Count;
        work.emplace(options.Out, FormatSettings(settings), RunsHeader(strains), options.Resume,
                     [&](std::string_view line) {
                         if (tally.Runs() >= keep)
                             return false;
                         try {
                             const RunResult r = ParseRunLine(line, strains);
                             CheckRunAgainst(r, plan.Seed, plan.TurnLimit);
                             if (r.Run != all.At(tally.Runs()))
                                 return false;
                             tally.Add(r);
                             return true;
                         } catch (const RunLineError &) {
                             return false;
                         }
                     });
        if (plot && tally.Runs() != bandsRuns)
            throw ArenaError(BandsPathOf(options.Out).string()
                             + ": the saved populations do not match the working file's runs; remove the working "
                               "files to start over");
        for (const std::filesystem::path &output : outputs)
            AtomicFiles::RemoveLeftovers(output);
    }
    const std::int64_t kept = tally.Runs();

    ProgressBar bar(all.Count, stderr);
    bar.Update(kept);
    const auto start = std::chrono::steady_clock::now();
    auto bandsSaved = start;
    const std::int64_t delivered = PlayUnderBar(bar, work, [&] {
        return PlayBatch(
            plan, all.After(kept), {.Threads = options.Threads, .Stop = watch.Token(), .Traces = plot},
            [&](const RunResult &r, const PopulationTrace *trace) {
                tally.Add(r);
                if (trace)
                    bands.Add(*trace);
                if (!work)
                    return;
                work->Append(FormatRunLine(r));
                if (plot && std::chrono::steady_clock::now() - bandsSaved >= SaveBandsEvery) {
                    SaveBands(options.Out, *work, tally.Runs(), bands);
                    bandsSaved = std::chrono::steady_clock::now();
                }
            },
            [&](std::int64_t done) { bar.Update(kept + done); });
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (kept + delivered < all.Count) {
        std::string line = "ormic-arena: stopped by " + SignalName(watch.Signal()) + ": "
            + std::to_string(kept + delivered) + " of " + std::to_string(all.Count) + " runs done";
        if (work) {
            work->Sync();
            if (plot)
                SaveBands(options.Out, *work, tally.Runs(), bands);
            line += ", kept in " + work->Path().string() + "; resume with: "
                + ResumeCommand(options.Words, !options.Seed.empty(), plan.Seed);
        } else {
            line += "; nothing is kept without --out";
        }
        std::cerr << line << std::endl;
        return StoppedStatus(watch.Signal());
    }

    const BatchSummary summary = tally.Summary();
    AtomicFiles files;
    if (work)
        files.Stage(SettingsPathOf(options.Out), FormatSettings(settings));
    if (!options.Json.empty())
        files.Stage(options.Json, FormatSummaryJson(summary, settings));
    if (plot)
        files.Stage(options.Plot, [&](const std::filesystem::path &staged) {
            WriteBatchPicture(staged.string(), options.Scenario, plan.Setup, tally, bands.Bands());
        });
    if (work)
        work->Complete(files);  // the runs file last: it says the batch is complete
    files.Commit();
    if (work) {
        work->Finished();
        std::error_code ignored;
        std::filesystem::remove(BandsPathOf(options.Out), ignored);
    }
    if (settings.Part.Count > 1)
        std::cout << "Shard " << ShardName(settings.Part) << ": " << all.Count << " of the batch's " << options.Runs
                  << " runs\n";
    // The pace of this process's own runs; a resumed batch's earlier runs were timed by another.
    std::cout << FormatSummaryTable(summary, settings, kept == 0 ? std::optional<double>(seconds) : std::nullopt);
    return 0;
}

} // namespace ormic
