#pragma once

#include "arena/bands.h"
#include "arena/batchjob.h"
#include "arena/tally.h"
#include "scenario/scenario.h"
#include "ui/arena/arenasession.h"
#include "ui/arena/batchfolders.h"

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ormic {

class RunsWindow;
class SummaryWindow;
struct ListedRun;

// A batch of runs of the experiment's setup: what it played, its runs kept
// in a temporary folder of its own until they are saved, the tab's summary
// and the windows of its summary and its runs.
class BatchSession : public ArenaSession {
    Q_OBJECT

public:
    BatchSession(const ArenaPlace &place, QObject *parent);

    // `name` names the setup in the files and pictures.
    void Play(const Scenario &setup, const std::string &name);
    // The summary's strains while no batch was played.
    void ShowSetup(const Scenario &setup);
    void Forget() override;
    void CloseWindows() override;
    // The tab's buttons hold what a batch may do while the arena plays.
    void SetArenaPlaying(bool) override {}
    void ShowRuns();
    void ShowSummaryWindow();
    void Export();

signals:
    // The user asks for a run of the last batch: its setup and the run's seed.
    void RunChosen(const ormic::Scenario &setup, std::uint64_t seed, ormic::Engine rules);

private:
    struct Batch {
        Scenario Setup;
        std::string Name;
        std::int64_t Runs = 0;   // asked for
        std::uint64_t Seed = 0;
        Engine Rules = NewGames;
        std::int32_t Turns = 0;
        QTemporaryDir Folder{BatchFolderTemplate()};
        std::filesystem::path RunsFile;  // where the job's output would be; its working file beside
        std::int64_t Done = 0;   // runs 0 ... Done - 1 are played, once it is over
        BatchTally Tally;
        BandsTally Bands;
        std::shared_ptr<BatchJob> Job;  // none while playing, and when a write failed: nothing to save
    };
    struct Snapshot;
    struct End;

    void Progress(const Snapshot &snapshot);
    void Ended(const End &end);
    void ShowSummary(const BatchSummary &summary, const Scenario &setup);
    void ChooseRun(const ListedRun &run);

    RunsWindow *fmRuns = nullptr;
    SummaryWindow *fmSummary = nullptr;
    std::shared_ptr<Batch> batch_;
};

} // namespace ormic
