#pragma once

#include "arena/sweep.h"
#include "scenario/scenario.h"
#include "ui/arena/arenasession.h"


#include <optional>
#include <string>

namespace ormic {

class SweepWindow;

// A sweep of one strain's splits: its plan, its window with the map, and
// its save.
class SweepSession : public ArenaSession {
    Q_OBJECT

public:
    SweepSession(const ArenaPlace &place, QObject *parent);

    // The strain is 0-based; `name` names the setup in the files and pictures.
    void Play(const Scenario &setup, int strain, const std::string &name);
    void Forget() override;
    void CloseWindows() override;
    void SetArenaPlaying(bool playing) override;
    void ShowWindow();

signals:
    // The user asks for the swept strain (0-based) to take a split.
    void SplitChosen(int strain, const ormic::Split &split);

private:
    struct Snapshot;
    struct End;

    void Progress(const Snapshot &snapshot);
    void Ended(const End &end);
    void Export();

    SweepWindow *fmSweep = nullptr;
    std::optional<SweepPlan> plan_;
};

} // namespace ormic
