#pragma once

#include "arena/shards.h"
#include "arena/tally.h"

#include <string>

namespace ormic {

// The same summary as JSON for other programs; it depends only on the
// runs, so a merged batch gives the very text of the unsharded one.
std::string FormatSummaryJson(const BatchSummary &summary, const BatchSettings &settings);

} // namespace ormic
