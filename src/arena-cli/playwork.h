#pragma once

#include "arena-cli/progress.h"
#include "arena/workfile.h"
#include "scenario/scenario.h"

#include <optional>

namespace ormic {

// Plays `play` under the progress bar, which is left standing however it
// ends. A run the scenario cannot set up abandons the working file: no
// resume would get past it.
template <typename Play>
auto PlayUnderBar(ProgressBar &bar, std::optional<WorkFile> &work, Play &&play)
{
    try {
        auto result = play();
        bar.Finish();
        return result;
    } catch (const ScenarioError &) {
        bar.Finish();
        if (work)
            work->Abandon();
        throw;
    } catch (...) {
        bar.Finish();
        throw;
    }
}

} // namespace ormic
