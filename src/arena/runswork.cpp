#include "arena/runswork.h"

#include "arena/runscsv.h"
#include "arena/settingsfile.h"

namespace ormic {

namespace {

// The populations of a batch with a picture are kept beside its working file.
constexpr std::string_view BandsSide = ".bands";

} // namespace

RunsWork::RunsWork(BatchPlan plan, const BatchSettings &settings, RunSequence all, bool picture)
    : plan_(std::move(plan)),
      identity_{FormatSettings(settings), RunsHeader(static_cast<int>(plan_.Setup.Viruses.size())), picture},
      all_(all), picture_(picture), tally_(static_cast<int>(plan_.Setup.Viruses.size())),
      bands_(static_cast<int>(plan_.Setup.Viruses.size()))
{
}

BatchIdentity RunsWork::Identity() const
{
    return identity_;
}

std::optional<std::string_view> RunsWork::Side() const
{
    return picture_ ? std::optional(BandsSide) : std::nullopt;
}

// A run of the working file is kept when it is the next of this batch and
// could have happened.
bool RunsWork::Take(std::string_view row)
{
    try {
        const RunResult r = ParseRunLine(row, static_cast<int>(plan_.Setup.Viruses.size()));
        CheckRunAgainst(r, plan_.Rules, plan_.Seed, plan_.TurnLimit);
        if (tally_.Runs() >= all_.Count || r.Run != all_.At(tally_.Runs()))
            return false;
        tally_.Add(r);
        kept_ = tally_.Runs();
        return true;
    } catch (const RunLineError &) {
        return false;
    }
}

void RunsWork::TakeSide(const std::string &text, const std::string &name)
{
    bands_ = BandsTally::Load(text, static_cast<int>(plan_.Setup.Viruses.size()), name);
}

std::string RunsWork::SideText() const
{
    return bands_.Save();
}

bool RunsWork::Play(const BatchOptions &options, const std::function<void(std::string_view row)> &keep)
{
    BatchOptions mine = options;
    mine.Traces = picture_;
    PlayBatch(
        plan_, all_.After(kept_), mine,
        [&](const RunResult &r, const PopulationTrace *trace) {
            // Kept first: a run that cannot be kept is not counted.
            keep(FormatRunLine(r));
            tally_.Add(r);
            if (trace)
                bands_.Add(*trace);
            if (OnRun)
                OnRun(r);
        },
        [&](std::int64_t done) {
            if (OnProgress)
                OnProgress(kept_ + done);
        });
    return tally_.Runs() == all_.Count;
}

} // namespace ormic
