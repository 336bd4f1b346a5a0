#pragma once

class QWidget;

namespace ormic {

class ArenaPage;
class JobThread;

// What the arena's sessions share: the main window, which parents their
// windows and dialogs; the tab, which asks what to play and shows how it
// goes; and the one thread that plays, so that one job plays at a time.
struct ArenaPlace {
    QWidget *Window = nullptr;
    ArenaPage *Page = nullptr;
    JobThread *Thread = nullptr;
};

} // namespace ormic
