#pragma once

#include "arena/bands.h"
#include "arena/batchjob.h"
#include "arena/sweep.h"
#include "arena/tally.h"
#include "ui/mainwindow.h"

#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace ormic {

// How the window's setup is named where the arena names a scenario.
inline const std::string WindowScenarioName = "Ormic";

inline std::filesystem::path FilePathOf(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The last batch the window played: what it played, how far it came, and
// the job that kept its runs as they came, in a folder of its own that goes
// with it.
struct TfmMain::ArenaBatch {
    Scenario Setup;
    std::int64_t Runs = 0;   // asked for
    std::uint64_t Seed = 0;
    Engine Rules = NewGames;
    std::int32_t Turns = 0;
    QTemporaryDir Folder;
    std::filesystem::path RunsFile;  // where the job's output would be; its working file beside
    std::int64_t Done = 0;   // runs 0 ... Done - 1 are played, once it is over
    BatchTally Tally;
    BandsTally Bands;
    std::shared_ptr<BatchJob> Job;  // none while playing, and when a write failed: nothing to save
};

// The last sweep the window played.
struct TfmMain::ArenaSweep {
    SweepPlan Plan;
};

} // namespace ormic
