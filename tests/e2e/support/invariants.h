#pragma once

#include "support/window.h"

#include "reports/journal.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ormic::test {

// Watches the real main window and says what, if anything, no longer holds
// of what must hold between any two user actions. Every check returns an
// empty string when all is well, otherwise the first broken rule, so that a
// randomized run can report it with its seed and action number.
class Invariants {
public:
    explicit Invariants(Window &window);

    // Everything below, in one go. The journal view is compared whole only
    // when full is set; otherwise only its line count is, which is cheap.
    QString Check(bool full = true);

    // The roster, the combo box and the two panels agree.
    QString Roster();
    // Every cell holds EmptyCell or a virus; no extinct virus holds one.
    QString Field();
    // Points add up for every virus; the panel shows the selected one.
    QString Parameters();
    // The brush edit shows a number the brush can mean, 1 to 256 (leading
    // zeros allowed, "00" standing for 256), and the brush seeds that side.
    QString Brush();
    // DeathTurn and WinTurn are set at most once, MaxCount never falls.
    QString Outcomes();
    // Right after a tick: every Count is the virus's cells on the field.
    QString Census();
    // The run flag, the caption of Button_Start and the timer agree; once
    // the user has moved the speed slider, the interval follows it.
    QString Run();
    // The view shows exactly the entries the filters let through.
    QString JournalView(bool full);

    // Text typed into the view stays there until the next rebuild, so the
    // view is not compared until a filter box has been clicked.
    void Typed() { typed_ = true; }
    void Rebuilt() { typed_ = false; }
    // Until the user first moves the speed slider, the interval is the
    // stored one, not the slider's.
    void SpeedMoved() { speedMoved_ = true; }
    // A run of a batch opened: its strains are new ones, whatever their numbers.
    void NewExperiment() { seen_.clear(); }

private:
    struct Remembered {
        std::int32_t DeathTurn = -1;
        std::int32_t WinTurn = -1;
        std::int32_t MaxCount = 0;
    };

    Window &w_;
    // Per virus index; cut back whenever the roster shrinks, so that a new
    // virus under an old number starts afresh.
    std::vector<Remembered> seen_;
    bool typed_ = false;
    bool speedMoved_ = false;
    // How many of the first countedEntries_ entries the filters in
    // countedFilters_ let through: the cheap check counts only new ones.
    qsizetype countedEntries_ = 0;
    qsizetype shownCount_ = 0;
    JournalFilters countedFilters_;
};

} // namespace ormic::test
