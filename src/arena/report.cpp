/*
 * Builds the summary of a batch as indented JSON, taking the settings for what was asked and the
 * tally for what came out. The ordered JSON type keeps keys in the order they are set here, so
 * equal input gives equal text.
 */
#include "arena/report.h"

#include <nlohmann/json.hpp>

namespace ormic {

std::string FormatSummaryJson(const BatchSummary &summary, const BatchSettings &settings)
{
    // A missing turn becomes null, so its key stays in every strain's object.
    auto optional = [](std::optional<double> v) { return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(); };
    nlohmann::ordered_json json;
    json["scenario_hash"] = settings.ScenarioHash;
    json["runs"] = summary.Runs;
    json["turns"] = settings.Turns;
    json["seed"] = settings.Seed;
    json["engine"] = static_cast<int>(settings.Rules);
    nlohmann::ordered_json strains = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < summary.Strains.size(); ++i) {
        const StrainSummary &s = summary.Strains[i];
        // Pairs that each start with a string make an object here, not an array of arrays; strain
        // index 0 is written as 1.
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
