#pragma once

#include "arena/tournament.h"
#include "scenario/scenario.h"
#include "ui/arena/arenasession.h"


#include <optional>
#include <string>

namespace ormic {

class TournamentWindow;

// A tournament of every split against every other in the places of the
// setup's two strains: its plan, its window with the map and the ratings,
// and its save.
class TournamentSession : public ArenaSession {
    Q_OBJECT

public:
    TournamentSession(const ArenaPlace &place, QObject *parent);

    void Play(const Scenario &setup, const std::string &name);
    void Forget() override;
    void CloseWindows() override;
    void SetArenaPlaying(bool playing) override;
    void ShowWindow();

signals:
    // The user asks for the selected strain to take a split of the tournament.
    void SplitChosen(const ormic::Split &split);

private:
    struct Snapshot;
    struct End;

    void Progress(const Snapshot &snapshot);
    void Ended(const End &end);
    void Export();

    TournamentWindow *fmTournament = nullptr;
    std::optional<TournamentPlan> plan_;
};

} // namespace ormic
