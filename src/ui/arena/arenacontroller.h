#pragma once

#include "arena/bands.h"
#include "arena/batchjob.h"
#include "arena/sweep.h"
#include "arena/tally.h"
#include "arena/tournament.h"
#include "scenario/scenario.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class QWidget;

namespace ormic {

class ArenaPage;
class ArenaWorker;
class RunsWindow;
class SummaryWindow;
class SweepWindow;
class TournamentWindow;
struct BatchEnd;
struct BatchSnapshot;
struct ListedRun;
struct SweepEnd;
struct SweepSnapshot;
struct TournamentEnd;
struct TournamentSnapshot;

// How the window's setup is named where the arena names a scenario.
inline const std::string WindowScenarioName = "Ormic";

inline std::filesystem::path FilePathOf(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Where a window keeps a batch's runs while it lives: a folder of its own
// in the system's temporary folder, named so that the leftovers of a window
// that was killed can be found.
QString BatchFolderTemplate();

// Removes the batch folders of windows that are gone: those whose working
// file no process holds locked, as a live batch job holds its own.
void RemoveDeadBatchFolders();

// The most a batch's working file takes: every field at its widest.
std::uintmax_t RunsFileBound(std::int64_t runs, int strains, std::int32_t turns);

// The arena of the window: its tab, the worker that plays batches, sweeps
// and tournaments, the last of each, the runs list, and the windows of the
// sweep and the tournament.
// The main window hands it the setup to play and acts on the runs and
// splits the user picks; nothing here touches the window's model.
class ArenaController : public QObject {
    Q_OBJECT

public:
    // `window` is the main window: the parent of the arena's own windows
    // and of its file dialogs.
    explicit ArenaController(QWidget *window);
    ~ArenaController() override;

    ArenaPage *Page() const { return page_; }
    // Whether a batch, sweep or tournament is playing.
    bool Busy() const;

    // What "Играть", "Перебрать" and "Турнир" would play, told as it changes, and
    // whether it is the field before the first turn of a run since played.
    void ShowSetup(const Scenario &setup, bool beforeTurns);
    // `name` names the setup in the files and pictures: the scenario file it
    // was opened from, or WindowScenarioName.
    void Play(const Scenario &setup, const std::string &name);
    void Sweep(const Scenario &setup, int strain, const std::string &name);
    // Every split against every other, in the places of the setup's two strains.
    void Tournament(const Scenario &setup, const std::string &name);
    void Stop();
    // Another experiment: a scenario opened. What was played belongs to the
    // last one and goes, unless it still plays.
    void NewExperiment();
    // Stops what plays and closes the arena's windows: the main window closes.
    void Close();

signals:
    // The user asks for a run of the last batch: its setup and the run's seed.
    void RunChosen(const ormic::Scenario &setup, std::uint64_t seed, ormic::Engine rules);
    // The user asks for the swept strain (0-based) to take a split.
    void SplitChosen(int strain, const ormic::Split &split);
    // The user asks for the selected strain to take a split of the tournament.
    void TournamentSplitChosen(const ormic::Split &split);

private:
    // The last batch: what it played, how far it came, and the job that
    // kept its runs as they came, in a folder of its own that goes with it.
    struct Batch {
        Scenario Setup;
        std::string Name;  // of the setup, for its picture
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

    // The tab and the maps' windows while something plays, and after.
    void SetPlaying(bool playing);
    // Refused with a reason when the setup has nothing to play.
    bool Playable(const Scenario &setup);
    void BatchProgress(const BatchSnapshot &snapshot);
    void BatchEnded(const BatchEnd &end);
    void SweepProgress(const SweepSnapshot &snapshot);
    void SweepEnded(const SweepEnd &end);
    void TournamentProgressed(const TournamentSnapshot &snapshot);
    void TournamentEnded(const TournamentEnd &end);
    // Shows one of the arena's windows, raised.
    void Open(QWidget *window);
    void ShowRuns();
    void ShowSweep();
    void ShowTournament();
    void ShowSummaryWindow();
    void ShowSummary(const BatchSummary &summary, const Scenario &setup);
    void ChooseRun(const ListedRun &run);
    void ChooseSplit(const Split &split);
    void ExportBatch();
    void ExportSweep();
    void ExportTournament();

    QWidget *window_;
    ArenaPage *page_ = nullptr;
    ArenaWorker *worker_ = nullptr;
    RunsWindow *fmRuns = nullptr;
    SweepWindow *fmSweep = nullptr;
    SummaryWindow *fmSummary = nullptr;
    TournamentWindow *fmTournament = nullptr;
    std::shared_ptr<Batch> batch_;
    std::optional<SweepPlan> sweep_;
    std::optional<TournamentPlan> tournament_;
    QSet<QWidget *> opened_;  // the windows placed once
};

} // namespace ormic
