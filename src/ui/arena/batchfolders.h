#pragma once

#include <QString>

#include <cstdint>

namespace ormic {

// Where a window keeps a batch's runs while it lives: a folder of its own
// in the system's temporary folder, named so that the leftovers of a window
// that was killed can be found.
QString BatchFolderTemplate();

// Removes the batch folders of windows that are gone: those whose working
// file no process holds locked, as a live batch job holds its own.
void RemoveDeadBatchFolders();

// The most a batch's working file takes: every field at its widest.
std::uintmax_t RunsFileBound(std::int64_t runs, int strains, std::int32_t turns);

} // namespace ormic
