#pragma once

#include "arena-cli/progress.h"
#include "arena-cli/signals.h"
#include "arena/batchjob.h"
#include "scenario/scenario.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ormic {

// Plays `play` under the progress bar, which is left standing however it
// ends. A run the scenario cannot set up abandons the job's working file:
// no resume would get past it.
template <typename Play>
auto PlayUnderBar(ProgressBar &bar, BatchJob &job, Play &&play)
{
    try {
        auto result = play();
        bar.Finish();
        return result;
    } catch (const ScenarioError &) {
        bar.Finish();
        job.Abandon();
        throw;
    } catch (...) {
        bar.Finish();
        throw;
    }
}

// Ends a batch or sweep that stopped before its end: the rows are synced
// (a write that failed stopped it, and that is the news it throws), then
// one line says what stopped it, `done`, where the rows are kept and the
// command that resumes. Returns the exit status of the signal.
int ReportStop(const SignalWatch &watch, BatchJob &job, const std::string &done, const std::vector<std::string> &words,
               bool seedGiven, std::uint64_t seed);

} // namespace ormic
