/*
 * Defines the tournament's command line, plays the pairs of splits, and joins the shard files of a
 * tournament. A whole tournament is rated after its pairs are played, and the standings then feed
 * the ratings file, the picture and the report; a shard only writes its pairs. MergeTournament
 * reads the shards' pairs, merges them and rates the result through a plan rebuilt from their
 * settings. TournamentOutputs and RatingsFiles serve both ways, so the paths checked early match
 * the files written later.
 */
#include "arena-cli/tournamentcommand.h"

#include "arena-cli/arguments.h"
#include "arena-cli/outputs.h"
#include "arena-cli/pictures.h"
#include "arena-cli/playwork.h"
#include "arena-cli/progress.h"
#include "arena-cli/tables.h"
#include "arena/batchjob.h"
#include "arena/error.h"
#include "arena/settingsfile.h"
#include "arena/standings.h"
#include "arena/tournamentcsv.h"
#include "arena/tournamentwork.h"

#include <iostream>
#include <optional>

namespace ormic {

namespace {

// The files a tournament's ratings bring: the ratings, and beside them how
// they were made and what they found about the game.
std::vector<std::filesystem::path> RatingsFiles(const std::string &ratings)
{
    // Without a ratings name there is no settings path to derive from it either.
    if (ratings.empty())
        return {};
    return {ratings, SettingsPathOf(ratings)};
}

// The ratings, their settings and the picture: the outputs beside the pairs
// file and its settings. `standings` (none for a shard, which rates nothing)
// must outlive the writing of the set.
std::vector<BatchJob::Output> TournamentOutputs(const std::string &ratings, const std::string &plot,
                                                const TournamentSettings &settings,
                                                const TournamentStandings *standings)
{
    std::vector<BatchJob::Output> files;
    // The settings of the pairs go into the ratings' own settings file, so these also record how
    // the pairs were played.
    const std::string pairsSettings = FormatTournamentSettings(settings);
    // The standings are dereferenced only for ratings or a picture. A shard passes null, so it
    // must come with neither; PlayTournamentCommand refuses that combination at the start.
    if (!ratings.empty()) {
        files.push_back(BatchJob::TextOutput(ratings, FormatRatingsCsv(*standings)));
        files.push_back(BatchJob::TextOutput(SettingsPathOf(ratings), FormatRatingsSettings(*standings, pairsSettings)));
    }
    // The ratings texts are finished by now, but the picture is drawn later from a reference to
    // the settings, which therefore has to stay alive as long as the standings.
    if (!plot.empty())
        files.push_back({plot, [&settings, standings](const std::filesystem::path &staged) {
                             WriteTournamentPicture(staged.string(), settings, *standings);
                         }});
    return files;
}

// Gives a merge the plan that RateTournament asks for, built from the saved settings without
// reading the scenario file. The setup gets two default viruses, one for each strain of a
// tournament, and fields not set here, such as the part, keep their defaults.
TournamentPlan PlanOf(const TournamentSettings &s)
{
    TournamentPlan plan;
    plan.Batch.File = s.Scenario;
    plan.Batch.Setup.Viruses.resize(2);
    plan.Batch.Seed = s.Seed;
    plan.Batch.TurnLimit = s.Turns;
    plan.Batch.Rules = s.Rules;
    plan.Step = s.Step;
    plan.Runs = s.Runs;
    plan.Race = s.Race;
    return plan;
}

} // namespace

CLI::App *AddTournamentCommand(CLI::App &app, TournamentOptions &options)
{
    CLI::App *command = app.add_subcommand(
        "tournament", "play every split of the 100 points against every other in a two-strain scenario, and rate them");
    // CLI11 writes into these fields when it parses, so options must outlive the parsing and
    // already hold its defaults here.
    command->add_option("SCENARIO", options.Scenario, "scenario file (JSON) of exactly two strains")->required();
    command->add_option("--step", options.Step, "every parameter a multiple of S, which must divide 100 (5 or more)")
        ->capture_default_str()
        ->check(WholeNumber(1, 100));
    // The minimum is 2, which gives one run with each split in strain 1's place.
    command->add_option("--runs", options.Runs, "runs per pair, even: half with each split in strain 1's place")
        ->capture_default_str()
        ->check(WholeNumber(2, MaxRuns));
    AddPlayOptions(*command, options);
    command->add_option("--shard", options.Shard, "play only shard K of M (0 <= K < M): pairs k with k % M == K")
        ->check(ShardText("--shard"));
    command->add_option("--out", options.Out, "write one line per pair to this CSV file, the settings beside it")
        ->check(FileName("--out"));
    command->add_option("--ratings", options.Ratings, "write one line per split, best first, to this CSV file")
        ->check(FileName("--ratings"));
    command->add_option("--plot", options.Plot, "draw the splits' Nash mass, ratings and payoffs (.svg or .png)")
        ->check(FileName("--plot"));
    command->add_flag("--race", options.Race,
                      "stop each pair once a confidence sequence that holds at every look says who is stronger");
    command->add_flag("--resume", options.Resume,
                      "continue the stopped tournament of --out from its working file, or start it when there is none");
    return command;
}

int PlayTournamentCommand(const TournamentOptions &options, SignalWatch &watch)
{
    TournamentPlan plan;
    const BatchNames names{"pairs", "pairs file", "tournament"};
    plan.Part = ShardOf(options, names);
    // Refused before any work is made, because ratings need all the pairs. When both options are
    // given, the message names --ratings.
    if (plan.Part.Count > 1 && (!options.Ratings.empty() || !options.Plot.empty()))
        throw ArenaError(std::string(options.Ratings.empty() ? "--plot" : "--ratings")
                         + ": a shard holds some of the pairs; rate them once merge has joined the shards");
    // The ratings and their settings file are checked with the other outputs before play begins,
    // so a bad path does not surface only after the last run.
    const std::vector<std::filesystem::path> outputs = CheckedOutputs(options, RatingsFiles(options.Ratings));
    const PictureApplication application(options.Plot);

    plan.Batch = PlanBatch(options, watch, ParseTournamentSettings);
    plan.Step = options.Step;
    plan.Runs = options.Runs;
    plan.Race = options.Race;
    TournamentWork work(plan);
    // Rated once every pair is in, and only the whole tournament.
    std::optional<TournamentStandings> standings;
    // This sum and the standings are filled by the Outputs callback and read by Report. Outputs
    // therefore has to run first, and only once, since it adds to the sum without resetting it.
    std::int64_t runs = 0;
    return PlayCommand(
        {.Work = work,
         .Names = names,
         .Seed = plan.Batch.Seed,
         .Budget = [&] { return TournamentBudget(plan); },
         .Kept = [&] { return work.KeptRuns(); },
         .Show =
             [&](ProgressBar &bar) {
                 bar.Update(work.KeptRuns());
                 // The callback keeps using the bar and the work, so both must last as long as
                 // progress is reported. The kept runs stay out of the pace, and the count of
                 // pairs is appended to the common progress line.
                 work.OnProgress = [&](const TournamentProgress &p) {
                     bar.Show(FormatProgress(p.Played, p.Budget, bar.Seconds(), work.KeptRuns())
                              + "  " + std::to_string(p.Done) + "/" + std::to_string(p.Pairs) + " pairs");
                 };
             },
         .Stopped =
             [&] {
                 return std::to_string(work.Finished().size()) + " of " + std::to_string(work.Pairs()) + " pairs done";
             },
         .Outputs =
             [&] {
                 // These rows end with the callback. What the picture needs later is kept in the
                 // standings outside it, because its function is called after this one has
                 // returned.
                 const std::vector<PairRow> rows = work.Finished();
                 for (const PairRow &row : rows)
                     runs += row.Runs;
                 if (plan.Part.Count == 1)
                     standings = RateTournament(plan, rows);
                 // Null for a shard, which has asked for neither ratings nor a picture and so
                 // never needs the standings.
                 return TournamentOutputs(options.Ratings, options.Plot, work.Settings(),
                                          standings ? &*standings : nullptr);
             },
         .Report =
             [&](std::optional<double>) {
                 // The time is not used: this report gives the turns without a pace. For a shard,
                 // the size of the full tournament is worked out from the step, and the standings,
                 // which are empty then, are left alone.
                 if (plan.Part.Count > 1)
                     std::cout << "Shard " << ShardName(plan.Part) << ": " << work.Pairs() << " of the tournament's "
                               << TournamentPairs(plan.Step).size() << " pairs, " << runs << " runs\n";
                 else
                     std::cout << FormatTournamentReport(work.Settings(), *standings, runs, work.Result().TurnsSimulated);
             }},
        options, outputs, watch);
}

int MergeTournament(const std::vector<std::string> &files, const std::string &out, const std::string &ratings,
                    const std::string &plot)
{
    std::vector<std::filesystem::path> outputs;
    // Each file name that was given brings its settings path with it. With no names at all the
    // list stays empty and only the report is printed.
    if (!out.empty())
        outputs = {out, SettingsPathOf(out)};
    for (const std::filesystem::path &file : RatingsFiles(ratings))
        outputs.push_back(file);
    if (!plot.empty())
        outputs.emplace_back(plot);
    CheckOutputs(outputs, ShardInputs(files));
    const PictureApplication application(plot);

    std::vector<PairsShardFile> shards;
    for (const std::string &name : files) {
        // Each shard brings the settings saved with it and its parsed pairs, so the merge has both
        // at hand.
        shards.push_back({name, ReadSettingsOf(name, ParseTournamentSettings),
                          ParsePairsCsv(ReadWholeFile(name), name)});
    }
    const std::vector<PairRow> rows = MergePairsShards(shards);
    // A copy of the first shard's settings, so at least one file is needed; its part is then reset
    // because the result covers the whole tournament.
    TournamentSettings settings = shards.front().Settings;
    settings.Part = {};
    // The ratings are computed from the merged pairs, as shards carry none of their own.
    const TournamentStandings standings = RateTournament(PlanOf(settings), rows);
    // The picture's function points to settings and standings, both locals that outlast this call.
    WriteMergedSet(outputs, TournamentOutputs(ratings, plot, settings, &standings), out, FormatPairsCsv(rows),
                   FormatTournamentSettings(settings));
    std::int64_t runs = 0;
    for (const PairRow &row : rows)
        runs += row.Runs;
    // No runs were simulated here, so zero turns are passed and the report leaves that line out.
    std::cout << FormatTournamentReport(settings, standings, runs, 0);
    return 0;
}

} // namespace ormic
