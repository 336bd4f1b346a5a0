#include "arena/report.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace ormic {

namespace {

std::string Printed(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string TurnText(std::optional<double> turn)
{
    return turn ? Printed("%.1f", *turn) : "-";
}

std::string Padded(std::string text, std::size_t width, bool right)
{
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    return right ? std::string(pad, ' ') + text : text + std::string(pad, ' ');
}

} // namespace

std::string FormatSummaryTable(const BatchSummary &summary, const BatchSettings &settings,
                               std::optional<double> seconds)
{
    std::string text = Padded("Strain", 10, false) + Padded("Wins", 10, true) + Padded("Win rate", 10, true)
        + Padded("95% interval", 20, true) + Padded("Median turn", 13, true) + Padded("Mean turn", 11, true) + "\n";
    for (std::size_t i = 0; i < summary.Strains.size(); ++i) {
        const StrainSummary &s = summary.Strains[i];
        text += Padded("Virus #" + std::to_string(i + 1), 10, false) + Padded(std::to_string(s.Wins), 10, true)
            + Padded(Printed("%.1f%%", 100 * s.WinRate), 10, true)
            + Padded(Printed("%.1f%%", 100 * s.WinInterval.Low) + " - " + Printed("%.1f%%", 100 * s.WinInterval.High),
                     20, true)
            + Padded(TurnText(s.MedianTurn), 13, true) + Padded(TurnText(s.MeanTurn), 11, true) + "\n";
    }
    text += "Every strain extinct: " + std::to_string(summary.Extinct) + " of " + std::to_string(summary.Runs)
        + " runs\n";
    text += "Turn limit reached:   " + std::to_string(summary.Limit) + " of " + std::to_string(summary.Runs)
        + " runs (limit " + std::to_string(settings.Turns) + " turns)\n";
    text += "Batch seed: " + std::to_string(settings.Seed) + "\n";
    text += "Turns simulated: " + std::to_string(summary.TurnsSimulated);
    if (seconds && *seconds > 0)
        text += Printed(" in %.2f s", *seconds)
            + Printed(", %.0f turns per second", static_cast<double>(summary.TurnsSimulated) / *seconds);
    return text + "\n";
}

std::string FormatSummaryJson(const BatchSummary &summary, const BatchSettings &settings)
{
    auto optional = [](std::optional<double> v) { return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(); };
    nlohmann::ordered_json json;
    json["scenario_hash"] = settings.ScenarioHash;
    json["runs"] = summary.Runs;
    json["turns"] = settings.Turns;
    json["seed"] = settings.Seed;
    nlohmann::ordered_json strains = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < summary.Strains.size(); ++i) {
        const StrainSummary &s = summary.Strains[i];
        strains.push_back({{"strain", i + 1},
                           {"wins", s.Wins},
                           {"win_rate", s.WinRate},
                           {"ci_low", s.WinInterval.Low},
                           {"ci_high", s.WinInterval.High},
                           {"median_turn", optional(s.MedianTurn)},
                           {"mean_turn", optional(s.MeanTurn)}});
    }
    json["strains"] = std::move(strains);
    json["extinct"] = summary.Extinct;
    json["limit"] = summary.Limit;
    json["turns_simulated"] = summary.TurnsSimulated;
    return json.dump(2) + '\n';
}

} // namespace ormic
