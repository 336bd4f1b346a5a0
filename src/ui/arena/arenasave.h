#pragma once

#include "arena/batchjob.h"
#include "plots/picturefile.h"

#include <QSize>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

namespace ormic {

// How the window names a path in its messages.
QString ShownPath(const std::filesystem::path &path);

inline std::filesystem::path FilePathOf(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// NAME.csv's companions are named after NAME: Beside("r.csv", ".svg") is "r.svg".
std::filesystem::path Beside(const std::filesystem::path &csv, const char *ending);

// A picture among a set's files, drawn into its staged file.
BatchJob::Output PictureOutput(const std::filesystem::path &target, QSize size, const PictureDrawing &draw);

// Checks the paths and writes the files, all or none, through the arena's
// own writers; reports a failure and says whether the files are there.
bool SaveArenaFiles(const std::vector<std::filesystem::path> &outputs, const std::function<void()> &write);

} // namespace ormic
