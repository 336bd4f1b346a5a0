#pragma once

#include "arena/batchdriver.h"
#include "arena/sweep.h"
#include "arena/sweepcsv.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ormic {

// A sweep as a work of the batch driver. Without racing its rows are the
// splits' rows, in split order; a race keeps its steps instead, read back
// into where it stands, and its rows are made at the end.
class SweepWork : public BatchWork {
public:
    // Throws ArenaError for a plan that CheckSweepPlan refuses.
    explicit SweepWork(SweepPlan plan);

    // Each split finished (without racing), and now and then where the sweep stands.
    std::function<void(const SweepRow &)> OnRow;
    std::function<void(const SweepProgress &)> OnProgress;

    BatchIdentity Identity() const override;
    bool Take(std::string_view row) override;
    bool Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep) override;
    std::optional<std::string> RowsText() const override;

    const SweepPlan &Plan() const { return plan_; }
    const SweepSettings &Settings() const { return settings_; }
    // The splits finished: all of them once complete. A stopped race has
    // none finished; Race() says where it stands.
    const std::vector<SweepRow> &Rows() const { return rows_; }
    const RaceStanding *Race() const { return race_ ? &*race_ : nullptr; }
    // The splits of the shard; the runs kept by a stopped sweep.
    std::size_t Splits() const { return splits_.size(); }
    std::int64_t KeptRuns() const { return keptRuns_; }
    // What the last Play did.
    const SweepResult &Result() const { return result_; }

private:
    SweepPlan plan_;
    SweepSettings settings_;
    std::vector<Split> splits_;
    std::optional<RaceStanding> race_;
    std::vector<SweepRow> rows_;
    std::int64_t keptRuns_ = 0;
    SweepResult result_;
};

} // namespace ormic
