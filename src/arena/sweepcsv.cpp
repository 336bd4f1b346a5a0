/*
 * Turns the rows, race steps and settings of a sweep into text and back, and joins the files of
 * several shards into one table in split order. Writing and reading are strict mirrors: a row's
 * rate, interval and median come from one helper on both sides, so a line whose figures disagree
 * with its counts is refused. The line parsers throw RunLineError without saying where; the merge
 * adds file and line. Limits that a line alone cannot know, such as the turn limit, the step and
 * the shard, are checked later against the settings.
 */
#include "arena/sweepcsv.h"

#include "arena/csvfields.h"
#include "arena/csvrows.h"
#include "arena/error.h"
#include "arena/runscsv.h"
#include "arena/settingsfile.h"
#include "model/colors.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace ormic {

namespace {

std::string SplitName(Split s)
{
    return "split " + std::to_string(s.Toxic) + "/" + std::to_string(s.Speed) + "/" + std::to_string(s.Vitality);
}

// The fields after the counts, as the counts and the turns give them.
std::string Derived(const SweepRow &row)
{
    // For 50 wins of 200 runs the text starts with 0.250000. Without wins there is no median, and
    // the text ends in a comma, which keeps the field count the same.
    const Interval ci = row.WinInterval();
    return Decimals(row.WinRate(), 6) + ',' + Decimals(ci.Low, 6) + ',' + Decimals(ci.High, 6) + ','
        + (row.MedianTurn ? Decimals(*row.MedianTurn, 1) : std::string());
}

// A median of whole turns as Derived writes it: the turn, then ".0", or
// ".5" for a half. Nothing else, so no sign, no nan or inf, no exponent.
std::optional<double> MedianField(std::string_view field)
{
    // The shortest form is three characters, as in "0.0"; the size test also keeps the look at the
    // last but one character inside the field.
    if (field.size() < 3 || field[field.size() - 2] != '.' || (field.back() != '0' && field.back() != '5'))
        return std::nullopt;
    const auto whole = WholeField<std::int32_t>(field.substr(0, field.size() - 2), 0, INT32_MAX - 1);
    if (!whole)
        return std::nullopt;
    // "57.5" gives 57 + 0.5. Wholes and halves of this size are exact in a double, so Derived can
    // write the same text back.
    return *whole + (field.back() == '5' ? 0.5 : 0.0);
}

// Writer and reader share this list through SweepLayout. The keys scenario, strain, color, step
// and race are handled in this file; the others are left to the shared settings code.
const char *const SweepKeys[] = {"ormic_sweep", "scenario_hash", "scenario", "strains", "strain", "color",
                                 "step",        "runs",          "turns",    "seed",    "engine", "race", "shard"};
const SettingsLayout SweepLayout{"sweep", SweepKeys};

std::string ColorName(TColor color)
{
    // A std::string must not be built from a null pointer, so a colour without a name becomes an
    // empty one.
    const char *name = VirusColorName(color);
    return name ? name : "";
}

} // namespace

std::string FormatSweepLine(const SweepRow &r)
{
    return std::to_string(r.Point.Toxic) + ',' + std::to_string(r.Point.Speed) + ',' + std::to_string(r.Point.Vitality)
        + ',' + std::to_string(r.Runs) + ',' + std::to_string(r.Wins) + ',' + Derived(r);
}

std::string FormatSweepCsv(std::span<const SweepRow> rows)
{
    std::string text = std::string(SweepCsvHeader) + '\n';
    for (const SweepRow &r : rows)
        text += FormatSweepLine(r) + '\n';
    return text;
}

SweepRow ParseSweepLine(std::string_view line)
{
    const std::vector<std::string_view> f = CsvFields(line);
    if (f.size() != 9)
        throw RunLineError("expected 9 fields, found " + std::to_string(f.size()));
    const auto toxic = WholeField(f[0], 0, 100);
    const auto speed = WholeField(f[1], 0, 100);
    const auto vitality = WholeField(f[2], 0, 100);
    if (!toxic || !speed || !vitality || *toxic + *speed + *vitality != 100)
        throw RunLineError("toxic, speed and vitality must be whole numbers 0 ... 100 adding up to 100");
    SweepRow row;
    row.Point = {*toxic, *speed, *vitality};
    const auto runs = WholeField<std::int64_t>(f[3], 1, MaxRuns);
    if (!runs)
        throw RunLineError("runs must be a whole number 1 ... " + std::to_string(MaxRuns));
    // The runs bound the wins, so they are parsed first. Being at least 1, they also keep the win
    // rate from falling back to its value for no runs.
    const auto wins = WholeField<std::int64_t>(f[4], 0, *runs);
    if (!wins)
        throw RunLineError("wins must be a whole number 0 ... runs");
    row.Runs = *runs;
    row.Wins = *wins;
    if (!f[8].empty()) {
        row.MedianTurn = MedianField(f[8]);
        if (!row.MedianTurn)
            throw RunLineError("median_turn must be a number of turns, whole or a half (57.0, 57.5), or empty");
    }
    if (row.MedianTurn.has_value() != (row.Wins > 0))
        throw RunLineError("median_turn must be given exactly when there are wins");
    // The figures are compared as text, not as numbers: for 50 wins of 200, "0.25" is refused
    // where "0.250000" is due. A change to WilsonInterval or to the number of decimals therefore
    // makes sweep files already written unreadable.
    const std::string derived = Derived(row);
    const std::string given = std::string(f[5]) + ',' + std::string(f[6]) + ',' + std::string(f[7]) + ','
        + std::string(f[8]);
    if (given != derived)
        throw RunLineError("win_rate, ci_low, ci_high and median_turn must read " + derived + " for "
                           + std::to_string(row.Wins) + " wins of " + std::to_string(row.Runs) + " runs");
    return row;
}

// Turns count from 0, so under a limit of 100 a median of 99.0 passes and 99.5 is refused. A row
// without a median passes.
void CheckSweepRowAgainst(const SweepRow &row, std::int32_t turnLimit)
{
    // Every victory comes by the last turn, and so does their median.
    if (row.MedianTurn && *row.MedianTurn > turnLimit - 1)
        throw RunLineError("median_turn " + Decimals(*row.MedianTurn, 1) + " lies past the last turn, "
                           + std::to_string(turnLimit - 1));
}

std::string FormatRaceStep(const RaceStep &step)
{
    // Round 2 of split 20/30/50 with 6 runs, two won on turn 41 and one on turn 57, reads
    // "2,20,30,50,6,41:2 57:1". Without victories the line ends in the comma.
    std::string line = std::to_string(step.Round) + ',' + std::to_string(step.Point.Toxic) + ','
        + std::to_string(step.Point.Speed) + ',' + std::to_string(step.Point.Vitality) + ',' + std::to_string(step.Runs)
        + ',';
    // The gap is empty before the first pair only, so no space leads or trails; ParseRaceStep
    // refuses both. It also wants rising turns, which rests on the order Counts() gives.
    const char *gap = "";
    for (const auto &[turn, times] : step.Victories.Counts()) {
        line.append(gap).append(std::to_string(turn)).append(":").append(std::to_string(times));
        gap = " ";
    }
    return line;
}

RaceStep ParseRaceStep(std::string_view line)
{
    const std::vector<std::string_view> f = CsvFields(line);
    if (f.size() != 6)
        throw RunLineError("expected 6 fields, found " + std::to_string(f.size()));
    RaceStep step;
    const auto round = WholeField(f[0], 1, INT32_MAX);
    const auto toxic = WholeField(f[1], 0, 100);
    const auto speed = WholeField(f[2], 0, 100);
    const auto vitality = WholeField(f[3], 0, 100);
    const auto runs = WholeField<std::int64_t>(f[4], 1, MaxRuns);
    if (!round || !toxic || !speed || !vitality || !runs || *toxic + *speed + *vitality != 100)
        throw RunLineError("round, toxic, speed, vitality and runs must be whole numbers in range, the split adding up to 100");
    step.Round = *round;
    step.Point = {*toxic, *speed, *vitality};
    step.Runs = *runs;
    std::string_view pairs = f[5];
    // The least turn the next pair may name: past INT32_MAX after a turn
    // INT32_MAX, which leaves no turn for a pair after it.
    std::int64_t next = 0;
    // With 6 runs, "41:2 57:1" goes like this: 41 is at least 0 and 2 at most 6; then the next
    // turn must be at least 42 and its times at most 4. Rising turns also rule out a turn named
    // twice.
    while (!pairs.empty()) {
        const std::size_t space = pairs.find(' ');
        const std::string_view pair = pairs.substr(0, space);
        pairs = space == std::string_view::npos ? std::string_view() : pairs.substr(space + 1);
        const std::size_t colon = pair.find(':');
        const auto turn = WholeField<std::int64_t>(pair.substr(0, colon), next, INT32_MAX);
        // Without the test for a missing colon, colon + 1 would wrap to 0 and the whole pair would
        // be read as the times. Once the victories equal the runs, the range is 1 ... 0 and no
        // further pair fits.
        const auto times = colon == std::string_view::npos
            ? std::nullopt : WholeField<std::int64_t>(pair.substr(colon + 1), 1, *runs - step.Victories.Total());
        // A space with nothing after it ends the loop, so it has to be caught here; a doubled
        // space shows up as an empty pair without a colon.
        if (!turn || !times || (space != std::string_view::npos && pairs.empty()))
            throw RunLineError("victories must be turn:times pairs by rising turn, no more than the runs");
        step.Victories.Add(static_cast<std::int32_t>(*turn), *times);
        next = *turn + 1;
    }
    return step;
}

std::vector<SweepRow> ParseSweepCsv(std::string_view text, const std::string &file)
{
    return ParseCsvRows<SweepRow>(text, file, SweepCsvHeader, "sweep", ParseSweepLine);
}

SweepSettings SweepSettingsOf(const SweepPlan &plan)
{
    // at() throws std::out_of_range for a strain the scenario lacks; a negative one becomes a huge
    // index and throws too.
    const ScenarioVirus &virus = plan.Batch.Setup.Viruses.at(static_cast<std::size_t>(plan.Strain));
    SweepSettings s;
    // Assigning through the base reference fills the batch part alone and leaves the sweep's own
    // fields to the lines below.
    static_cast<BatchSettings &>(s) = SettingsOf(plan.Batch, plan.Runs, plan.Part);
    // Only the file name is kept, so shards played from different directories still agree on this
    // setting.
    s.Scenario = std::filesystem::path(plan.Batch.File).filename().string();
    // The plan counts strains from 0, the file from 1: strain 0 is written as 1.
    s.Strain = plan.Strain + 1;
    s.Color = virus.Color;
    s.Step = plan.Step;
    s.Race = plan.Race;
    return s;
}

std::string FormatSweepSettings(const SweepSettings &settings)
{
    // The ordered kind of JSON object keeps the keys in the order they are added.
    nlohmann::ordered_json extra;
    extra["scenario"] = settings.Scenario;
    extra["strain"] = settings.Strain;
    extra["color"] = ColorName(settings.Color);
    extra["step"] = settings.Step;
    extra["race"] = settings.Race;
    return FormatSettingsFile(SweepLayout, settings, extra);
}

SweepSettings ParseSweepSettings(std::string_view text, const std::string &file)
{
    const SettingsFile json(SweepLayout, text, file);
    SweepSettings s;
    // The batch part comes first because its number of strains bounds the swept strain below.
    static_cast<BatchSettings &>(s) = json.Batch();
    s.Scenario = json.String("scenario");
    s.Strain = static_cast<int>(json.Whole("strain", 1, s.Strains));
    const std::optional<TColor> color = VirusColorNamed(json.String("color"));
    if (!color)
        throw json.Fail("\"color\" must name a virus colour");
    s.Color = *color;
    // The range turns away zero and negative steps before IsSweepStep sees them; of the rest, 20
    // passes and 30 does not.
    s.Step = static_cast<int>(json.Whole("step", 1, 100));
    if (!IsSweepStep(s.Step))
        throw json.Fail("\"step\" must divide 100");
    s.Race = json.Boolean("race");
    return s;
}

std::vector<SharedSetting> SharedSettings(const SweepSettings &s)
{
    // The cast picks the overload for batch settings; without it this function would call itself
    // without end.
    std::vector<SharedSetting> shared = SharedSettings(static_cast<const BatchSettings &>(s));
    shared.insert(shared.end(), {{"scenario file", s.Scenario},
                                 {"swept strain", std::to_string(s.Strain)},
                                 {"colour", ColorName(s.Color)},
                                 {"step", std::to_string(s.Step)},
                                 {"racing", s.Race ? "on" : "off"}});
    return shared;
}

std::vector<SweepRow> MergeSweepShards(const std::vector<SweepShardFile> &files)
{
    if (files.empty())
        throw ArenaError("merge: no sweep files given");
    RequireOneShardSet(files, "sweep");
    // The first file's settings stand for all from here on, which is why RequireOneShardSet has to
    // run before.
    const SweepSettings &sweep = files.front().Settings;
    const int count = sweep.Part.Count;

    const std::vector<Split> splits = SweepSplits(sweep.Step);
    // Toxicity and speed are enough as a key, since a parsed split adds up to 100 and so fixes its
    // vitality.
    std::map<std::pair<int, int>, std::size_t> position;
    for (std::size_t k = 0; k < splits.size(); ++k)
        position[{splits[k].Toxic, splits[k].Speed}] = k;
    // One slot per split of the whole sweep: a filled slot reveals a duplicate, an empty one a
    // missing row, and the files may come in any order.
    std::vector<std::optional<SweepRow>> rows(splits.size());
    for (const SweepShardFile &f : files) {
        const Shard part = f.Settings.Part;
        for (std::size_t k = 0; k < f.Rows.size(); ++k) {
            const SweepRow &r = f.Rows[k];
            try {
                CheckSweepRowAgainst(r, sweep.Turns);
            } catch (const RunLineError &e) {
                throw ArenaError(f.Name + ": line " + std::to_string(k + 2) + ": " + e.what());
            }
            const std::string where = f.Name + ": " + SplitName(r.Point);
            const auto it = position.find({r.Point.Toxic, r.Point.Speed});
            if (it == position.end())
                throw ArenaError(where + " is not a split of step " + std::to_string(sweep.Step));
            // Step 50 gives six splits, with 50/0/50 at position 3; of two shards it belongs to
            // index 3 % 2 = 1.
            if (static_cast<int>(it->second % static_cast<std::size_t>(count)) != part.Index)
                throw ArenaError(where + " does not belong to shard " + ShardName(part));
            if (rows[it->second])
                throw ArenaError(where + " appears twice");
            // Only racing stops a split short of the runs asked for.
            if (sweep.Race ? r.Runs > sweep.Runs : r.Runs != sweep.Runs)
                throw ArenaError(where + " has " + std::to_string(r.Runs) + " runs, but the sweep gives each split "
                                 + std::to_string(sweep.Runs));
            rows[it->second] = r;
        }
    }
    std::vector<SweepRow> merged;
    // The same remainder names the shard a missing split should have come from, so the message
    // tells which file to look at.
    for (std::size_t k = 0; k < splits.size(); ++k) {
        if (!rows[k])
            throw ArenaError("merge: " + SplitName(splits[k]) + " of shard "
                             + ShardName({static_cast<int>(k % static_cast<std::size_t>(count)), count})
                             + " is missing");
        merged.push_back(*rows[k]);
    }
    return merged;
}

} // namespace ormic
