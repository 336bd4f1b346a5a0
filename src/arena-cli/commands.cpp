/*
 * Turns the command line into one of four commands and the way it ends into an exit status.
 * ArenaMain wraps the whole: Dispatch declares the options, parses them and calls Run, Sweep,
 * PlayTournamentCommand or Merge; what these throw becomes a line on stderr with status 1 or 2,
 * and standard output is checked last. Merge tells the kind of its shards by the first line of the
 * first one, hands pairs and sweep files on, and joins runs files here in one pass that fills a
 * tally and, with --out, the runs file too.
 */
#include "arena-cli/commands.h"

#include "arena-cli/arguments.h"
#include "arena-cli/outputs.h"
#include "arena/report.h"
#include "arena-cli/tables.h"
#include "arena-cli/runcommand.h"
#include "arena-cli/signals.h"
#include "arena-cli/sweepcommand.h"
#include "arena-cli/tournamentcommand.h"
#include "arena/error.h"
#include "arena/runscsv.h"
#include "arena/settingsfile.h"
#include "arena/shards.h"
#include "arena/sweepcsv.h"
#include "arena/tally.h"
#include "arena/tournamentcsv.h"
#include "arena/batchjob.h"
#include "arena-cli/pictures.h"
#include "files/files.h"
#include "language/language.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <iostream>
#include <new>

namespace ormic {

namespace {

// Filled by the parser in Dispatch. An empty string means the option was left out, which stays
// unambiguous because FileName refuses an empty value. Files holds at least one name, since RUNS
// is required; Merge counts on that when it takes front().
struct MergeOptions {
    std::vector<std::string> Files;
    std::string Out;
    std::string Json;
    std::string Plot;
    std::string Ratings;
};

int Merge(const MergeOptions &options)
{
    // The first shard's first line tells the kind of the batch.
    const std::string first = FirstLineOf(options.Files.front());
    // The first file alone decides the branch. Each branch refuses the options its kind has no use
    // for before it hands over, so such an option is never silently dropped.
    if (IsPairsText(first)) {
        if (!options.Json.empty())
            throw ArenaError("--json: a tournament has no summary file; its ratings file (--ratings) is the summary");
        return MergeTournament(options.Files, options.Out, options.Ratings, options.Plot);
    }
    if (!options.Ratings.empty())
        throw ArenaError("--ratings: only a tournament's pairs files are rated");
    if (first == SweepCsvHeader) {
        if (!options.Json.empty())
            throw ArenaError("--json: a sweep has no summary file; its sweep file is the summary");
        return MergeSweep(options.Files, options.Out, options.Plot);
    }
    if (!options.Plot.empty())
        throw ArenaError("--plot: runs files do not hold the populations turn by turn; draw a batch with run --plot");
    // Stays empty without --out and --json: then no job is made and the table on stdout is the
    // only result. With --out all.csv --json sum.json it holds three paths: all.csv, the settings
    // file beside it, and sum.json.
    std::vector<std::filesystem::path> outputs;
    if (!options.Out.empty())
        outputs = {options.Out, SettingsPathOf(options.Out)};
    if (!options.Json.empty())
        outputs.emplace_back(options.Json);
    CheckOutputs(outputs, ShardInputs(options.Files));

    // The shards are read side by side, a line at a time: memory does not
    // grow with the runs.
    std::vector<std::unique_ptr<RunsReader>> readers;
    // Each source calls its reader through a plain pointer. The readers sit behind unique_ptr so
    // that their addresses hold while the vector grows, and they must live until the merge is
    // over.
    std::vector<ShardSource> sources;
    for (const std::string &name : options.Files) {
        readers.push_back(std::make_unique<RunsReader>(name));
        sources.push_back({name, ReadSettingsOf(name, ParseSettings),
                           readers.back()->Strains(), [reader = readers.back().get()] { return reader->Next(); }});
    }
    // The first shard's settings stand for the batch. Their Part is reset to the default, which
    // means the whole batch, so that the merged files do not describe themselves as one shard.
    BatchSettings settings = sources.front().Settings;
    settings.Part = {};
    BatchTally tally(settings.Strains);
    // Reads the shards to their end, so it can be called only once: either just below, when there
    // is no runs file, or from the callback that writes that file. The tally is complete only
    // after that call.
    auto merge = [&](const std::function<void(const RunResult &)> &more) {
        MergeShardStreams(sources, [&](const RunResult &r) {
            tally.Add(r);
            more(r);
        });
    };
    // The runs file is written as the runs come, and put in place last,
    // by a job of its own: the outputs' locks, a set a stopped commit left.
    std::optional<BatchJob> job;
    // Made only when there is something to write, and before the pass, so the job's locks are held
    // before a long read begins.
    if (!outputs.empty())
        job.emplace(BatchJob::WriteOnly{}, FormatSettings(settings), options.Out, outputs);
    // Without a runs file nothing else would drive the pass, and the tally has to be full before
    // the JSON summary is written from it.
    if (options.Out.empty())
        merge([](const RunResult &) {});
    if (job) {
        std::vector<BatchJob::Output> files;
        // The summary is taken when the callback is called, not when it is listed here. With --out
        // the tally fills only inside the runs callback, so that one has to run before this one.
        if (!options.Json.empty())
            files.push_back({options.Json, [&](const std::filesystem::path &staged) {
                                 WriteFile(staged, FormatSummaryJson(tally.Summary(), settings), options.Json);
                             }});
        // Left as an empty function without --out, which tells Finish that there are no rows to
        // write.
        std::function<void(const std::filesystem::path &)> runs;
        if (!options.Out.empty())
            runs = [&](const std::filesystem::path &staged) {
                FileWriter out(staged, options.Out);
                out.Write(RunsHeader(settings.Strains) + '\n');
                merge([&](const RunResult &r) { out.Write(FormatRunLine(r) + '\n'); });
                out.Close();
            };
        job->Finish(std::move(files), runs);
    }
    // Printed only after Finish has returned: a failure to write the files throws past this point
    // and leaves no table that would look like success.
    const BatchSummary summary = tally.Summary();
    std::cout << FormatSummaryTable(summary, settings, std::nullopt);
    return 0;
}

// Standard output, checked once everything is printed: output that did not
// arrive is a failure, as with any standard tool.
int CheckedStdout(int status)
{
    // The C++ stream is flushed first, since what it holds may pass into the C buffer, which is
    // flushed next. ferror catches a write that failed earlier even when the last flush succeeds.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Copied at once: writing the message to stderr may itself change errno.
        const int error = errno;
        std::cerr << "ormic-arena: cannot write to standard output: " << std::strerror(error) << "\n";
        // A failure already found keeps its status: 2 stays 2, and only 0 turns into 1.
        return status == 0 ? 1 : status;
    }
    return status;
}

// The parser keeps references to the variables named in add_option and fills them during parse.
// They are therefore locals of this function, alive until the chosen command returns.
int Dispatch(int argc, char **argv, SignalWatch &watch)
{
    CLI::App app{"Plays seeded batches of Ormic runs from a scenario file and summarizes them.", "ormic-arena"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("ormic-arena ") + ORMIC_VERSION, "print the version and stop");
    // Without the program's name, as ParseErrorText expects. The Words of the options below do
    // include it, since they must make up a command that can be run again.
    const std::vector<std::string> words(argv + 1, argv + argc);

    RunOptions run;
    run.Words.assign(argv, argv + argc);
    CLI::App *runCommand = app.add_subcommand("run", "play a batch of runs of a scenario");
    runCommand->add_option("SCENARIO", run.Scenario, "scenario file (JSON)")->required();
    runCommand->add_option("--runs", run.Runs, "number of runs")
        ->capture_default_str()
        ->check(WholeNumber(1, MaxRuns));
    AddPlayOptions(*runCommand, run);
    runCommand->add_option("--out", run.Out, "write one line per run to this CSV file, the settings beside it")
        ->check(FileName("--out"));
    runCommand->add_option("--json", run.Json, "write the summary to this JSON file")->check(FileName("--json"));
    // With 1/3 the shard plays runs 1, 4, 7 and so on, and shards 0/3, 1/3 and 2/3 together cover
    // each run once. The text is stored as given.
    runCommand->add_option("--shard", run.Shard, "play only shard K of M (0 <= K < M): runs i with i % M == K")
        ->check(ShardText("--shard"));
    runCommand->add_option("--plot", run.Plot, "draw the populations and victory turns (.svg or .png)")
        ->check(FileName("--plot"));
    runCommand->add_flag("--resume", run.Resume,
                         "continue the stopped batch of --out from its working file, or start it when there is none");

    SweepOptions sweep;
    sweep.Words = run.Words;
    CLI::App *sweepCommand = AddSweepCommand(app, sweep);

    TournamentOptions tournament;
    tournament.Words = run.Words;
    CLI::App *tournamentCommand = AddTournamentCommand(app, tournament);
    MergeOptions merge;
    CLI::App *mergeCommand = app.add_subcommand("merge", "join the runs files of a batch's shards into its summary");
    // Takes one name or more. The first name's content chooses how all of them are joined.
    mergeCommand->add_option("RUNS", merge.Files, "runs files of the shards, each with its settings beside it")
        ->required();
    mergeCommand->add_option("--out", merge.Out, "write the whole batch's runs to this CSV file")->check(FileName("--out"));
    mergeCommand->add_option("--json", merge.Json, "write the summary to this JSON file")->check(FileName("--json"));
    mergeCommand->add_option("--plot", merge.Plot, "draw a merged sweep's or tournament's picture (.svg or .png)")
        ->check(FileName("--plot"));
    mergeCommand->add_option("--ratings", merge.Ratings, "write a merged tournament's ratings to this CSV file")
        ->check(FileName("--ratings"));
    // For these three, parse accepts left-over words, and the loop after it refuses them in the
    // order given. Merge is not among them: its list of RUNS takes further words as file names.
    for (CLI::App *command : {runCommand, sweepCommand, tournamentCommand})
        command->allow_extras();
    // Only the pictures have words to translate: the terminal's messages
    // are English, the CSV and JSON files are the same in any language.
    std::string language;
    // The four commands can share one variable because exactly one of them is required on a
    // command line. It stays empty when the option is not given.
    for (CLI::App *command : {runCommand, sweepCommand, tournamentCommand, mergeCommand})
        command->add_option("--language", language, LanguageOptionHelp)->check(CLI::IsMember({"ru", "en"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // --help and --version also arrive as exceptions, with the success code. CLI11 prints
        // their text in exit, and the status returned is 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e);
        // CLI11's own text names left-over words last first; they are said as given.
        const bool extras = dynamic_cast<const CLI::ExtrasError *>(&e) != nullptr;
        std::cerr << "ormic-arena: " << (extras ? ExtrasText(app.remaining(true)) : ParseErrorText(e, words))
                  << " (see ormic-arena --help)\n";
        return 2;
    }
    // Checked by the parser: a language is chosen, from the option or the locale.
    SetPictureLanguage(ChooseLanguage(QString::fromStdString(language)).value_or(Language::Russian));
    // A command that was not named has nothing left over, so only the parsed one can be refused
    // here.
    for (CLI::App *command : {runCommand, sweepCommand, tournamentCommand})
        if (command->parsed() && !command->remaining().empty()) {
            std::cerr << "ormic-arena: " << ExtrasText(command->remaining()) << " (see ormic-arena --help)\n";
            return 2;
        }
    if (sweepCommand->parsed())
        return Sweep(sweep, watch);
    if (tournamentCommand->parsed())
        return PlayTournamentCommand(tournament, watch);
    // One command was required and two are ruled out above, so what is not run is merge.
    return runCommand->parsed() ? Run(run, watch) : Merge(merge);
}

} // namespace

// Status 2 means the request was refused, 1 that the machine or the program failed. The handlers
// go from the particular to the general: std::bad_alloc is a std::exception, so the last handler
// would take it if it came first.
int ArenaMain(int argc, char **argv)
{
    int status = 0;
    try {
        // Lives inside the try block, so it is gone before a handler prints and before standard
        // output is checked.
        SignalWatch watch;
        status = Dispatch(argc, argv, watch);
    } catch (const ArenaError &e) {
        std::cerr << "ormic-arena: " << e.what() << "\n";
        status = 2;
    } catch (const ScenarioError &e) {
        std::cerr << "ormic-arena: " << e.what() << "\n";
        status = 2;
    } catch (const FileError &e) {
        // An input that cannot be read is refused; an output that was
        // checked but could not be written is the disk's fault, not the input's.
        std::cerr << "ormic-arena: " << e.what() << "\n";
        status = e.Reading() ? 2 : 1;
    } catch (const std::bad_alloc &) {
        std::cerr << "ormic-arena: out of memory; nothing was wrong with the input, the machine ran short\n";
        status = 1;
    } catch (const std::exception &e) {
        std::cerr << "ormic-arena: internal error, not a fault of the input: " << e.what() << "\n";
        status = 1;
    }
    return CheckedStdout(status);
}

} // namespace ormic
