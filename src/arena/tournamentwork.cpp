#include "arena/tournamentwork.h"

#include "arena/runscsv.h"

namespace ormic {

namespace {

std::pair<std::pair<int, int>, std::pair<int, int>> KeyOf(const SplitPair &pair)
{
    return {{pair.A.Toxic, pair.A.Speed}, {pair.B.Toxic, pair.B.Speed}};
}

} // namespace

TournamentWork::TournamentWork(TournamentPlan plan) : plan_(std::move(plan))
{
    CheckTournamentPlan(plan_);
    settings_ = TournamentSettingsOf(plan_);
    const std::vector<SplitPair> pairs = ShardPairs(plan_);
    for (std::size_t k = 0; k < pairs.size(); ++k)
        position_[KeyOf(pairs[k])] = k;
    rows_.resize(pairs.size());
    done_.assign(pairs.size(), false);
    open_.resize(pairs.size());
}

BatchIdentity TournamentWork::Identity() const
{
    return {FormatTournamentSettings(settings_), std::string(PairsCsvHeader), false};
}

// A pair's line is kept when it is one the plan can give, and the pair's
// next: each line of a pair carries it further, to a look where it goes on
// or to its end.
bool TournamentWork::Take(std::string_view line)
{
    try {
        const PairRow row = ParsePairLine(line);
        const auto it = position_.find(KeyOf(row.Pair));
        if (it == position_.end() || rows_[it->second] || row.Runs <= open_[it->second].Runs)
            return false;
        const std::size_t k = it->second;
        // Counted as the progress counts them: a finished pair as the budget it had.
        const std::int64_t before = open_[k].Runs;
        std::int64_t now = row.Runs;
        if (PairRowPossible(plan_, row)) {
            now = plan_.Runs;
            rows_[k] = row;
            done_[k] = true;
            open_[k] = {};
            ++kept_;
        } else if (PairRowOpen(plan_, row)) {
            open_[k] = row;
        } else {
            return false;
        }
        keptRuns_ += now - before;
        return true;
    } catch (const RunLineError &) {
        return false;
    }
}

bool TournamentWork::Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep)
{
    const TournamentCallbacks callbacks{
        .Row =
            [&](std::size_t k, const PairRow &row) {
                keep(FormatPairLine(row));
                rows_[k] = row;
                if (OnRow)
                    OnRow(row);
            },
        .Look = [&](std::size_t, const PairRow &row) { keep(FormatPairLine(row)); },
        .Progress =
            [&](const TournamentProgress &p) {
                if (OnProgress)
                    OnProgress(p);
            }};
    result_ = PlayTournament(plan_, options, callbacks, done_, open_);
    return result_.Complete;
}

std::vector<PairRow> TournamentWork::Finished() const
{
    std::vector<PairRow> finished;
    for (const std::optional<PairRow> &row : rows_)
        if (row)
            finished.push_back(*row);
    return finished;
}

std::optional<std::string> TournamentWork::RowsText() const
{
    // With racing the pairs finish out of pair order; the file has them in it.
    return FormatPairsCsv(Finished());
}

} // namespace ormic
