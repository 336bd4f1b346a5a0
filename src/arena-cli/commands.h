#pragma once

namespace ormic {

// The ormic-arena program: `run` plays a batch, `sweep` a batch for every
// split of a strain's points, `merge` joins shards of either.
// Returns the exit status: 0 done, 2 refused, with one line on stderr saying
// why and no output file created.
int ArenaMain(int argc, char **argv);

} // namespace ormic
