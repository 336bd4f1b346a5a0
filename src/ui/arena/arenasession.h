#pragma once

#include "ui/arena/arenaplace.h"

#include <QObject>

namespace ormic {

// One kind of the arena's jobs, as the controller sees it: it plays on the
// place's thread, and what it played stays until another experiment.
class ArenaSession : public QObject {
public:
    ArenaSession(const ArenaPlace &place, QObject *parent) : QObject(parent), place_(place) {}

    // Another experiment: what was played goes, and its windows close.
    virtual void Forget() = 0;
    // The main window closes.
    virtual void CloseWindows() = 0;
    // Whether the arena plays, whichever session's job it is: nothing is
    // saved meanwhile.
    virtual void SetArenaPlaying(bool playing) = 0;

protected:
    ArenaPlace place_;
};

} // namespace ormic
