#pragma once

#include "scenario/scenario.h"

#include <string>

namespace ormic {

// Why a setup's outcome is known before its first turn: no strain to play,
// no cell on the field, or the cells of one strain alone, which wins at the
// first census. The window, batches of sweeps and tournaments refuse such a
// setup by this one rule.
enum class KnownOutcome { None, NoStrain, NoCell, OneStrain };

// The setup's field, then its squares in order, each over what came before;
// a random entry places cells unless later squares cover every cell that
// was empty before it, so a strain counts when some run may give it cells.
KnownOutcome OutcomeKnownBeforeFirstTurn(const Scenario &setup);

// The reason in a line, for the arena's messages; empty for None.
std::string KnownOutcomeText(KnownOutcome outcome);

} // namespace ormic
