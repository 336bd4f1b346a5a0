/*
 * Carries a batch, sweep or tournament from its options to its exit status. ShardOf and
 * CheckedOutputs refuse bad requests before any work; PlayCommand then plays under a progress bar
 * and ends in one of two ways: ReportStop after a signal, or FinishKept and the summary when the
 * work is complete. The BatchJob inside the driver holds the rows, and whether it keeps them
 * decides if a message can offer a command to go on with.
 */
#include "arena-cli/playwork.h"

#include "arena-cli/outputs.h"
#include "arena/error.h"

#include "files/files.h"

#include <chrono>
#include <iostream>
#include <utility>

namespace ormic {

Shard ShardOf(const PlayOptions &options, const BatchNames &names)
{
    // Only the lack of --out is refused here; with it, both options pass. A default Shard stands
    // for the whole batch.
    if (options.Out.empty()) {
        if (!options.Shard.empty())
            throw ArenaError("--shard needs --out: a shard's " + std::string(names.Rows) + " reach merge through its "
                             + std::string(names.File));
        if (options.Resume)
            throw ArenaError("--resume needs --out: a " + std::string(names.Batch)
                             + " continues from the working file beside its " + std::string(names.File));
    }
    return options.Shard.empty() ? Shard{} : ParseShard(options.Shard);
}

std::vector<std::filesystem::path> CheckedOutputs(const PlayOptions &options, std::vector<std::filesystem::path> more)
{
    std::vector<std::filesystem::path> outputs;
    if (!options.Out.empty())
        outputs = CompanionsOf(options.Out);
    // `more` is taken by value so that its paths can be moved out. Skipping the empty ones lets a
    // caller pass its optional files without testing them.
    for (std::filesystem::path &file : more)
        if (!file.empty())
            outputs.push_back(std::move(file));
    if (!options.Plot.empty())
        outputs.emplace_back(options.Plot);
    CheckOutputs(outputs, {options.Scenario});
    // What the commit and the job write beside them, by their real names.
    try {
        // These names depend on the finished list of outputs, so they can be checked only now. A
        // failure is turned into a refusal, as nothing has been played yet.
        for (const std::filesystem::path &file : BatchJob::FilesBeside(options.Out, outputs))
            CheckWritable(file);
    } catch (const FileError &e) {
        throw ArenaError(e.what());
    }
    return outputs;
}

namespace {

// Puts a finished batch's files in place by `finish`. A write that fails
// keeps the work (see BatchJob::Finish): its FileError says so, in the
// user's own paths, and names the command that finishes the batch without
// playing anything again.
void FinishKept(BatchJob &job, const PlayOptions &options, const BatchNames &names, std::uint64_t seed,
                const std::function<void()> &finish)
{
    try {
        finish();
    } catch (const FileError &e) {
        // A failed read is not a failed write of the results, so the advice below would not fit
        // it; it goes on unchanged.
        if (e.Reading())
            throw;
        std::string line = e.what();
        if (job.Keeps())
            line += "; the " + std::string(names.Rows) + " played are kept in " + job.WorkPath().string()
                + ": once that is mended, finish the " + std::string(names.Batch)
                + " without playing them again with: "
                + ResumeCommand(options.Words, !options.Seed.empty(), seed);
        else
            line += "; nothing was kept without --out";
        throw FileError(line);
    }
}

} // namespace

int PlayCommand(const CommandWork &command, const PlayOptions &options, const std::vector<std::filesystem::path> &outputs,
                SignalWatch &watch)
{
    // The driver gets the watch's token, through which a signal stops Play.
    BatchDriver driver(command.Work, {options.Out, outputs, options.Resume}, watch.Token());
    if (driver.Cut() > 0)
        std::cerr << "ormic-arena: " << driver.Cut() << " " << command.Names.Rows << " kept in "
                  << driver.Job().WorkPath().string()
                  << " are played again: the picture's populations were saved before them\n";
    // Taken before Play, so it counts just the rows of an earlier process. The bar starts from it,
    // and it decides below whether a pace can be given.
    const std::int64_t kept = command.Kept();
    ProgressBar bar(command.Budget(), stderr, kept);
    command.Show(bar);
    const auto start = std::chrono::steady_clock::now();
    bool complete = false;
    try {
        complete = driver.Play(options.Threads);
    } catch (...) {
        // The bar is left standing however the work ends.
        bar.Finish();
        throw;
    }
    bar.Finish();
    // Covers the playing alone: putting the files in place comes later and does not slow the pace
    // reported.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A stop is an ordinary end, not an exception. The outputs are not put in place.
    if (!complete)
        return ReportStop(watch, driver.Job(), command.Stopped(), options, command.Seed);
    // Outputs is called inside the guarded function, so a FileError from preparing the files gets
    // the same advice as one from writing them. The summary follows only when this has succeeded.
    FinishKept(driver.Job(), options, command.Names, command.Seed, [&] { driver.Finish(command.Outputs()); });
    // The pace of this process's own work; a resumed one's earlier part was timed by another.
    command.Report(kept == 0 ? std::optional<double>(seconds) : std::nullopt);
    return 0;
}

int ReportStop(const SignalWatch &watch, BatchJob &job, const std::string &done, const PlayOptions &options,
               std::uint64_t seed)
{
    // Comes before the line is built, because that line promises that the rows are kept. If
    // syncing throws, the promise is never printed.
    job.Sync();
    std::string line = "ormic-arena: stopped by " + SignalName(watch.Signal()) + ": " + done;
    if (job.Keeps())
        line += ", kept in " + job.WorkPath().string() + "; resume with: " + ResumeCommand(options.Words, !options.Seed.empty(), seed);
    else
        line += "; nothing is kept without --out";
    std::cerr << line << std::endl;
    return StoppedStatus(watch.Signal());
}

} // namespace ormic
