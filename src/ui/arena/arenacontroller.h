#pragma once

#include "scenario/scenario.h"
#include "ui/arena/arenaplace.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <string>

class QWidget;

namespace ormic {

class ArenaPage;
class ArenaSession;
class BatchSession;
class JobThread;
class SweepSession;
class TournamentSession;

// The arena of the window: its tab, the one thread that plays, and the
// sessions of the last batch, sweep and tournament, each with its windows.
// The main window hands it the setup to play and acts on the runs and
// splits the user picks; nothing here touches the window's model.
class ArenaController : public QObject {
    Q_OBJECT

public:
    // `window` is the main window: the parent of the arena's own windows
    // and of its file dialogs.
    explicit ArenaController(QWidget *window);
    ~ArenaController() override;

    ArenaPage *Page() const { return place_.Page; }
    // Whether a batch, sweep or tournament is playing.
    bool Busy() const;

    // What "Играть", "Перебрать" and "Турнир" would play, told as it changes, and
    // whether it is the field before the first turn of a run since played.
    void ShowSetup(const Scenario &setup, bool beforeTurns);
    // `name` names the setup in the files and pictures: the scenario file it
    // was opened from, or the window's own name for it.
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
    // The tab and the sessions' windows while something plays, and after.
    void SetPlaying(bool playing);

    ArenaPlace place_;
    BatchSession *batch_ = nullptr;
    SweepSession *sweep_ = nullptr;
    TournamentSession *tournament_ = nullptr;
    std::array<ArenaSession *, 3> sessions_{};
};

} // namespace ormic
