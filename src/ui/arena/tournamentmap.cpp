/*
 * Shows a tournament over the splits of 100 points, first as a live triangle of mean scores, then,
 * once a picture is set, as the two triangles of the final result. Triangles and Radius choose the
 * layout for the current mode and size, and the hit test, keys and cursor all work from them, so
 * they follow a change of mode or a resize. The scores supply the cells in both modes. Start comes
 * first: it sets the step and the empty scores and drops the last picture. The description for
 * screen readers depends on focus, so it is renewed whenever focus, scores, cursor or picture
 * change.
 */
#include "ui/arena/tournamentmap.h"

#include "ui/arena/cellcursor.h"
#include "ui/arena/chart.h"

#include "arena/sweep.h"
#include "plots/colorscale.h"
#include "plots/plotstyle.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ormic {

namespace {

// The live map's sizes as designed; other sizes scale them.
constexpr double LiveWidth = 900, LiveHeight = 520;
// One grey for cells without pairs and for the legend's swatch, which explains them only as long
// as the two match.
const QColor NotYet(0xC8, 0xC8, 0xC8);

// Where the live map puts its heading, its triangle and its colour bar.
struct LiveLayout {
    double Scale = 1;
    QRectF Heading;
    QRectF Bar;
    ternary::Triangle Triangle;
    double Radius = 0;
};

// Fits the live map into a size by one scale, the smaller of the two ratios: 450 by 520 gives 0.5,
// as the width is the tighter. The floor of 0.1 keeps fonts and gaps above zero in a tiny widget.
LiveLayout LayOutLive(QSizeF size, int step)
{
    const double k = std::max(0.1, std::min(size.width() / LiveWidth, size.height() / LiveHeight));
    // How far a cell reaches beyond the triangle, as a share of its side. Neighbours are step /
    // 100 of the side apart and a hexagon's corner is that over √3 from its centre: step 10 gives
    // 0.058, so a side of 300 has cells of radius 17.3. The clamp keeps it positive for a step
    // below 1.
    const double overhang = std::clamp(step, 1, 100) / (100.0 * std::numbers::sqrt3);
    LiveLayout l;
    l.Scale = k;
    l.Heading = QRectF(14 * k, 8 * k, size.width() - 28 * k, 44 * k);
    // Room for the axes' ticks and names around the triangle and for the
    // corner names beside its bottom corners; the colour bar stands right of
    // those, and as much room is left on the other side, so that the
    // triangle stays in the middle.
    const double beside = ternary::CornerNamesReach(ternary::SplitAxes(), k) + 8 * k, legend = 130 * k;
    const double top = l.Heading.bottom() + 62 * k;
    // The margins can exceed a small widget; the limits at zero keep the area from getting a
    // negative width or height. At the designed height of 520 the triangle has 520 - 114 - 72 =
    // 334 to fit in.
    const QRectF area(beside + legend, top, std::max(0.0, size.width() - 2 * (beside + legend)),
                      std::max(0.0, size.height() - top - 72 * k));
    l.Triangle = ternary::Fit(area, overhang);
    l.Radius = overhang * l.Triangle.Side();
    // Three quarters of the triangle's height, which leaves room below the bar for the swatch of
    // splits without pairs.
    l.Bar = QRectF(l.Triangle.Right.x() + beside + 24 * k, l.Triangle.Top.y(), 20 * k,
                   0.75 * (l.Triangle.Left.y() - l.Triangle.Top.y()));
    return l;
}

} // namespace

// A free function has no tr() of its own, so the context is named to find the string among those
// of the class.
QString PointsText(const Split &s)
{
    return QCoreApplication::translate("TournamentMap", "Токсичность %1, скорость %2, живучесть %3")
        .arg(s.Toxic)
        .arg(s.Speed)
        .arg(s.Vitality);
}

// Rounds before choosing the sign, so -0.4 gives a plain "0" and not a signed one; 12.5 gives
// "+13". Negative ratings get the typographic minus, with the digits taken from the absolute
// value.
QString SignedElo(double rating)
{
    const long long points = std::llround(rating);
    if (points == 0)
        return QStringLiteral("0");
    return (points > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + plotstyle::Number(std::abs(double(points)));
}

TournamentMap::TournamentMap(QWidget *parent) : QWidget(parent)
{
    HearAsChart(staticMetaObject);
    setObjectName(QStringLiteral("Map_Tournament"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(420, 260);
    setAccessibleName(tr("Карта турнира"));
}

// The picture is dropped before SetScores, whose description would otherwise still name the best
// split of the last tournament.
void TournamentMap::Start(int step)
{
    step_ = step;
    cursor_ = 0;
    picture_.reset();
    SetScores(SplitScores(step, {}));
}

// The cursor is not adjusted to the new list, so code that reads a score through it has to mind
// the size. A picture already set stays on show.
void TournamentMap::SetScores(std::vector<SplitScore> scores)
{
    scores_ = std::move(scores);
    Describe();
    update();
}

// From here on the map paints the final result, until Start is called again. The layout used for
// finding cells is worked out from step_, so the picture must belong to the step given to Start.
void TournamentMap::SetPicture(TournamentPicture picture)
{
    picture_ = std::move(picture);
    Describe();
    update();
}

// The order matters: the keys navigate by the first triangle, and CellCentres lists its points in
// the same order.
std::vector<ternary::Triangle> TournamentMap::Triangles() const
{
    if (picture_) {
        const TournamentLayout l = LayOutTournament(QSizeF(size()), step_);
        return {l.Nash, l.Rating};
    }
    return {LayOutLive(QSizeF(size()), step_).Triangle};
}

double TournamentMap::Radius() const
{
    return picture_ ? LayOutTournament(QSizeF(size()), step_).Radius : LayOutLive(QSizeF(size()), step_).Radius;
}

QList<QPointF> TournamentMap::CellCentres(const Split &split) const
{
    QList<QPointF> centres;
    for (const ternary::Triangle &t : Triangles())
        centres << t.At(split.Toxic, split.Speed, split.Vitality);
    return centres;
}

std::optional<Split> TournamentMap::SplitAt(QPointF point) const
{
    // A point within the inner circle of a cell's hexagon lies in that cell.
    const double reach = Radius() * std::numbers::sqrt3 / 2;
    // The inner circles of neighbouring cells touch but do not overlap, so the first hit can be
    // returned. A radius of 20 gives a reach of 17.3, half the spacing of 34.6; a point in a
    // hexagon's corner beyond that belongs to no cell.
    for (const ternary::Triangle &t : Triangles())
        for (const SplitScore &s : scores_) {
            const QPointF c = t.At(s.Point.Toxic, s.Point.Speed, s.Point.Vitality);
            if (std::hypot(c.x() - point.x(), c.y() - point.y()) <= reach)
                return s.Point;
        }
    return std::nullopt;
}

QString TournamentMap::SplitText(const Split &split) const
{
    QString text = PointsText(split);
    const auto score = std::find_if(scores_.begin(), scores_.end(), [&](const SplitScore &s) { return s.Point == split; });
    // Without pairs the mean has no meaning, so the text ends here, even when a picture is set.
    if (score == scores_.end() || score->Pairs == 0)
        return text + tr(": ещё нет сыгранных пар");
    // The count is also passed to tr() as its number, so that a translation can choose the word
    // form that goes with it.
    text += tr(": средний счёт %1 в %2 %3")
                .arg(plotstyle::Percent(score->Mean), plotstyle::Number(static_cast<double>(score->Pairs)),
                     tr("парах", "after \"в\" and a count of pairs", static_cast<int>(score->Pairs)));
    // Bound chooses the wording: 0 has a rating with its interval, a positive value stands for a
    // split that won all its runs against the rated ones, a negative one for a split that lost
    // them all. The brackets around the choice let the Nash share follow in all three cases.
    if (picture_)
        for (const TournamentSplit &s : picture_->Splits)
            if (s.Toxic == split.Toxic && s.Speed == split.Speed && s.Vitality == split.Vitality)
                text += (s.Bound == 0 ? tr(", рейтинг %1 (95 %: %2…%3)")
                                            .arg(SignedElo(s.Rating), SignedElo(s.RatingLow), SignedElo(s.RatingHigh))
                                      : s.Bound > 0 ? tr(", выиграло все прогоны у оценённых, рейтинга нет")
                                                    : tr(", проиграло все прогоны оценённым, рейтинга нет"))
                    + tr(", доля в равновесии Нэша %1").arg(plotstyle::Percent(s.Nash));
    return text;
}

// With no scores under the cursor a default Split is returned, which callers cannot tell from a
// real one by type.
Split TournamentMap::Cursor() const
{
    return cursor_ < scores_.size() ? scores_[cursor_].Point : Split{};
}

// The split under the cursor is told only while the map has focus. Otherwise the picture's first
// split is told as the best, which relies on the picture listing them best first; without a
// picture the ranking of the live scores decides, and an empty ranking is read as no pairs played.
void TournamentMap::Describe()
{
    QString text;
    if (hasFocus() && cursor_ < scores_.size()) {
        text = SplitText(scores_[cursor_].Point);
    } else if (picture_ && !picture_->Splits.empty()) {
        const TournamentSplit &s = picture_->Splits.front();
        text = tr("Лучшее по рейтингу: ") + SplitText({s.Toxic, s.Speed, s.Vitality});
    } else if (const std::vector<std::size_t> order = RankScores(scores_); !order.empty()) {
        text = tr("Лучшее пока: ") + SplitText(scores_[order.front()].Point);
    } else {
        text = tr("Ни одна пара ещё не сыграна");
    }
    setAccessibleDescription(text);
}

bool TournamentMap::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto split = SplitAt(help->pos()))
            QToolTip::showText(help->globalPos(), SplitText(*split), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TournamentMap::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto split = SplitAt(event->position())) {
        // SplitAt gives a split, not an index, so its place is looked up for the keys to go on
        // from there.
        for (std::size_t k = 0; k < scores_.size(); ++k)
            if (scores_[k].Point == *split)
                cursor_ = k;
        Describe();
        update();
        // Sent for a split without pairs too, so a receiver must not assume that it has a score.
        emit SplitClicked(*split);
    }
}

void TournamentMap::keyPressEvent(QKeyEvent *event)
{
    // The keys go by the first triangle; the picture's second one has its
    // cells in the same places.
    std::vector<QPointF> centres;
    if (const std::vector<ternary::Triangle> triangles = Triangles(); !triangles.empty())
        for (const SplitScore &s : scores_)
            centres.push_back(triangles.front().At(s.Point.Toxic, s.Point.Speed, s.Point.Vitality));
    // A move has already changed cursor_ when this returns, so only the description and the
    // painting are left to renew.
    switch (PressCellKey(event->key(), centres, cursor_)) {
    case CellKey::Moved:
        Describe();
        update();
        return;
    case CellKey::Chosen:
        emit SplitClicked(scores_[cursor_].Point);
        return;
    case CellKey::Ignored:
        QWidget::keyPressEvent(event);
    }
}

// The base class comes first, then both things that depend on hasFocus(): the description turns to
// the cursor's split, and the repaint shows its mark.
void TournamentMap::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Describe();
    update();
}

void TournamentMap::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Describe();
    update();
}

void TournamentMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), plotstyle::Paper);
    painter.setRenderHint(QPainter::Antialiasing);
    if (picture_)
        DrawTournament(painter, QSizeF(size()), *picture_);
    else
        DrawLive(painter);
    // Painted last so that the cells do not cover it, and once in each triangle: the final picture
    // marks the same split twice.
    if (hasFocus() && cursor_ < scores_.size())
        for (const QPointF &centre : CellCentres(scores_[cursor_].Point))
            DrawCellCursor(painter, centre);
}

void TournamentMap::DrawLive(QPainter &painter) const
{
    const LiveLayout l = LayOutLive(QSizeF(size()), step_);
    const double k = l.Scale;
    const ternary::Triangle &t = l.Triangle;

    painter.setPen(plotstyle::Ink);
    painter.setFont(plotstyle::Font(17 * k, true));
    plotstyle::DrawTextWithin(painter, l.Heading.topLeft(), Qt::AlignLeft | Qt::AlignTop,
                   tr("Средний счёт разбиений в сыгранных парах"), l.Heading.width());
    painter.setPen(plotstyle::FaintInk);
    painter.setFont(plotstyle::Font(13 * k));
    plotstyle::DrawTextWithin(painter, l.Heading.topLeft() + QPointF(0, 24 * k), Qt::AlignLeft | Qt::AlignTop,
                   tr("Клетка — разбиение 100 очков (токсичность + скорость + живучесть), шаг %1; "
                      "счёт — доля побед в паре, ничья — половина; итог — после всех пар")
                       .arg(step_),
                   l.Heading.width());

    painter.setPen(QPen(NotYet, k));
    painter.setBrush(QColor(0xF2, 0xF2, 0xF2));
    painter.drawPolygon(QPolygonF({t.Top, t.Left, t.Right}));
    // The distance between neighbouring centres, the inverse of the radius formula in LayOutLive.
    // Cells closer than 30 scaled units get no numbers, as these would be too small to read.
    const double spacing = l.Radius * std::numbers::sqrt3;
    const bool numbered = spacing >= 30 * k;
    for (const SplitScore &s : scores_) {
        const QPointF centre = t.At(s.Point.Toxic, s.Point.Speed, s.Point.Vitality);
        // A mean is used only when there are pairs; otherwise an untried split would look like one
        // that lost everything.
        const QColor fill = s.Pairs > 0 ? ViridisColor(s.Mean) : NotYet;
        // An outline in the fill's own colour closes the seams between neighbours.
        painter.setPen(QPen(fill, 0.8));
        painter.setBrush(fill);
        painter.drawPath(ternary::Hexagon(centre, l.Radius));
        if (numbered && s.Pairs > 0) {
            // The font follows the cell up to a cap: at scale 1 a spacing of 30 gives 10.2, and
            // from about 41 it stays at 14.
            painter.setFont(plotstyle::Font(std::min(14 * k, spacing * 0.34)));
            painter.setPen(TextColorOn(fill));
            plotstyle::DrawTextAt(painter, centre, Qt::AlignCenter, QString::number(std::lround(100 * s.Mean)));
        }
    }
    // The offset starts the ticks beyond the hexagons, which stick out over the triangle's sides
    // by up to their radius.
    ternary::DrawAxes(painter, t, l.Radius + 3 * k, ternary::TickEvery(std::clamp(step_, 1, 100)),
                      ternary::SplitAxes(), k);

    // The colour bar: 0 at the bottom, 100 % on top, as in every tournament.
    const QRectF &bar = l.Bar;
    painter.setPen(plotstyle::Ink);
    painter.setFont(plotstyle::Font(13 * k, true));
    plotstyle::DrawTextAt(painter, QPointF(bar.left(), bar.top() - 10 * k), Qt::AlignLeft | Qt::AlignBottom,
               tr("Средний счёт"));
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    // Qt blends linearly between stops, so 21 of them, 0.05 apart, keep the bar close to the
    // colours of the cells.
    for (int i = 0; i <= 20; ++i)
        gradient.setColorAt(i / 20.0, ViridisColor(i / 20.0));
    painter.setPen(QPen(plotstyle::Ink, k));
    painter.setBrush(gradient);
    painter.drawRect(bar);
    painter.setFont(plotstyle::Font(13 * k));
    for (int i = 0; i <= 4; ++i) {
        // Screen y grows downwards, so values are taken off the bottom: on a bar 200 high, i = 3
        // is the 75 % tick, 150 above it.
        const double y = bar.bottom() - bar.height() * i / 4;
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 5 * k, y));
        plotstyle::DrawTextAt(painter, QPointF(bar.right() + 8 * k, y), Qt::AlignLeft | Qt::AlignVCenter, plotstyle::Percent(i / 4.0, 0));
    }
    // The grey is explained only while some split still lacks pairs; the swatch goes once each has
    // one.
    if (std::any_of(scores_.begin(), scores_.end(), [](const SplitScore &s) { return s.Pairs == 0; })) {
        const QRectF swatch(bar.left(), bar.bottom() + 24 * k, bar.width(), bar.width());
        painter.setBrush(NotYet);
        painter.drawRect(swatch);
        plotstyle::DrawTextAt(painter, QPointF(swatch.right() + 8 * k, swatch.center().y()), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("ещё нет пар"));
    }
}

} // namespace ormic
