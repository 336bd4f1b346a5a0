/*
 * Writes and reads the rows and settings of a tournament, and joins the files of its shards into
 * one list. A row is checked in two stages: ParsePairLine tests what the line alone can show, and
 * MergePairsShards tests it against the step, shard and runs in the settings beside it. The merge
 * places a row by its pair's position among all pairs, so the order of files and rows does not
 * matter, and gaps and repeats show up.
 */
#include "arena/tournamentcsv.h"

#include "arena/csvfields.h"
#include "arena/csvrows.h"
#include "arena/error.h"
#include "arena/settingsfile.h"

#include <filesystem>
#include <map>

namespace ormic {

namespace {

std::string PairSplitText(Split s)
{
    return std::to_string(s.Toxic) + "/" + std::to_string(s.Speed) + "/" + std::to_string(s.Vitality);
}

std::string PairName(const SplitPair &p)
{
    return "pair " + PairSplitText(p.A) + " v " + PairSplitText(p.B);
}

// Splits in SweepSplits' order: by toxicity, then speed.
bool SplitBefore(Split a, Split b)
{
    // Vitality needs no comparison: the three add up to 100, so splits alike in toxicity and speed
    // are the same split. For equal splits this is false, which is how ParsePairLine refuses a
    // split against itself.
    return a.Toxic != b.Toxic ? a.Toxic < b.Toxic : a.Speed < b.Speed;
}

// f must hold three fields. The sum is tested only once all three are known to be numbers: 20, 30,
// 50 passes, while 20, 30, 40 gives nothing.
std::optional<Split> SplitFields(std::span<const std::string_view> f)
{
    const auto toxic = WholeField(f[0], 0, 100);
    const auto speed = WholeField(f[1], 0, 100);
    const auto vitality = WholeField(f[2], 0, 100);
    if (!toxic || !speed || !vitality || *toxic + *speed + *vitality != 100)
        return std::nullopt;
    return Split{*toxic, *speed, *vitality};
}

const char *const TournamentKeys[] = {"ormic_tournament", "scenario_hash", "scenario", "strains", "step", "runs",
                                      "turns",            "seed",          "engine",   "race",    "shard"};
const SettingsLayout TournamentLayout{"tournament", TournamentKeys};

// The plan a tournament's settings describe, as far as its rows need it.
TournamentPlan PlanOf(const TournamentSettings &s)
{
    // Batch keeps its defaults: the plan serves PairRowPossible, which needs only the runs and the
    // racing, and is not one to play.
    TournamentPlan plan;
    plan.Step = s.Step;
    plan.Runs = s.Runs;
    plan.Race = s.Race;
    plan.Part = s.Part;
    return plan;
}

} // namespace

std::string FormatPairLine(const PairRow &r)
{
    std::string line;
    for (const Split s : {r.Pair.A, r.Pair.B})
        line += std::to_string(s.Toxic) + ',' + std::to_string(s.Speed) + ',' + std::to_string(s.Vitality) + ',';
    return line + std::to_string(r.Runs) + ',' + std::to_string(r.WinsA) + ',' + std::to_string(r.WinsB) + ','
        + std::to_string(r.Draws);
}

std::string FormatPairsCsv(std::span<const PairRow> rows)
{
    std::string text = std::string(PairsCsvHeader) + '\n';
    for (const PairRow &r : rows)
        text += FormatPairLine(r) + '\n';
    return text;
}

PairRow ParsePairLine(std::string_view line)
{
    const std::vector<std::string_view> f = CsvFields(line);
    if (f.size() != 10)
        throw RunLineError("expected 10 fields, found " + std::to_string(f.size()));
    const auto a = SplitFields(std::span(f).subspan(0, 3));
    const auto b = SplitFields(std::span(f).subspan(3, 3));
    if (!a || !b)
        throw RunLineError("each split's toxic, speed and vitality must be whole numbers 0 ... 100 adding up to 100");
    if (!SplitBefore(*a, *b))
        throw RunLineError("split A must come before split B (by toxicity, then speed), and differ from it");
    PairRow row;
    row.Pair = {*a, *b};
    const auto runs = WholeField<std::int64_t>(f[6], 1, MaxRuns);
    const auto winsA = WholeField<std::int64_t>(f[7], 0, MaxRuns);
    const auto winsB = WholeField<std::int64_t>(f[8], 0, MaxRuns);
    const auto draws = WholeField<std::int64_t>(f[9], 0, MaxRuns);
    if (!runs || !winsA || !winsB || !draws)
        throw RunLineError("runs, wins_a, wins_b and draws must be whole numbers, runs at least 1");
    // The outcomes must account for every run: 100 runs may be 55, 41 and 4, while 55, 41 and 3 is
    // refused. Whether a pair could stop after that many runs depends on the settings and is left
    // to the merge.
    if (*winsA + *winsB + *draws != *runs)
        throw RunLineError("wins_a, wins_b and draws must add up to the runs, " + std::to_string(*runs));
    row.Runs = *runs;
    row.WinsA = *winsA;
    row.WinsB = *winsB;
    row.Draws = *draws;
    return row;
}

std::vector<PairRow> ParsePairsCsv(std::string_view text, const std::string &file)
{
    return ParseCsvRows<PairRow>(text, file, PairsCsvHeader, "pairs", ParsePairLine);
}

TournamentSettings TournamentSettingsOf(const TournamentPlan &plan)
{
    TournamentSettings s;
    static_cast<BatchSettings &>(s) = SettingsOf(plan.Batch, plan.Runs, plan.Part);
    // Only the file name is kept, so the directory a shard was run from does not set it apart from
    // the others.
    s.Scenario = std::filesystem::path(plan.Batch.File).filename().string();
    s.Step = plan.Step;
    s.Race = plan.Race;
    return s;
}

std::string FormatTournamentSettings(const TournamentSettings &settings)
{
    nlohmann::ordered_json extra;
    extra["scenario"] = settings.Scenario;
    extra["step"] = settings.Step;
    extra["race"] = settings.Race;
    return FormatSettingsFile(TournamentLayout, settings, extra);
}

TournamentSettings ParseTournamentSettings(std::string_view text, const std::string &file)
{
    const SettingsFile json(TournamentLayout, text, file);
    TournamentSettings s;
    static_cast<BatchSettings &>(s) = json.Batch();
    if (s.Strains != 2)
        throw json.Fail("\"strains\" must be 2: a tournament is played by two strains");
    s.Scenario = json.String("scenario");
    s.Step = static_cast<int>(json.Whole("step", 1, 100));
    s.Race = json.Boolean("race");
    // The same rule as in CheckTournamentPlan, needed here because the merge works out the looks
    // from these runs.
    if (s.Runs % 2 != 0)
        throw json.Fail("\"runs\" must be even");
    // The step is tested first so that SweepSplits gets only one that passed; a step of 4 would
    // give 351 splits, more than the 231 allowed.
    if (!IsSweepStep(s.Step) || SweepSplits(s.Step).size() > MaxTournamentSplits)
        throw json.Fail("\"step\" must divide 100 and be at least 5");
    return s;
}

std::vector<SharedSetting> SharedSettings(const TournamentSettings &s)
{
    // The cast picks the overload for the batch's settings; without it this function would call
    // itself.
    std::vector<SharedSetting> shared = SharedSettings(static_cast<const BatchSettings &>(s));
    shared.insert(shared.end(), {{"scenario file", s.Scenario},
                                 {"step", std::to_string(s.Step)},
                                 {"racing", s.Race ? "on" : "off"}});
    return shared;
}

bool IsPairsText(std::string_view firstLine)
{
    // The comparison is exact, so the line must come without its line break.
    return firstLine == PairsCsvHeader;
}

std::vector<PairRow> MergePairsShards(const std::vector<PairsShardFile> &files)
{
    // An empty list is refused first, since the first file's settings stand for the whole set
    // below.
    if (files.empty())
        throw ArenaError("merge: no pairs files given");
    RequireOneShardSet(files, "tournament");
    const TournamentSettings &first = files.front().Settings;
    const int count = first.Part.Count;

    const std::vector<SplitPair> pairs = TournamentPairs(first.Step);
    // Keyed by toxicity and speed alone, which fix the vitality. A pair with its splits the wrong
    // way round is not found.
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, std::size_t> position;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        position[{{pairs[k].A.Toxic, pairs[k].A.Speed}, {pairs[k].B.Toxic, pairs[k].B.Speed}}] = k;
    std::vector<std::optional<PairRow>> rows(pairs.size());
    for (const PairsShardFile &f : files) {
        const TournamentPlan plan = PlanOf(f.Settings);
        for (std::size_t line = 0; line < f.Rows.size(); ++line) {
            const PairRow &r = f.Rows[line];
            const std::string where = f.Name + ": line " + std::to_string(line + 2) + ": " + PairName(r.Pair);
            const auto it = position.find({{r.Pair.A.Toxic, r.Pair.A.Speed}, {r.Pair.B.Toxic, r.Pair.B.Speed}});
            if (it == position.end())
                throw ArenaError(where + " is not a pair of step " + std::to_string(first.Step));
            // Pair k belongs to shard k % count: of 3 shards, pair 7 goes to index 1.
            if (static_cast<int>(it->second % static_cast<std::size_t>(count)) != f.Settings.Part.Index)
                throw ArenaError(where + " does not belong to shard " + ShardName(f.Settings.Part));
            // The slots are shared by all the files, so a repeat is caught within one file and
            // across two.
            if (rows[it->second])
                throw ArenaError(where + " appears twice");
            if (!PairRowPossible(plan, r))
                throw ArenaError(where + ": " + std::to_string(r.Runs) + " runs with these outcomes cannot end a pair of "
                                 + (first.Race ? "a race of at most " : "") + std::to_string(first.Runs) + " runs");
            rows[it->second] = r;
        }
    }
    std::vector<PairRow> merged;
    merged.reserve(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // The position of a gap gives its shard by the same remainder, so the message says which
        // shard's file lacks the pair.
        if (!rows[k])
            throw ArenaError("merge: " + PairName(pairs[k]) + " of shard "
                             + ShardName({static_cast<int>(k % static_cast<std::size_t>(count)), count})
                             + " is missing");
        merged.push_back(*rows[k]);
    }
    return merged;
}

} // namespace ormic
