#pragma once

#include "scenario/scenario.h"
#include "ui/arena/arenapage.h"
#include "ui/controls/errorreport.h"

#include <optional>
#include <string>
#include <variant>

namespace ormic {

// The sweep or tournament the tab asks for, of `setup` named `name`; or
// nothing, once what is wrong with the typed numbers was reported.
template <class Plan>
std::optional<Plan> AskedPlan(const ArenaPage &page, const Scenario &setup, const std::string &name)
{
    const auto batch = page.TypedBatch();
    const auto sweep = page.TypedSweep();
    for (const QString *fault : {std::get_if<QString>(&batch), std::get_if<QString>(&sweep)})
        if (fault) {
            ReportError(*fault);
            return std::nullopt;
        }
    Plan plan;
    plan.Batch.Setup = setup;
    plan.Batch.File = name;
    plan.Batch.Seed = std::get<ArenaPage::Batch>(batch).Seed;
    plan.Batch.TurnLimit = std::get<ArenaPage::Batch>(batch).Turns;
    plan.Step = std::get<ArenaPage::Sweep>(sweep).Step;
    plan.Runs = std::get<ArenaPage::Sweep>(sweep).Runs;
    plan.Race = std::get<ArenaPage::Sweep>(sweep).Race;
    return plan;
}

} // namespace ormic
