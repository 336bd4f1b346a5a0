#include "arena/batchdriver.h"

#include "scenario/scenario.h"

#include <chrono>

namespace ormic {

namespace {

// A side file is saved this often while the work plays, so a kill loses no more.
constexpr auto SaveSideEvery = std::chrono::seconds(60);

} // namespace

BatchDriver::BatchDriver(BatchWork &work, const JobPlace &place, std::stop_token stop)
    : work_(work), job_(std::make_unique<BatchJob>(work.Identity(), place.Out, place.Outputs, place.Resume, std::move(stop)))
{
    const BatchJob::Resumed resumed = job_->ReadRows([&](std::string_view row) { return work_.Take(row); },
                                                    work_.Side());
    if (resumed.Side)
        work_.TakeSide(*resumed.Side, job_->WorkPath().string() + std::string(*work_.Side()));
    cut_ = resumed.Cut;
}

void BatchDriver::SaveSide()
{
    if (work_.Side() && job_->Keeps())
        job_->SaveSide(*work_.Side(), work_.SideText());
}

bool BatchDriver::Play(int threads)
{
    using Clock = std::chrono::steady_clock;
    auto saved = Clock::now();
    bool complete = false;
    try {
        complete = work_.Play({.Threads = threads, .Stop = job_->Token()},
                              [&](std::string_view row) {
                                  job_->Append(row);
                                  if (work_.Side() && job_->Keeps() && Clock::now() - saved >= SaveSideEvery) {
                                      SaveSide();
                                      saved = Clock::now();
                                  }
                              });
    } catch (const ScenarioError &) {
        job_->Abandon();
        throw;
    }
    if (!complete) {
        // A write that failed stopped it, and that is the news Sync throws.
        job_->Sync();
        SaveSide();
    }
    return complete;
}

void BatchDriver::Finish(std::vector<BatchJob::Output> outputs)
{
    // Saved with every row in: a commit that fails leaves nothing for the
    // next start to play again.
    SaveSide();
    job_->Finish(std::move(outputs), work_.RowsText());
}

} // namespace ormic
