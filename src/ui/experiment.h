#pragma once

#include "model/model.h"
#include "scenario/scenario.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace ormic {

// How the window's setup is named where the arena names a scenario.
inline const std::string WindowScenarioName = "Ormic";

// The experiment the window shows: its model, the timer whose ticks play
// its turns, and what the arena would play of it. The window shows what
// the experiment does and hands it what the user does; the experiment
// knows no widget.
class Experiment : public QObject {
    Q_OBJECT

public:
    explicit Experiment(RandomSource random, QObject *parent = nullptr);
    ~Experiment() override;

    // The same model for the window's whole life: views keep it.
    Model &model() { return *model_; }
    const Model &model() const { return *model_; }

    // Each tick of a running experiment asks for one turn (Ticked).
    bool Running() const;
    void SetRunning(bool running);
    void SetInterval(int milliseconds);

    // One turn of the three phases and the census. The first turn since
    // the setup last changed keeps the setup as it stood before it.
    CensusResult PlayTurn();

    // Where the run has nothing more to tell: 0 when no cell is left on the
    // field, n when strain n alone holds cells and its victory is recorded;
    // nothing while it goes on. Read from the field itself, since cells
    // seeded after the last census count too.
    std::optional<int> RunEnd() const;

    // What the arena plays: the field before the first turn played since
    // the setup last changed, or the setup as it stands while no turn has been.
    Scenario Setup() const;
    bool BeforeTurns() const { return setupBeforeTurns_.has_value(); }
    // How the files and pictures of the arena name it: the scenario file it
    // was opened from, while it is unchanged.
    std::string Name() const;

    // The user changed the strains or the field: the next turn starts anew.
    void Changed();
    // The setup is now the scenario file's of that name (opened, or saved).
    void NameFile(std::string file);
    // Another experiment's model in place of this one's; Changed follows
    // once the window shows it.
    void Replace(Model &&model);
    // A split given after turns were played goes to the field before them,
    // which stays the one the arena plays.
    std::optional<Scenario> SetupBeforeTurns() const { return setupBeforeTurns_; }
    void KeepSetupBeforeTurns(Scenario setup);

signals:
    void Ticked();
    // What Setup(), BeforeTurns() or Name() say has changed.
    void SetupChanged();

private:
    std::unique_ptr<Model> model_;
    QTimer *timer_ = nullptr;
    std::optional<Scenario> setupBeforeTurns_;
    std::optional<std::string> openedFile_;
};

} // namespace ormic
