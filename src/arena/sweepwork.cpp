/*
 * Lets the batch driver keep, resume and finish a sweep, with or without racing. Rows kept from
 * earlier go through Take in order; Play then goes on from where they lead and passes each new
 * line to keep. With racing, race_ carries the state and rows_ fills only during Play; without it,
 * rows_ is both the results and the place to resume from.
 */
#include "arena/sweepwork.h"

#include "arena/runscsv.h"
#include "arena/sweepcsv.h"

namespace ormic {

SweepWork::SweepWork(SweepPlan plan) : plan_(std::move(plan))
{
    // The plan is checked before the settings, splits or race are derived from it.
    CheckSweepPlan(plan_);
    settings_ = SweepSettingsOf(plan_);
    splits_ = ShardSplits(plan_);
    if (plan_.Race)
        race_.emplace(plan_);
}

BatchIdentity SweepWork::Identity() const
{
    return {FormatSweepSettings(settings_), std::string(race_ ? RaceCsvHeader : SweepCsvHeader), false};
}

bool SweepWork::Take(std::string_view row)
{
    try {
        if (race_) {
            const bool taken = race_->Record(ParseRaceStep(row));
            keptRuns_ = race_->RunsPlayed();
            return taken;
        }
        const SweepRow parsed = ParseSweepLine(row);
        CheckSweepRowAgainst(parsed, plan_.Batch.TurnLimit);
        // The number of rows already taken picks the split that is due, so a row out of its turn
        // is refused. The size test comes first because it keeps the index in range.
        if (rows_.size() >= splits_.size() || parsed.Runs != plan_.Runs || parsed.Point != splits_[rows_.size()])
            return false;
        rows_.push_back(parsed);
        keptRuns_ = static_cast<std::int64_t>(rows_.size()) * plan_.Runs;
        return true;
    } catch (const RunLineError &) {
        return false;
    }
}

bool SweepWork::Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep)
{
    const SweepCallbacks callbacks{
        .Row =
            [&](std::size_t, const SweepRow &row) {
                rows_.push_back(row);
                if (!race_)
                    keep(FormatSweepLine(row));
                if (OnRow && !race_)
                    OnRow(row);
            },
        .Step = [&](const RaceStep &step) { keep(FormatRaceStep(step)); },
        .Progress =
            [&](const SweepProgress &p) {
                if (OnProgress)
                    OnProgress(p);
            }};
    result_ = race_ ? PlayRace(*race_, options, callbacks) : PlaySweep(plan_, options, callbacks, rows_.size());
    return result_.Complete;
}

std::optional<std::string> SweepWork::RowsText() const
{
    // A race's working file holds its steps: the rows they add up to take its place.
    return race_ ? std::optional(FormatSweepCsv(rows_)) : std::nullopt;
}

} // namespace ormic
