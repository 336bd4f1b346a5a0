#pragma once

#include "scenario/scenario.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ormic {

// The seed of run `run` of a batch: the first output of SplitMix64 seeded
// with (batch seed + run) modulo 2^64. Neighbouring runs get unrelated seeds,
// and any run can be replayed alone from the batch seed and its number.
std::uint64_t RunSeed(std::uint64_t batchSeed, std::int64_t run);

// What every run of a batch shares.
struct BatchPlan {
    Scenario Setup;
    std::string File;              // names the scenario in messages
    std::uint64_t Seed = 0;        // the batch seed
    std::int32_t TurnLimit = 10000; // at most this many turns, the last one numbered TurnLimit - 1
};

enum class Outcome : std::uint8_t { Victory, Extinct, Limit };

struct RunResult {
    std::int64_t Run = 0;
    std::uint64_t Seed = 0;
    Outcome End = Outcome::Limit;
    int Winner = -1;                   // 0-based strain index after a victory, else -1
    std::int32_t Turn = 0;             // the Turn of the last census
    std::vector<std::int32_t> Counts;  // each strain's cells at the end

    bool operator==(const RunResult &) const = default;
};

// Called after every census of a run with the model as the census left it
// (Turn still the census's own), e.g. to follow the populations turn by turn.
using CensusObserver = std::function<void(const Model &)>;

// Plays run `run` of the batch: a fresh model from the scenario, seeded with
// the run's seed, then turns as the window ticks them (the three phases, the
// census, Turn + 1) until the census finds a victory, every strain is gone,
// or the turn limit is reached. Depends on nothing but its arguments.
// Throws ScenarioError when the scenario cannot be set up for this seed.
RunResult PlayRun(const BatchPlan &plan, std::int64_t run, const CensusObserver &observe = {});

// Called on the calling thread, now and then while runs are played and once
// at the end, with how many of them are done.
using ProgressCallback = std::function<void(std::int64_t done)>;

// Gives the observer of the run at position k of the runs played; called on
// the worker thread that plays it.
using ObserverOf = std::function<CensusObserver(std::size_t k)>;

// Plays the given runs on `threads` worker threads, each with its own model;
// result k belongs to runs[k], whatever the thread that played it. When a run
// throws, no new runs start and the error of the lowest such position is
// rethrown once the workers have stopped.
std::vector<RunResult> PlayRuns(const BatchPlan &plan, std::span<const std::int64_t> runs, int threads,
                                const ProgressCallback &progress = {}, const ObserverOf &observerOf = {});

} // namespace ormic
