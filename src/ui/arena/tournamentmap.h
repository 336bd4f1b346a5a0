#pragma once

#include "arena/splitscores.h"
#include "plots/tournamentplot.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

namespace ormic {

// A split in words: "Токсичность 30, скорость 20, живучесть 50".
QString PointsText(const Split &split);
// Elo points with their sign, the minus a true one: "+152", "−40", "0".
QString SignedElo(double rating);

// A tournament's map at whatever size the window has. While it plays, the
// triangle of splits, each coloured by its mean score over the pairs it has
// finished; once it is rated, the tournament's picture. Pointing at a split
// tells how it stands; clicking it (in either triangle of the picture), or
// Enter on the cell the keys chose, asks for that split. The keys move as on
// a sweep's map, and a screen reader hears the chosen split while the map
// has the focus, the best one otherwise.
class TournamentMap : public QWidget {
    Q_OBJECT

public:
    explicit TournamentMap(QWidget *parent = nullptr);

    // A new tournament of this step: every split grey, no picture.
    void Start(int step);
    // The splits' scores so far, in SweepSplits' order.
    void SetScores(std::vector<SplitScore> scores);
    // The rated tournament's picture, in place of the live map.
    void SetPicture(TournamentPicture picture);

    const std::vector<SplitScore> &Scores() const { return scores_; }
    bool ShowsPicture() const { return picture_.has_value(); }
    // The centres of a split's cells as drawn now: one on the live map, one
    // per triangle on the picture.
    QList<QPointF> CellCentres(const Split &split) const;
    // The split whose cell holds the point, if one does.
    std::optional<Split> SplitAt(QPointF point) const;
    // The words for a split: its points and how it stands.
    QString SplitText(const Split &split) const;
    // The split the keys have chosen.
    Split Cursor() const;

signals:
    void SplitClicked(const ormic::Split &split);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Every cell's triangle and the circumradius of a cell, as drawn now.
    std::vector<ternary::Triangle> Triangles() const;
    double Radius() const;
    void DrawLive(QPainter &painter) const;
    // A screen reader hears the best split so far.
    void Describe();

    int step_ = 10;
    std::vector<SplitScore> scores_;  // in SweepSplits' order, as the keys go
    std::size_t cursor_ = 0;          // into scores_
    std::optional<TournamentPicture> picture_;
};

} // namespace ormic
