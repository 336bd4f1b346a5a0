#pragma once

#include "arena-cli/progress.h"
#include "arena/batchjob.h"
#include "scenario/scenario.h"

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

} // namespace ormic
