#include "arena-cli/runcommand.h"

#include "arena-cli/arguments.h"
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
#include "arena/batchjob.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <tuple>

namespace ormic {

namespace {

// The populations of a `run --plot` are kept beside its working file.
constexpr std::string_view BandsSide = ".bands";

// Bands of a batch with a picture are saved this often, so a kill loses no more.
constexpr auto SaveBandsEvery = std::chrono::seconds(60);

} // namespace

int Run(const RunOptions &options, SignalWatch &watch)
{
    const BatchNames names{"runs", "runs file", "batch"};
    const Shard part = ShardOf(options, names);
    const bool plot = !options.Plot.empty();
    const std::vector<std::filesystem::path> outputs = CheckedOutputs(options, {options.Json});
    const PictureApplication application(options.Plot);

    const BatchPlan plan = PlanBatch(options, watch, ParseSettings);

    const int strains = static_cast<int>(plan.Setup.Viruses.size());
    const BatchSettings settings = SettingsOf(plan, options.Runs, part);

    const RunSequence all = ShardRuns(options.Runs, settings.Part);
    BatchJob job({FormatSettings(settings), RunsHeader(strains), plot}, options.Out, outputs, options.Resume,
                 watch.Token());
    BatchTally tally(strains);
    BandsTally bands(strains);
    // A run of the working file is kept when it is the next of this batch
    // and could have happened; with a picture, only those whose populations
    // were saved.
    const BatchJob::Resumed resumed = job.ReadRows(
        [&](std::string_view line) {
            try {
                const RunResult r = ParseRunLine(line, strains);
                CheckRunAgainst(r, plan.Rules, plan.Seed, plan.TurnLimit);
                if (tally.Runs() >= all.Count || r.Run != all.At(tally.Runs()))
                    return false;
                tally.Add(r);
                return true;
            } catch (const RunLineError &) {
                return false;
            }
        },
        plot ? std::optional(BandsSide) : std::nullopt);
    if (resumed.Side)
        bands = BandsTally::Load(*resumed.Side, strains, job.WorkPath().string() + std::string(BandsSide));
    if (resumed.Cut > 0)
        std::cerr << "ormic-arena: " << resumed.Cut << " runs kept in " << job.WorkPath().string()
                  << " are played again: the picture's populations were saved before them\n";
    const std::int64_t kept = tally.Runs();

    ProgressBar bar(all.Count, stderr, kept);
    bar.Update(kept);
    const auto start = std::chrono::steady_clock::now();
    auto bandsSaved = start;
    const std::int64_t delivered = PlayUnderBar(bar, job, [&] {
        return PlayBatch(
            plan, all.After(kept), {.Threads = options.Threads, .Stop = job.Token(), .Traces = plot},
            [&](const RunResult &r, const PopulationTrace *trace) {
                tally.Add(r);
                if (trace)
                    bands.Add(*trace);
                job.Append(FormatRunLine(r));
                if (plot && job.Keeps() && std::chrono::steady_clock::now() - bandsSaved >= SaveBandsEvery) {
                    job.SaveSide(BandsSide, bands.Save());
                    bandsSaved = std::chrono::steady_clock::now();
                }
            },
            [&](std::int64_t done) { bar.Update(kept + done); });
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (kept + delivered < all.Count) {
        if (plot && job.Keeps())
            job.SaveSide(BandsSide, bands.Save());
        return ReportStop(watch, job,
                          std::to_string(kept + delivered) + " of " + std::to_string(all.Count) + " runs done",
                          options, plan.Seed);
    }

    const BatchSummary summary = tally.Summary();
    std::vector<BatchJob::Output> files;
    if (!options.Json.empty())
        files.push_back(BatchJob::TextOutput(options.Json, FormatSummaryJson(summary, settings)));
    if (plot)
        files.push_back({options.Plot, [&](const std::filesystem::path &staged) {
                             WriteBatchPicture(staged.string(), options.Scenario, plan.Setup, tally, bands.Bands());
                         }});
    // The populations are saved with every run in: a commit that fails
    // leaves nothing for the next start to play again.
    if (plot && job.Keeps())
        job.SaveSide(BandsSide, bands.Save());
    FinishKept(job, options, names, plan.Seed, [&] { job.Finish(std::move(files)); });
    if (settings.Part.Count > 1)
        std::cout << "Shard " << ShardName(settings.Part) << ": " << all.Count << " of the batch's " << options.Runs
                  << " runs\n";
    // The pace of this process's own runs; a resumed batch's earlier runs were timed by another.
    std::cout << FormatSummaryTable(summary, settings, kept == 0 ? std::optional<double>(seconds) : std::nullopt);
    return 0;
}

} // namespace ormic
