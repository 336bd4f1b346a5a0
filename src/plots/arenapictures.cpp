#include "plots/arenapictures.h"

#include "model/colors.h"

#include <filesystem>

namespace ormic {

SweepPicture SweepPictureOf(const SweepSettings &settings, std::span<const SweepRow> rows)
{
    SweepPicture sweep;
    sweep.Scenario = settings.Scenario;
    sweep.Strain = settings.Strain;
    sweep.Color = settings.Color;
    const char *name = VirusColorName(settings.Color);
    sweep.ColorName = name ? name : "";
    sweep.Step = settings.Step;
    for (const SweepRow &r : rows) {
        const Interval ci = r.WinInterval();
        sweep.Splits.push_back({r.Point.Toxic, r.Point.Speed, r.Point.Vitality, static_cast<int>(r.Runs),
                                static_cast<int>(r.Wins), r.WinRate(), ci.Low, ci.High});
    }
    const std::vector<std::size_t> ranks = RankRows(rows);
    if (!ranks.empty() && rows[ranks.front()].Runs > 0)
        sweep.Best = ranks.front();
    return sweep;
}

BatchPicture BatchPictureOf(const std::string &scenario, const Scenario &setup, const BatchTally &tally,
                            const PopulationBands &bands)
{
    BatchPicture batch;
    batch.Scenario = std::filesystem::path(scenario).filename().string();
    batch.Runs = static_cast<int>(tally.Runs());
    batch.Turns.assign(bands.Turns.begin(), bands.Turns.end());
    for (std::size_t i = 0; i < bands.Strains.size(); ++i) {
        const PopulationBands::Band &band = bands.Strains[i];
        batch.Strains.push_back({static_cast<int>(i) + 1, setup.Viruses[i].Color, band.Mean, band.P10, band.P90});
    }
    for (std::size_t i = 0; i < setup.Viruses.size(); ++i)
        for (const auto &[turn, count] : tally.Victories(static_cast<int>(i)).Counts())
            batch.Victories.push_back({turn, static_cast<int>(i) + 1, count});
    return batch;
}

} // namespace ormic
