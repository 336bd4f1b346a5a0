#pragma once

#include "model/engine.h"
#include "scenario/scenario.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace ormic {

// The seed of run `run` of a batch played by `engine`; any run can be
// replayed alone from the batch seed and its number.
//
// Engine 2: a keyed hash of the pair, so that batches with different seeds
// share no run seed but by a 64-bit accident, and the runs of one batch
// never share one. Engine 1 kept the first output of SplitMix64 seeded with
// (batch seed + run) modulo 2^64, under which batch seeds 41 and 42 share
// all runs but one; its files replay with it.
std::uint64_t RunSeed(Engine engine, std::uint64_t batchSeed, std::int64_t run);

// The most runs a batch (or a sweep's split) may have, read or written.
inline constexpr std::int64_t MaxRuns = 100'000'000;

// What every run of a batch shares.
struct BatchPlan {
    Scenario Setup;
    std::string File;              // names the scenario in messages
    std::uint64_t Seed = 0;        // the batch seed
    std::int32_t TurnLimit = 10000; // at most this many turns, the last one numbered TurnLimit - 1
    Engine Rules = NewGames;        // how every turn draws; also picks the run seeds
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

// Called after every turn of a run with the model as the turn left it: its
// census done, Turn one past the census's own (Model::PlayTurn), e.g. to
// follow the populations turn by turn.
using CensusObserver = std::function<void(const Model &)>;

// Plays run `run` of the batch: a fresh model from the scenario, seeded with
// the run's seed, then turns as the window ticks them (Model::PlayTurn)
// until the census finds a victory, every strain is gone, or the turn limit
// is reached. A field that can no longer change (rules::Frozen) ends the
// run at once as the limit would, the observer hearing its census for each
// turn left. Depends on nothing but its arguments.
// Throws ScenarioError when the scenario cannot be set up for this seed.
RunResult PlayRun(const BatchPlan &plan, std::int64_t run, const CensusObserver &observe = {});

// The runs a batch plays, in order: First, First + Step, ... (Count of
// them). A shard's runs, and what a stopped batch has left, are such runs.
struct RunSequence {
    std::int64_t First = 0;
    std::int64_t Step = 1;
    std::int64_t Count = 0;

    std::int64_t At(std::int64_t k) const { return First + k * Step; }
    // The runs after the first k.
    RunSequence After(std::int64_t k) const { return {At(k), Step, Count - k}; }
    bool operator==(const RunSequence &) const = default;
};

// As PlayRun, but gives up between two turns once `stop` is requested:
// returns false then, and `result` means nothing. `result` keeps its storage
// from run to run.
bool PlayRunUnlessStopped(const BatchPlan &plan, std::int64_t run, RunResult &result, const CensusObserver &observe,
                          std::stop_token stop);

} // namespace ormic
