/*
 * Reduces the strain populations of many runs to mean, 10th and 90th percentile curves over turns.
 * Each run records its censuses into a trace. The tally then folds finished traces into one
 * histogram of cell counts per sampled turn and strain, plus one per strain for the runs' last
 * censuses. Spacings start at 1 and only double while recording, so traces of different lengths
 * share turns and the tally can take on the widest spacing by dropping entries. The curves are
 * computed from the histograms on request, and the tally can be written as text and read back to
 * continue.
 */
#include "arena/bands.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "arena/statistics.h"

#include <climits>

#include <algorithm>
#include <cmath>

namespace ormic {

PopulationTrace::PopulationTrace(int strains) : strains_(strains), last_(static_cast<std::size_t>(strains)) {}

void PopulationTrace::Record(const Model &model)
{
    const std::int32_t turn = model.Turn - 1;  // the census's own: the turn counter has moved on
    lastTurn_ = turn;
    // Updated before the spacing test, so the run's end is exact even when its last turn is not a
    // sampled one.
    for (int i = 0; i < strains_; ++i)
        last_[static_cast<std::size_t>(i)] = model.Viruses[static_cast<std::size_t>(i)].Count;
    if (turn % stride_ != 0)
        return;
    const auto width = static_cast<std::size_t>(strains_);
    // With samples at turns 0 to 255 full, turn 256 arrives: turns 0, 2, ... 254 move down to
    // places 0 to 127, the spacing becomes 2, and turn 256 lands at place 128, which is 256 / 2.
    // Sample s thus stays at turn s * stride_, which CountAt relies on.
    if (samples_.size() == MaxSamples * width) {
        // Keep the even samples: the turns that are multiples of twice the spacing.
        for (std::size_t s = 0; 2 * s < MaxSamples; ++s)
            std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(2 * s * width), width,
                        samples_.begin() + static_cast<std::ptrdiff_t>(s * width));
        samples_.resize(MaxSamples / 2 * width);
        stride_ *= 2;
        if (turn % stride_ != 0)
            return;
    }
    // A strain holds at most the field's 2,500 cells.
    for (int i = 0; i < strains_; ++i)
        samples_.push_back(static_cast<std::uint16_t>(last_[static_cast<std::size_t>(i)]));
}

std::int32_t PopulationTrace::CountAt(std::int32_t turn, int strain) const
{
    // Also covers a last turn that fell between samples and so has no entry in samples_.
    if (turn >= lastTurn_)
        return last_[static_cast<std::size_t>(strain)];
    const auto sample = static_cast<std::size_t>(turn / stride_);
    return samples_[sample * static_cast<std::size_t>(strains_) + static_cast<std::size_t>(strain)];
}

// Needs cells of 0 or more, as they index the counts. A times of 0 could leave trailing zeros in
// counts_, and the defaulted comparison would then tell equal tallies apart.
void CellCounts::Add(std::int32_t cells, std::uint32_t times)
{
    const auto at = static_cast<std::size_t>(cells);
    if (at >= counts_.size())
        counts_.resize(at + 1);
    counts_[at] += times;
    total_ += times;
    // Widened before multiplying, since cells * times can pass 32 bits.
    sum_ += std::int64_t{cells} * times;
}

void CellCounts::AddAll(const CellCounts &other)
{
    for (std::size_t v = 0; v < other.counts_.size(); ++v)
        if (other.counts_[v] > 0)
            Add(static_cast<std::int32_t>(v), other.counts_[v]);
}

// The value at place k, from 0, of all values in ascending order. With 0 cells seen twice and 3
// cells once, k = 0 and 1 give 0; k = 2 skips those two and gives 3.
std::int32_t CellCounts::Nth(std::int64_t k) const
{
    for (std::size_t v = 0; v < counts_.size(); ++v) {
        if (k < counts_[v])
            return static_cast<std::int32_t>(v);
        k -= counts_[v];
    }
    // Reached when k is at or past the total: the largest value seen, or -1 when nothing was
    // counted.
    return static_cast<std::int32_t>(counts_.size()) - 1;
}

double CellCounts::Mean() const
{
    return static_cast<double>(sum_) / static_cast<double>(total_);
}

double CellCounts::Quantile(double q) const
{
    return OrderQuantile(total_, q, [this](std::int64_t k) { return Nth(k); });
}

BandsTally::BandsTally(int strains) : strains_(strains), ends_(static_cast<std::size_t>(strains)) {}

// The order matters: the spacing is widened first, new turns are then filled from the earlier
// runs' ends, and only afterwards is this run counted. Adding it to ends_ any sooner would count
// it twice at the new turns.
void BandsTally::Add(const PopulationTrace &trace)
{
    if (trace.LastTurn() < 0)
        return;
    if (trace.Stride() > stride_) {
        // Keep the turns that are multiples of the wider spacing.
        const auto factor = static_cast<std::size_t>(trace.Stride() / stride_);
        std::vector<std::vector<CellCounts>> kept;
        for (std::size_t k = 0; k < at_.size(); k += factor)
            kept.push_back(std::move(at_[k]));
        at_ = std::move(kept);
        stride_ = trace.Stride();
    }
    // Turns past every run so far: every run so far counts there with its end.
    while (static_cast<std::int64_t>(at_.size()) * stride_ <= trace.LastTurn())
        at_.push_back(ends_);
    last_ = std::max(last_, trace.LastTurn());
    // Goes over every turn held, also those after this run's end, so each entry counts the same
    // number of runs.
    for (std::size_t k = 0; k < at_.size(); ++k)
        for (int i = 0; i < strains_; ++i)
            at_[k][static_cast<std::size_t>(i)].Add(trace.CountAt(static_cast<std::int32_t>(k) * stride_, i));
    for (int i = 0; i < strains_; ++i)
        ends_[static_cast<std::size_t>(i)].Add(trace.CountAt(trace.LastTurn(), i));
}

PopulationBands BandsTally::Bands() const
{
    PopulationBands bands;
    if (last_ < 0)
        return bands;
    for (std::size_t k = 0; k < at_.size(); ++k)
        bands.Turns.push_back(static_cast<std::int32_t>(k) * stride_);
    // With spacing 4 and a longest run ending at turn 10, the axis is 0, 4, 8 and then 10. The
    // counts for 10 come from ends_, as at_ has no entry there.
    const bool between = bands.Turns.back() != last_;
    if (between)
        bands.Turns.push_back(last_);
    bands.Strains.resize(static_cast<std::size_t>(strains_));
    for (std::size_t i = 0; i < bands.Strains.size(); ++i) {
        PopulationBands::Band &band = bands.Strains[i];
        auto add = [&band](const CellCounts &counts) {
            band.Mean.push_back(counts.Mean());
            band.P10.push_back(counts.Quantile(0.1));
            band.P90.push_back(counts.Quantile(0.9));
        };
        for (const std::vector<CellCounts> &turn : at_)
            add(turn[i]);
        // Every run has ended by the longest one's last turn.
        if (between)
            add(ends_[i]);
    }
    return bands;
}

// The text of a tally: a line naming it, the shape, then one line per
// count set (each turn's strains in order, then the ends), each a list of
// "cells:times" for the cells seen.
std::string BandsTally::Save() const
{
    // For 2 strains, spacing 4, last turn 10 and 3 turns held, the head is "ormic_bands 1 2 4 10
    // 3", and 3 * 2 + 2 = 8 count lines follow.
    std::string text = "ormic_bands 1 " + std::to_string(strains_) + ' ' + std::to_string(stride_) + ' '
        + std::to_string(last_) + ' ' + std::to_string(at_.size()) + '\n';
    auto line = [&text](const CellCounts &counts) {
        bool first = true;
        for (std::size_t v = 0; v < counts.counts_.size(); ++v)
            if (counts.counts_[v] > 0) {
                text.append(first ? "" : " ").append(std::to_string(v)).append(":").append(std::to_string(counts.counts_[v]));
                first = false;
            }
        text += '\n';
    };
    for (const std::vector<CellCounts> &turn : at_)
        for (const CellCounts &counts : turn)
            line(counts);
    for (const CellCounts &counts : ends_)
        line(counts);
    return text;
}

BandsTally BandsTally::Load(std::string_view text, int strains, const std::string &file)
{
    auto fail = [&file] { return ArenaError(file + ": not the population bands of this batch"); };
    // Cuts the next line off the front of text. A line must end in a newline, so a text cut short
    // in its last line is refused.
    auto nextLine = [&text, &fail] {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            throw fail();
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return line;
    };
    std::vector<std::string_view> shape;
    for (std::string_view head = nextLine(); !head.empty();) {
        const std::size_t space = head.find(' ');
        shape.push_back(head.substr(0, space));
        head.remove_prefix(space == std::string_view::npos ? head.size() : space + 1);
    }
    // A strain count that does not parse compares unequal to strains, so it fails here too.
    if (shape.size() != 6 || shape[0] != "ormic_bands" || shape[1] != "1"
        || WholeField<int>(shape[2], 0, MaxViruses) != strains)
        throw fail();
    const auto stride = WholeField<int>(shape[3], 1, 1 << 30);
    // -1: no run has been counted yet.
    const auto last = shape[4] == "-1" ? std::optional<std::int32_t>(-1) : WholeField<std::int32_t>(shape[4], 0, INT32_MAX);
    const auto turns = WholeField<std::size_t>(shape[5], 0, PopulationTrace::MaxSamples + 1);
    // No turns and a last turn of -1 go together: a tally has either both or neither.
    if (!stride || !last || !turns || (*turns == 0) != (*last == -1))
        throw fail();
    BandsTally tally(strains);
    tally.stride_ = *stride;
    tally.last_ = *last;
    tally.at_.assign(*turns, std::vector<CellCounts>(static_cast<std::size_t>(strains)));
    // Reads one line in the form Save writes, an empty line being an empty count set. Going
    // through Add rebuilds the total and the sum, which the text does not hold.
    auto read = [&](CellCounts &counts) {
        for (std::string_view rest = nextLine(); !rest.empty();) {
            const std::size_t space = rest.find(' ');
            const std::string_view item = rest.substr(0, space);
            rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
            const std::size_t colon = item.find(':');
            const auto cells = WholeField<std::int32_t>(item.substr(0, colon), 0, CellCount);
            const auto times = colon == std::string_view::npos
                ? std::nullopt : WholeField<std::uint32_t>(item.substr(colon + 1), 1, UINT32_MAX);
            if (!cells || !times)
                throw fail();
            counts.Add(*cells, *times);
        }
    };
    for (std::vector<CellCounts> &turn : tally.at_)
        for (CellCounts &counts : turn)
            read(counts);
    for (CellCounts &counts : tally.ends_)
        read(counts);
    // Nothing may follow the last count line, and the last turn must lie within the final spacing:
    // 3 turns at spacing 4 allow a last turn of 8 to 11. Add keeps the same bounds.
    if (!text.empty() || static_cast<std::int64_t>(*turns) * *stride <= *last
        || (*turns > 0 && static_cast<std::int64_t>(*turns - 1) * *stride > *last))
        throw fail();
    return tally;
}

PopulationBands BandsOf(std::span<const PopulationTrace> traces, int strains)
{
    BandsTally tally(strains);
    for (const PopulationTrace &t : traces)
        tally.Add(t);
    return tally.Bands();
}

} // namespace ormic
