#pragma once

#include "support/invariants.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>
#include <random>

namespace ormic::test {

// A restless user of the main window: every call of Act picks one thing a
// person could do with mouse and keyboard and does it through the real
// controls. Ticks are run by calling the timer's handler while the run is
// on, so a seed replays the same session.
class User {
public:
    User(Window &window, Invariants &invariants, std::uint64_t seed);

    // Does one random action and returns what it did, for failure reports.
    // A broken rule found inside the action (right after a tick) is put into
    // broken.
    QString Act(QString &broken);


    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    QString Count();
    QString PasteCount();
    QString StepCount();
    QString PickVirus();
    QString MoveSlider();
    QString DragSlider();
    QString PickColour();
    QString Brush();
    QString ClickField();
    QString DragOverField();
    QString StartStop();
    QString Clear();
    QString Ticks(QString &broken);
    QString Filter();
    QString TypeIntoJournal();
    QString About();
    QString Repaint();
    // The arena's tab: play, stop, sweep, race, the runs list and a run of
    // it, fast-forward, saving, and the arena's windows closed mid-batch.
    QString Arena();

private:
    QString Do(QString &broken);
    QString Paste(const char *edit, const QString &text);

    // Clicks go where the user sees a control: a point of what the screen
    // shows of it, handed to the window, so that Qt's hit-testing picks the
    // receiver. A click that reaches another widget is a broken rule.
    std::optional<QPoint> Seen(QWidget *control);
    void Click(QWidget *control, QPoint at);
    QPoint ClickSeen(QWidget *control);
    void ClickTab(int index);
    // Clicks an arena button; when the setup has nothing to play, checks
    // that the refusal said why and takes it off the window's error list.
    QString ArenaButton(const char *name, bool sweep);
    void TypeInto(const char *edit, const QString &text);

    Window &w_;
    Invariants &invariants_;
    std::mt19937_64 rng_;
    QString misrouted_;
};

} // namespace ormic::test
