#include "arena/runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ormic {

std::uint64_t RunSeed(std::uint64_t batchSeed, std::int64_t run)
{
    // The first output of SplitMix64 (Steele, Lea and Flood, 2014) started
    // from the sum: one golden-ratio step, then its mixing function.
    std::uint64_t z = batchSeed + static_cast<std::uint64_t>(run) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RunResult PlayRun(const BatchPlan &plan, std::int64_t run, const CensusObserver &observe)
{
    RunResult result;
    result.Run = run;
    result.Seed = RunSeed(plan.Seed, run);

    Model model{RandomSource(result.Seed)};
    ApplyScenario(plan.Setup, model, plan.File);
    for (;;) {
        model.ToxicStep();
        model.VitalityStep();
        model.BreedStep();
        const CensusResult census = model.CountViruses();
        if (observe)
            observe(model);
        if (census.Winner >= 0) {
            result.End = Outcome::Victory;
            result.Winner = census.Winner;
            break;
        }
        if (model.AliveCount == 0) {
            result.End = Outcome::Extinct;
            break;
        }
        if (model.Turn + 1 >= plan.TurnLimit) {
            result.End = Outcome::Limit;
            break;
        }
        ++model.Turn;
    }
    result.Turn = model.Turn;
    result.Counts.reserve(model.Viruses.size());
    for (const TVirus &v : model.Viruses)
        result.Counts.push_back(v.Count);
    return result;
}

std::vector<RunResult> PlayRuns(const BatchPlan &plan, std::span<const std::int64_t> runs, int threads,
                                const ProgressCallback &progress, const ObserverOf &observerOf)
{
    std::vector<RunResult> results(runs.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> failed{false};

    std::mutex mutex;
    std::condition_variable finished;
    // No more workers than runs; none at all for none.
    const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(1, threads)), runs.size()));
    int running = count;
    std::size_t failedAt = runs.size();
    std::exception_ptr failure;

    // Runs last milliseconds, so one shared counter hands them out one at a
    // time: a thread that drew short runs simply takes more of them.
    auto work = [&] {
        for (std::size_t k; !failed.load(std::memory_order_relaxed) && (k = next.fetch_add(1)) < runs.size();) {
            try {
                results[k] = PlayRun(plan, runs[k], observerOf ? observerOf(k) : CensusObserver());
                done.fetch_add(1, std::memory_order_relaxed);
            } catch (...) {
                const std::lock_guard lock(mutex);
                failed = true;
                if (k < failedAt) {
                    failedAt = k;
                    failure = std::current_exception();
                }
            }
        }
        const std::lock_guard lock(mutex);
        if (--running == 0)
            finished.notify_all();
    };

    std::vector<std::jthread> workers;
    for (int t = 0; t < count; ++t)
        workers.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; }))
            if (progress) {
                lock.unlock();
                progress(done.load());
                lock.lock();
            }
    }
    workers.clear();
    if (failure)
        std::rethrow_exception(failure);
    if (progress)
        progress(done.load());
    return results;
}

} // namespace ormic
