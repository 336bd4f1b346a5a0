#include "arena/sweepcsv.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "arena/runscsv.h"
#include "arena/shards.h"
#include "model/colors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace ormic {

namespace {

std::string Decimals(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string SplitName(Split s)
{
    return "split " + std::to_string(s.Toxic) + "/" + std::to_string(s.Speed) + "/" + std::to_string(s.Vitality);
}

// The fields after the counts, as the counts and the turns give them.
std::string Derived(const SweepRow &row)
{
    const Interval ci = row.WinInterval();
    return Decimals(row.WinRate(), 6) + ',' + Decimals(ci.Low, 6) + ',' + Decimals(ci.High, 6) + ','
        + (row.MedianTurn ? Decimals(*row.MedianTurn, 1) : std::string());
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
    const auto wins = WholeField<std::int64_t>(f[4], 0, *runs);
    if (!wins)
        throw RunLineError("wins must be a whole number 0 ... runs");
    row.Runs = *runs;
    row.Wins = *wins;
    if (!f[8].empty()) {
        double turn = 0;
        const auto [stop, error] = std::from_chars(f[8].data(), f[8].data() + f[8].size(), turn);
        if (error != std::errc() || stop != f[8].data() + f[8].size())
            throw RunLineError("median_turn must be a number or empty");
        row.MedianTurn = turn;
    }
    if (row.MedianTurn.has_value() != (row.Wins > 0))
        throw RunLineError("median_turn must be given exactly when there are wins");
    const std::string derived = Derived(row);
    const std::string given = std::string(f[5]) + ',' + std::string(f[6]) + ',' + std::string(f[7]) + ','
        + std::string(f[8]);
    if (given != derived)
        throw RunLineError("win_rate, ci_low, ci_high and median_turn must read " + derived + " for "
                           + std::to_string(row.Wins) + " wins of " + std::to_string(row.Runs) + " runs");
    return row;
}

std::vector<SweepRow> ParseSweepCsv(std::string_view text, const std::string &file)
{
    std::vector<SweepRow> rows;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        auto fail = [&](const std::string &what) {
            return ArenaError(file + ": line " + std::to_string(lineNumber) + ": " + what);
        };
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            throw fail("the line does not end: the file is cut short");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (lineNumber == 1) {
            if (line != SweepCsvHeader)
                throw fail("not a sweep file: the header must be " + std::string(SweepCsvHeader));
            continue;
        }
        try {
            rows.push_back(ParseSweepLine(line));
        } catch (const RunLineError &e) {
            throw fail(e.what());
        }
    }
    if (lineNumber == 0)
        throw ArenaError(file + ": empty file, not a sweep file");
    return rows;
}

SweepSettings SweepSettingsOf(const SweepPlan &plan)
{
    const ScenarioVirus &virus = plan.Batch.Setup.Viruses.at(static_cast<std::size_t>(plan.Strain));
    SweepSettings s;
    s.ScenarioHash = ScenarioHash(plan.Batch.Setup);
    s.Scenario = std::filesystem::path(plan.Batch.File).filename().string();
    s.Strains = static_cast<int>(plan.Batch.Setup.Viruses.size());
    s.Strain = plan.Strain + 1;
    s.Color = virus.Color;
    s.Step = plan.Step;
    s.Runs = plan.Runs;
    s.Turns = plan.Batch.TurnLimit;
    s.Seed = plan.Batch.Seed;
    s.Race = plan.Race;
    s.Part = plan.Part;
    return s;
}

std::string FormatSweepSettings(const SweepSettings &settings)
{
    const char *color = VirusColorName(settings.Color);
    nlohmann::ordered_json json;
    json["ormic_sweep"] = 1;
    json["scenario_hash"] = settings.ScenarioHash;
    json["scenario"] = settings.Scenario;
    json["strains"] = settings.Strains;
    json["strain"] = settings.Strain;
    json["color"] = color ? color : "";
    json["step"] = settings.Step;
    json["runs"] = settings.Runs;
    json["turns"] = settings.Turns;
    json["seed"] = settings.Seed;
    json["race"] = settings.Race;
    json["shard"] = ShardName(settings.Part);
    return json.dump(2) + '\n';
}

SweepSettings ParseSweepSettings(std::string_view text, const std::string &file)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const std::string &what) { return ArenaError(file + ": " + what); };
    const bool object = !json.is_discarded() && json.is_object();
    const auto version = object ? json.find("ormic_sweep") : json.end();
    if (!object || version == json.end() || !version->is_number_integer() || *version != 1)
        throw fail("not a sweep settings file of this version (a JSON object with \"ormic_sweep\": 1)");
    static const char *const keys[] = {"ormic_sweep", "scenario_hash", "scenario", "strains", "strain", "color",
                                       "step",        "runs",          "turns",    "seed",    "race",   "shard"};
    for (const auto &[key, value] : json.items())
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            throw fail("unknown key \"" + key + "\"");

    auto whole = [&](const char *key, std::int64_t low, std::int64_t high) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer() || it->get<std::int64_t>() < low
            || it->get<std::int64_t>() > high)
            throw fail(std::string("\"") + key + "\" must be a whole number " + std::to_string(low) + " ... "
                       + std::to_string(high));
        return it->get<std::int64_t>();
    };
    auto string = [&](const char *key) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string())
            throw fail(std::string("\"") + key + "\" must be a string");
        return it->get<std::string>();
    };
    SweepSettings s;
    s.ScenarioHash = string("scenario_hash");
    s.Scenario = string("scenario");
    s.Strains = static_cast<int>(whole("strains", 1, MaxViruses));
    s.Strain = static_cast<int>(whole("strain", 1, s.Strains));
    const std::optional<TColor> color = VirusColorNamed(string("color"));
    if (!color)
        throw fail("\"color\" must name a virus colour");
    s.Color = *color;
    s.Step = static_cast<int>(whole("step", 1, 100));
    if (!IsSweepStep(s.Step))
        throw fail("\"step\" must divide 100");
    s.Runs = whole("runs", 1, MaxRuns);
    s.Turns = static_cast<std::int32_t>(whole("turns", 1, INT32_MAX));
    const auto seed = json.find("seed");
    if (seed == json.end() || !seed->is_number_unsigned())
        throw fail("\"seed\" must be a whole number 0 ... 2^64 - 1");
    s.Seed = seed->get<std::uint64_t>();
    const auto race = json.find("race");
    if (race == json.end() || !race->is_boolean())
        throw fail("\"race\" must be true or false");
    s.Race = race->get<bool>();
    try {
        s.Part = ParseShard(string("shard"));
    } catch (const ArenaError &) {
        throw fail("\"shard\" must be K/M with 0 <= K < M");
    }
    return s;
}

std::vector<SweepRow> MergeSweepShards(const std::vector<SweepShardFile> &files)
{
    if (files.empty())
        throw ArenaError("merge: no sweep files given");
    const SweepShardFile &first = files.front();
    const SweepSettings &sweep = first.Settings;
    for (const SweepShardFile &f : files) {
        const SweepSettings &s = f.Settings;
        const std::pair<const char *, bool> differences[] = {
            {"scenario", s.ScenarioHash != sweep.ScenarioHash || s.Scenario != sweep.Scenario
                             || s.Strains != sweep.Strains || s.Color != sweep.Color},
            {"swept strain", s.Strain != sweep.Strain},
            {"step", s.Step != sweep.Step},
            {"runs", s.Runs != sweep.Runs},
            {"turn limit", s.Turns != sweep.Turns},
            {"seed", s.Seed != sweep.Seed},
            {"racing", s.Race != sweep.Race},
            {"shard count", s.Part.Count != first.Settings.Part.Count}};
        for (const auto &[what, differs] : differences)
            if (differs)
                throw ArenaError(f.Name + ": another " + what + " than " + first.Name + "; not shards of one sweep");
    }
    RequireEveryShardOnce(files);
    const int count = first.Settings.Part.Count;

    const std::vector<Split> splits = SweepSplits(sweep.Step);
    std::map<std::pair<int, int>, std::size_t> position;
    for (std::size_t k = 0; k < splits.size(); ++k)
        position[{splits[k].Toxic, splits[k].Speed}] = k;
    std::vector<std::optional<SweepRow>> rows(splits.size());
    for (const SweepShardFile &f : files) {
        const Shard part = f.Settings.Part;
        for (const SweepRow &r : f.Rows) {
            const std::string where = f.Name + ": " + SplitName(r.Point);
            const auto it = position.find({r.Point.Toxic, r.Point.Speed});
            if (it == position.end())
                throw ArenaError(where + " is not a split of step " + std::to_string(sweep.Step));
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
