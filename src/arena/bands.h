#pragma once

#include "arena/runner.h"

#include <cstdint>
#include <span>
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

    // The observer's part: called after every census of the run, in order.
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

// The observers that record run k of PlayRuns into traces[k]; the traces
// must be as many as the runs, each made for the scenario's strains.
ObserverOf TraceInto(std::vector<PopulationTrace> &traces);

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

// The bands of the traces of a batch's runs, at the spacing of the longest
// run's samples (at most MaxSamples + 1 turns); traces without a census are
// left out. The result depends only on the traces, not their order.
PopulationBands BandsOf(std::span<const PopulationTrace> traces, int strains);

} // namespace ormic
