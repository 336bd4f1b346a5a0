#pragma once

#include "arena/bands.h"
#include "arena/batchdriver.h"
#include "arena/tally.h"

#include <cstdint>
#include <functional>

namespace ormic {

// A batch's runs as a work of the batch driver: its rows are runs in run
// order (those of its shard), tallied as they come, with their populations
// banded for a picture when asked.
class RunsWork : public BatchWork {
public:
    // The runs `all` of `plan`, of the batch `settings`; with `picture` the
    // populations are kept, beside the working file too.
    RunsWork(BatchPlan plan, const BatchSettings &settings, RunSequence all, bool picture);

    // Each run as it is kept, and now and then the runs delivered in all.
    std::function<void(const RunResult &)> OnRun;
    std::function<void(std::int64_t delivered)> OnProgress;

    BatchIdentity Identity() const override;
    std::optional<std::string_view> Side() const override;
    bool Take(std::string_view row) override;
    void TakeSide(const std::string &text, const std::string &name) override;
    std::string SideText() const override;
    bool Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep) override;

    const BatchTally &Tally() const { return tally_; }
    const BandsTally &Bands() const { return bands_; }
    // The runs of the batch (of its shard), and those kept by a stopped job.
    std::int64_t Count() const { return all_.Count; }
    std::int64_t Kept() const { return kept_; }
    std::int64_t Delivered() const { return tally_.Runs(); }

private:
    BatchPlan plan_;
    BatchIdentity identity_;
    RunSequence all_;
    bool picture_;
    BatchTally tally_;
    BandsTally bands_;
    std::int64_t kept_ = 0;
};

} // namespace ormic
