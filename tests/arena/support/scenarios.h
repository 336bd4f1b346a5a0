#pragma once

#include "scenario/scenario.h"

namespace ormic::testing {

// Two strains in squares apart from each other: a duel that lasts a few
// hundred turns, more than enough to cut short with a turn limit.
inline Scenario Duel()
{
    Scenario s;
    s.Viruses = {{40, 30, 30, 0x0000FF}, {15, 45, 40, 0xFF0000}};
    s.Cells = {ScenarioSquare{0, 9, 9, 8}, ScenarioSquare{1, 32, 32, 8}};
    return s;
}

// Three strains, one of them on random cells, so the seed shapes the start.
inline Scenario ThreeWay()
{
    Scenario s;
    s.Viruses = {{40, 30, 30, 0x0000FF}, {15, 45, 40, 0xFF0000}, {30, 30, 30, 0x008000}};
    s.Cells = {ScenarioSquare{0, 5, 5, 6}, ScenarioSquare{1, 40, 5, 6}, ScenarioRandom{2, 30}};
    return s;
}

} // namespace ormic::testing
