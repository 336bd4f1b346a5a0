#include "arena/batch.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

namespace ormic {

namespace {

// A job in flight: its number, what playing it gave, and whether it was
// completed.
struct Slot {
    std::int64_t Job = 0;
    JobResult Result;
    bool Completed = false;
    std::exception_ptr Error;
};

// Runs a thread may have in flight: enough that a long run does not hold the
// others back, few enough that memory stays small.
constexpr int TokensPerThread = 4;

} // namespace

std::int64_t PlayJobs(std::int64_t count, const BatchOptions &options,
                      const std::function<bool(std::int64_t job, JobResult &result, std::stop_token stop)> &play,
                      const std::function<void(std::int64_t job, const JobResult &result)> &deliver)
{
    const int threads = std::max(1, options.Threads);
    const auto tokens = static_cast<std::size_t>(threads * TokensPerThread);
    // A job's slot is its number modulo the tokens: the pipeline never has
    // more jobs in flight, and they leave it in order.
    std::vector<Slot> slots(tokens);
    std::stop_source halt;
    const std::stop_callback forward(options.Stop, [&halt] { halt.request_stop(); });
    std::int64_t next = 0;
    std::int64_t delivered = 0;
    bool ended = false;
    std::exception_ptr failure;

    auto source = [&](oneapi::tbb::flow_control &control) -> Slot * {
        if (next >= count || halt.stop_requested()) {
            control.stop();
            return nullptr;
        }
        Slot *slot = &slots[static_cast<std::size_t>(next) % tokens];
        slot->Job = next++;
        slot->Completed = false;
        slot->Error = nullptr;
        return slot;
    };
    auto work = [&](Slot *slot) -> Slot * {
        try {
            slot->Completed = play(slot->Job, slot->Result, halt.get_token());
        } catch (...) {
            slot->Error = std::current_exception();
        }
        return slot;
    };
    auto sink = [&](Slot *slot) {
        if (ended)
            return;
        if (slot->Error || !slot->Completed) {
            ended = true;
            failure = slot->Error;
            halt.request_stop();
            return;
        }
        try {
            deliver(slot->Job, slot->Result);
        } catch (...) {
            ended = true;
            failure = std::current_exception();
            halt.request_stop();
            return;
        }
        ++delivered;
    };

    oneapi::tbb::task_arena arena(threads);
    arena.execute([&] {
        oneapi::tbb::parallel_pipeline(
            tokens,
            oneapi::tbb::make_filter<void, Slot *>(oneapi::tbb::filter_mode::serial_in_order, source)
                & oneapi::tbb::make_filter<Slot *, Slot *>(oneapi::tbb::filter_mode::parallel, work)
                & oneapi::tbb::make_filter<Slot *, void>(oneapi::tbb::filter_mode::serial_in_order, sink));
    });
    if (failure)
        std::rethrow_exception(failure);
    return delivered;
}

std::int64_t PlayBatch(const BatchPlan &plan, RunSequence runs, const BatchOptions &options, const RunSink &sink,
                       const ProgressCallback &progress)
{
    const int strains = static_cast<int>(plan.Setup.Viruses.size());
    using Clock = std::chrono::steady_clock;
    auto reported = Clock::now();
    std::int64_t delivered = 0;
    const std::int64_t done = PlayJobs(
        runs.Count, options,
        [&](std::int64_t job, JobResult &result, std::stop_token stop) {
            if (!options.Traces)
                return PlayRunUnlessStopped(plan, runs.At(job), result.Run, {}, stop);
            result.Trace = PopulationTrace(strains);
            return PlayRunUnlessStopped(plan, runs.At(job), result.Run,
                                        [&result](const Model &model) { result.Trace.Record(model); }, stop);
        },
        [&](std::int64_t, const JobResult &result) {
            if (sink)
                sink(result.Run, options.Traces ? &result.Trace : nullptr);
            ++delivered;
            if (progress && Clock::now() - reported >= std::chrono::milliseconds(100)) {
                reported = Clock::now();
                progress(delivered);
            }
        });
    if (progress)
        progress(done);
    return done;
}

std::vector<RunResult> PlayRuns(const BatchPlan &plan, RunSequence runs, int threads)
{
    std::vector<RunResult> results;
    PlayBatch(plan, runs, {.Threads = threads}, [&](const RunResult &r, const PopulationTrace *) { results.push_back(r); });
    return results;
}

} // namespace ormic
