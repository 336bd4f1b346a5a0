#pragma once

#include "arena/batchdriver.h"
#include "arena/tournament.h"
#include "arena/tournamentcsv.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ormic {

// A tournament as a work of the batch driver: its rows are the pairs'
// rows as each pair finishes, in pair order without racing and as decided
// with it, and with racing also a pair's row at each look where it goes
// on, so that a stop loses only the runs in flight; the pairs file holds
// the finished rows in pair order.
class TournamentWork : public BatchWork {
public:
    // Throws ArenaError for a plan that CheckTournamentPlan refuses.
    explicit TournamentWork(TournamentPlan plan);

    // Each pair as it finishes, and now and then where the tournament stands.
    std::function<void(const PairRow &)> OnRow;
    std::function<void(const TournamentProgress &)> OnProgress;

    BatchIdentity Identity() const override;
    bool Take(std::string_view row) override;
    bool Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep) override;
    std::optional<std::string> RowsText() const override;

    const TournamentPlan &Plan() const { return plan_; }
    const TournamentSettings &Settings() const { return settings_; }
    // The shard's pairs; those finished (a stopped job's among them), in pair order.
    // Kept() counts the pairs a stopped job finished; KeptRuns() the runs it
    // kept as the progress counts them, a finished pair as its budget.
    std::size_t Pairs() const { return rows_.size(); }
    std::vector<PairRow> Finished() const;
    std::size_t Kept() const { return kept_; }
    std::int64_t KeptRuns() const { return keptRuns_; }
    // What the last Play did.
    const TournamentResult &Result() const { return result_; }

private:
    TournamentPlan plan_;
    TournamentSettings settings_;
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, std::size_t> position_;
    std::vector<std::optional<PairRow>> rows_;  // finished
    std::vector<bool> done_;
    std::vector<PairRow> open_;                 // where a stopped race left a pair between looks
    std::size_t kept_ = 0;
    std::int64_t keptRuns_ = 0;
    TournamentResult result_;
};

} // namespace ormic
