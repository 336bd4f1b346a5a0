#pragma once

#include "arena/runner.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// One run's populations, census by census, kept at a sampled turn axis so
// that a run of any length holds at most MaxSamples samples: every turn at
// first, and each time the samples fill up, every other one is dropped and
// the spacing doubles. The last census is kept whatever the spacing.
class PopulationTrace {
public:
    static constexpr int MaxSamples = 256;

    explicit PopulationTrace(int strains = 0);

    // The observer's part: called after every turn of the run, in order,
    // with the model as the turn left it.
    void Record(const Model &model);

    int Stride() const { return stride_; }          // turns between samples: a power of two
    std::int32_t LastTurn() const { return lastTurn_; }  // -1 before the first census
    // Strain i's cells at the census of `turn`: a multiple of Stride() up to
    // the last turn. From the last turn on, the run's end is the answer: a
    // run that has ended keeps its last census's counts at every later turn,
    // as the field stays when a run stops, so every turn's band speaks of
    // all the runs and does not jump as they end one by one.
    std::int32_t CountAt(std::int32_t turn, int strain) const;

private:
    int strains_;
    int stride_ = 1;
    std::int32_t lastTurn_ = -1;
    std::vector<std::uint16_t> samples_;  // sample by sample, strain by strain
    std::vector<std::int32_t> last_;
};

// Each strain's population over the runs of a batch: the mean, the 10th and
// the 90th percentile at each turn of Turns.
struct PopulationBands {
    struct Band {
        std::vector<double> Mean;
        std::vector<double> P10;
        std::vector<double> P90;
    };
    std::vector<std::int32_t> Turns;  // 0, s, 2 s, ... and the last turn of the longest run
    std::vector<Band> Strains;
};

// Populations (0 ... 2,500 cells) kept as counts: exact means and quantiles
// in memory bounded by the field, not the runs.
class CellCounts {
public:
    void Add(std::int32_t cells, std::uint32_t times = 1);
    void AddAll(const CellCounts &other);
    std::int64_t Total() const { return total_; }
    double Mean() const;               // of at least one value
    double Quantile(double q) const;   // as Quantile over the values one by one

    bool operator==(const CellCounts &) const = default;

private:
    friend class BandsTally;  // saves and loads the counts
    std::int32_t Nth(std::int64_t k) const;

    std::vector<std::uint32_t> counts_;  // by cells, as far as the largest seen
    std::int64_t total_ = 0;
    std::int64_t sum_ = 0;
};

// The bands of a batch's runs gathered run by run, in any order, in memory
// that does not grow with the runs: at each turn of the spacing of the
// longest run so far (at most MaxSamples + 1 turns), each strain's counts,
// plus every run's last census for the turns after it ended. A longer run
// that needs a wider spacing drops the turns between; a run that ended is
// counted at later turns with its last census. The bands are exactly those
// of the traces one by one.
class BandsTally {
public:
    explicit BandsTally(int strains = 0);

    // Runs without a census are left out.
    void Add(const PopulationTrace &trace);
    PopulationBands Bands() const;

    // The tally as text and back, so a stopped batch's bands can continue.
    std::string Save() const;
    // Throws ArenaError naming `file` when the text is not a tally of `strains`.
    static BandsTally Load(std::string_view text, int strains, const std::string &file);

    bool operator==(const BandsTally &) const = default;

private:
    int strains_;
    int stride_ = 1;
    std::int32_t last_ = -1;                     // the longest run's last turn
    std::vector<std::vector<CellCounts>> at_;    // [turn / stride_][strain]
    std::vector<CellCounts> ends_;               // [strain]: every run's last census
};

// The bands of the traces of a batch's runs: BandsTally over all of them.
PopulationBands BandsOf(std::span<const PopulationTrace> traces, int strains);

} // namespace ormic
