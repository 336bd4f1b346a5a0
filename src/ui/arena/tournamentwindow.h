#pragma once

#include "arena/standings.h"
#include "arena/tournamentcsv.h"
#include "ui/arena/pace.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ormic {

class TournamentMap;

// The window of a tournament: its map filling in as the pairs finish and
// the final picture once it is rated, where it stands, and the table of the
// splits, best first. A click on a split in the table (or Enter on its row)
// or on its cell of the map asks for that split. A tournament played whole
// and rated can be saved.
class TournamentWindow : public QWidget {
    Q_OBJECT

public:
    explicit TournamentWindow(QWidget *parent = nullptr);

    // A new tournament, none of its pairs played yet.
    void Start(const TournamentSettings &settings);
    // Pairs finished since the last call.
    void AddRows(const std::vector<PairRow> &rows);
    // It is over: every pair it finished, and its standings when it was
    // played whole and rated.
    void Finish(const std::vector<PairRow> &rows, const std::optional<TournamentStandings> &standings);
    void ShowProgress(std::int64_t played, std::int64_t budget, double seconds);
    void ShowState(const QString &text);
    // While it plays, its "Стоп" stops it and nothing can be saved; once
    // something else plays, its "Сохранить..." waits too.
    void SetPlaying(bool playing);
    void SetSaveable(bool saveable);

    std::size_t PairsDone() const { return rows_.size(); }
    // What a save writes: the tournament's settings, its pairs in order and
    // its standings, which only a tournament played whole has.
    const TournamentSettings &Settings() const { return settings_; }
    const std::vector<PairRow> &Rows() const { return rows_; }
    const std::optional<TournamentStandings> &Standings() const { return standings_; }

signals:
    void SplitChosen(const ormic::Split &split);
    void ExportRequested();
    void StopRequested();

private:
    void ShowStanding();
    // "Сохранить..." acts once the tournament is rated and nothing plays.
    void UpdateSave();
    void FillTable();
    void Choose(const QModelIndex &index);

    TournamentSettings settings_;
    std::vector<PairRow> rows_;
    std::optional<TournamentStandings> standings_;
    ArenaPace pace_;
    TournamentMap *Map_Tournament = nullptr;
    QProgressBar *ProgressBar_Tournament = nullptr;
    QLabel *Label_TournamentTime = nullptr;
    QLabel *Label_TournamentState = nullptr;
    QTableWidget *Table_Tournament = nullptr;
    QPushButton *Button_TournamentExport = nullptr;
    QPushButton *Button_TournamentStop = nullptr;
    bool saveable_ = true;
};

} // namespace ormic
