#pragma once

#include "arena/tally.h"
#include "model/model.h"
#include "ui/arena/pace.h"

#include <QWidget>

#include <cstdint>
#include <variant>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ormic {

class SummaryTable;

// The arena's tab: what to play (runs, turn limit, batch seed; the step,
// runs and racing of a sweep or tournament), the buttons to play and stop,
// how far it has come, and the summary per strain. It only shows and asks; the arena's
// controller plays and tells it how things go.
class ArenaPage : public QWidget {
    Q_OBJECT

public:
    explicit ArenaPage(QWidget *parent = nullptr);

    struct Batch {
        std::int64_t Runs = 0;
        std::int32_t Turns = 0;
        std::uint64_t Seed = 0;
    };
    struct Sweep {
        int Step = 0;
        std::int64_t Runs = 0;
        bool Race = false;
    };
    // What the edits hold, or what is wrong with it, in words.
    std::variant<Batch, QString> TypedBatch() const;
    std::variant<Sweep, QString> TypedSweep() const;

    // The controls in reading order, rows from top to bottom, as Tab visits them.
    QList<QWidget *> TabChain() const;

    // A fresh batch seed in its edit.
    void NewSeed();
    // While something plays, only "Стоп" acts.
    void SetPlaying(bool playing);
    // Whether there is a batch whose runs can be listed and saved.
    void SetBatchDone(bool done);
    // Whose window "Карта..." shows again: the last sweep's or tournament's.
    enum class LastMap { None, Sweep, Tournament };
    void SetLastMap(LastMap map);
    // A batch's count, with the time it still needs and what it keeps in
    // mind (its runs' room on the disk) in the state line.
    void ShowProgress(std::int64_t done, std::int64_t total, double seconds);
    void SetPlayingNote(const QString &note);
    // The count of a sweep's or tournament's runs: the bar tells the job
    // that plays, or last played.
    void ShowCount(std::int64_t done, std::int64_t total);
    // Nothing played yet: the bar counts the runs typed again.
    void ForgetCount();
    void ShowState(const QString &text);
    // Which setup "Играть", "Перебрать" and "Турнир" play.
    void ShowSetup(const QString &text);
    // One row per strain in its colour, then the runs that ended with every
    // strain extinct and those stopped by the turn limit.
    void ShowSummary(const BatchSummary &summary, const std::vector<TColor> &colors);

signals:
    void PlayRequested();
    void StopRequested();
    void SweepRequested();
    void TournamentRequested();
    void RunsRequested();
    void ExportRequested();
    void SweepMapRequested();
    void TournamentMapRequested();
    void SummaryRequested();

private:
    void BuildControls();
    void BuildAccessibility();
    // Before the first batch the bar counts the runs typed.
    void ShowTypedRuns();
    // "Турнир" takes only the steps a tournament can rate; the finer ones
    // are the sweep's alone, and the button says so.
    void ShowTournamentFit();

    QLineEdit *Edit_Runs = nullptr;
    QLineEdit *Edit_Turns = nullptr;
    QLineEdit *Edit_Seed = nullptr;
    QPushButton *Button_NewSeed = nullptr;
    QPushButton *Button_Play = nullptr;
    QPushButton *Button_ArenaStop = nullptr;
    QProgressBar *ProgressBar_Arena = nullptr;
    QLabel *Label_ArenaState = nullptr;
    QLabel *Label_ArenaSetup = nullptr;
    QPushButton *Button_Summary = nullptr;
    SummaryTable *Table_Strains = nullptr;
    QPushButton *Button_Runs = nullptr;
    QPushButton *Button_Export = nullptr;
    QComboBox *ComboBox_Step = nullptr;
    QLineEdit *Edit_SweepRuns = nullptr;
    QCheckBox *CheckBox_Race = nullptr;
    QPushButton *Button_Sweep = nullptr;
    QPushButton *Button_Tournament = nullptr;
    QPushButton *Button_SweepMap = nullptr;
    ArenaPace pace_;
    QString note_;
    bool playing_ = false;
    bool batchDone_ = false;
    bool batchShown_ = false;
    LastMap lastMap_ = LastMap::None;
};

} // namespace ormic
