#pragma once

#include "arena/tournament.h"
#include "scenario/scenario.h"
#include "ui/arena/arenaplace.h"

#include <QObject>

#include <optional>
#include <string>

namespace ormic {

class TournamentWindow;

// A tournament of every split against every other in the places of the
// setup's two strains: its plan, its window with the map and the ratings,
// and its save.
class TournamentSession : public QObject {
    Q_OBJECT

public:
    TournamentSession(const ArenaPlace &place, QObject *parent);

    void Play(const Scenario &setup, const std::string &name);
    void Forget();
    void ShowWindow();
    void CloseWindow();
    // Whether the arena plays: nothing is saved meanwhile.
    void SetArenaPlaying(bool playing);

signals:
    // The user asks for the selected strain to take a split of the tournament.
    void SplitChosen(const ormic::Split &split);

private:
    struct Snapshot;
    struct End;

    void Progress(const Snapshot &snapshot);
    void Ended(const End &end);
    void Export();

    ArenaPlace place_;
    TournamentWindow *fmTournament = nullptr;
    std::optional<TournamentPlan> plan_;
};

} // namespace ormic
