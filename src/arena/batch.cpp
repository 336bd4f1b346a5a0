#include "arena/batch.h"

#include "arena/handover.h"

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

    // The source's state and the sink's pass from thread to thread as the
    // serial stages move; a slot passes from stage to stage, and back to the
    // source once the sink is done with it.
    auto source = [&](oneapi::tbb::flow_control &control) -> Slot * {
        TakeOver(&next);
        if (next >= count || halt.stop_requested()) {
            control.stop();
            HandOver(&next);
            return nullptr;
        }
        Slot *slot = &slots[static_cast<std::size_t>(next) % tokens];
        TakeOver(slot);
        slot->Job = next++;
        slot->Completed = false;
        slot->Error = nullptr;
        HandOver(slot);
        HandOver(&next);
        return slot;
    };
    auto work = [&](Slot *slot) -> Slot * {
        TakeOver(slot);
        try {
            slot->Completed = play(slot->Job, slot->Result, halt.get_token());
        } catch (...) {
            slot->Error = std::current_exception();
        }
        HandOver(slot);
        return slot;
    };
    auto deliverSlot = [&](Slot *slot) {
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
    auto sink = [&](Slot *slot) {
        TakeOver(&delivered);
        TakeOver(slot);
        deliverSlot(slot);
        HandOver(slot);
        HandOver(&delivered);
    };

    oneapi::tbb::task_arena arena(threads);
    arena.execute([&] {
        oneapi::tbb::parallel_pipeline(
            tokens,
            oneapi::tbb::make_filter<void, Slot *>(oneapi::tbb::filter_mode::serial_in_order, HandedStage(source))
                & oneapi::tbb::make_filter<Slot *, Slot *>(oneapi::tbb::filter_mode::parallel, HandedStage(work))
                & oneapi::tbb::make_filter<Slot *, void>(oneapi::tbb::filter_mode::serial_in_order, HandedStage(sink)));
    });
    // All of it is the caller's again.
    TakeOver(&next);
    TakeOver(&delivered);
    for (Slot &slot : slots)
        TakeOver(&slot);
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
