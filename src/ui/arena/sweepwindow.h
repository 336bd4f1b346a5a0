#pragma once

#include "arena/sweepcsv.h"
#include "plots/sweepplot.h"
#include "ui/arena/pace.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ormic {

// The ternary map of a sweep, drawn by the plots library at whatever size
// the window has. Pointing at a cell tells its split, wins and interval;
// clicking it (or Enter on the cell the keys chose) asks for that split. The
// arrows move to the neighbouring cell as drawn, Home and End to the first
// and last split, Page Up and Page Down five cells up or down.
class SweepMap : public QWidget {
    Q_OBJECT

public:
    explicit SweepMap(QWidget *parent = nullptr);

    void SetPicture(SweepPicture picture);
    // A new sweep: until the user moves over the map, it tells its best split.
    void Restart();
    const SweepPicture &Picture() const { return picture_; }
    // The split whose cell holds the point, if one does.
    std::optional<std::size_t> SplitAt(QPointF point) const;
    // The words for a split: its points, and how it fared so far.
    QString SplitText(std::size_t k) const;
    // The split the keys have chosen.
    std::size_t Cursor() const { return cursor_; }

signals:
    void SplitClicked(const ormic::Split &split);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointF CentreOf(std::size_t k) const;
    void MoveCursor(std::size_t k);
    // What a screen reader hears of the map: the chosen split once the user
    // chose one, the best one so far before.
    void Describe();
    // Asks for the split at `k`, if it was played: an unplayed split would
    // give the strain points that no run has tried.
    void Choose(std::size_t k);

    SweepPicture picture_;
    std::size_t cursor_ = 0;
    bool moved_ = false;
};

// The window of a sweep: its map filling in as the splits finish, where it
// stands, and the button to save it.
class SweepWindow : public QWidget {
    Q_OBJECT

public:
    explicit SweepWindow(QWidget *parent = nullptr);

    // A new sweep of these splits, none of them played yet; a race plays at
    // most its budget.
    void Start(const SweepSettings &settings, const std::vector<Split> &splits, bool race);
    // The splits' rows as they stand.
    void SetRows(const std::vector<SweepRow> &rows);
    void ShowProgress(std::int64_t played, std::int64_t budget, double seconds);
    void ShowState(const QString &text);
    void SetSaveable(bool saveable);
    // While the sweep plays, its window's "Стоп" stops it.
    void SetPlaying(bool playing);
    // The sweep is over: the bar has no time left to tell.
    void Finished();

    const SweepSettings &Settings() const { return settings_; }
    // The splits played so far, in split order.
    std::vector<SweepRow> PlayedRows() const;

signals:
    void SplitChosen(const ormic::Split &split);
    void ExportRequested();
    void StopRequested();

private:
    void ShowMap();

    SweepSettings settings_;
    std::vector<SweepRow> rows_;  // every split; Runs 0 until it is played
    ArenaPace pace_;
    bool race_ = false;
    SweepMap *Map_Sweep = nullptr;
    QProgressBar *ProgressBar_Sweep = nullptr;
    QLabel *Label_SweepTime = nullptr;
    QPushButton *Button_SweepStop = nullptr;
    QLabel *Label_SweepState = nullptr;
    QPushButton *Button_SweepExport = nullptr;
};

} // namespace ormic
