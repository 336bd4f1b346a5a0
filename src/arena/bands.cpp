#include "arena/bands.h"

#include "arena/statistics.h"

#include <algorithm>

namespace ormic {

PopulationTrace::PopulationTrace(int strains) : strains_(strains), last_(static_cast<std::size_t>(strains)) {}

void PopulationTrace::Record(const Model &model)
{
    lastTurn_ = model.Turn;
    for (int i = 0; i < strains_; ++i)
        last_[static_cast<std::size_t>(i)] = model.Viruses[static_cast<std::size_t>(i)].Count;
    if (model.Turn % stride_ != 0)
        return;
    const auto width = static_cast<std::size_t>(strains_);
    if (samples_.size() == MaxSamples * width) {
        // Keep the even samples: the turns that are multiples of twice the spacing.
        for (std::size_t s = 0; 2 * s < MaxSamples; ++s)
            std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(2 * s * width), width,
                        samples_.begin() + static_cast<std::ptrdiff_t>(s * width));
        samples_.resize(MaxSamples / 2 * width);
        stride_ *= 2;
        if (model.Turn % stride_ != 0)
            return;
    }
    // A strain holds at most the field's 2,500 cells.
    for (int i = 0; i < strains_; ++i)
        samples_.push_back(static_cast<std::uint16_t>(last_[static_cast<std::size_t>(i)]));
}

std::int32_t PopulationTrace::CountAt(std::int32_t turn, int strain) const
{
    if (turn >= lastTurn_)
        return last_[static_cast<std::size_t>(strain)];
    const auto sample = static_cast<std::size_t>(turn / stride_);
    return samples_[sample * static_cast<std::size_t>(strains_) + static_cast<std::size_t>(strain)];
}

ObserverOf TraceInto(std::vector<PopulationTrace> &traces)
{
    return [&traces](std::size_t k) -> CensusObserver {
        return [trace = &traces[k]](const Model &model) { trace->Record(model); };
    };
}

PopulationBands BandsOf(std::span<const PopulationTrace> traces, int strains)
{
    std::vector<const PopulationTrace *> runs;
    int stride = 1;
    std::int32_t last = 0;
    for (const PopulationTrace &t : traces)
        if (t.LastTurn() >= 0) {
            runs.push_back(&t);
            stride = std::max(stride, t.Stride());
            last = std::max(last, t.LastTurn());
        }

    PopulationBands bands;
    if (runs.empty())
        return bands;
    for (std::int32_t turn = 0; turn <= last; turn += stride)
        bands.Turns.push_back(turn);
    if (bands.Turns.back() != last)
        bands.Turns.push_back(last);
    bands.Strains.resize(static_cast<std::size_t>(strains));
    std::vector<double> values(runs.size());
    for (int i = 0; i < strains; ++i) {
        PopulationBands::Band &band = bands.Strains[static_cast<std::size_t>(i)];
        for (const std::int32_t turn : bands.Turns) {
            for (std::size_t r = 0; r < runs.size(); ++r)
                values[r] = runs[r]->CountAt(turn, i);
            // Sorted first, so the sum, and with it the mean, does not depend on the runs' order.
            std::sort(values.begin(), values.end());
            band.Mean.push_back(*Mean(values));
            band.P10.push_back(*Quantile(values, 0.1));
            band.P90.push_back(*Quantile(values, 0.9));
        }
    }
    return bands;
}

} // namespace ormic
