/*
 * Shows a sweep as a map of clickable cells with a progress bar, a state line and buttons to stop
 * and save. The window holds one row per split, laid down when a sweep starts; later rows are
 * merged into that list by split, and each merge hands the map a new picture. The map measures
 * distances to cell centres at its current size, so mouse, tooltips and keys agree after a resize.
 * Start has to come before the rows, because a row whose split it was not given is dropped.
 * Choices leave the window as signals.
 */
#include "ui/arena/sweepwindow.h"

#include "ui/arena/cellcursor.h"
#include "ui/arena/chart.h"

#include "plots/arenapictures.h"
#include "plots/plotstyle.h"
#include "ui/controls/escapecloses.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace ormic {

SweepMap::SweepMap(QWidget *parent) : QWidget(parent)
{
    HearAsChart(staticMetaObject);
    setObjectName(QStringLiteral("Map_Sweep"));
    setMouseTracking(true);
    // Key events arrive only with focus, and the cell cursor is painted only then; this policy
    // gives it by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(360, 300);
    setAccessibleName(tr("Карта побед"));
}

void SweepMap::SetPicture(SweepPicture picture)
{
    picture_ = std::move(picture);
    // A shorter picture can leave the cursor past its end. With no splits at all even 0 is out of
    // range, so the users of the cursor still compare it with the size.
    if (cursor_ >= picture_.Splits.size())
        cursor_ = 0;
    Describe();
    update();
}

// Changes no text and repaints nothing by itself: the SetPicture that follows in
// SweepWindow::Start does both.
void SweepMap::Restart()
{
    moved_ = false;
    cursor_ = 0;
}

void SweepMap::Describe()
{
    if (moved_ && cursor_ < picture_.Splits.size()) {
        setAccessibleDescription(SplitText(cursor_));
        return;
    }
    std::optional<std::size_t> best;
    // Splits without runs are passed over, and the strict comparison keeps the earlier split on a
    // tie: rates 0.4, 0.6, 0.6 give the second one.
    for (std::size_t k = 0; k < picture_.Splits.size(); ++k)
        if (picture_.Splits[k].Runs > 0 && (!best || picture_.Splits[k].WinRate > picture_.Splits[*best].WinRate))
            best = k;
    setAccessibleDescription(best ? tr("Лучшее пока: ") + SplitText(*best)
                                  : tr("Ни один вариант ещё не сыгран"));
}

// The index is not checked here, so callers must pass a valid one: the mouse takes it from
// SplitAt, the keys compare it with the size first.
void SweepMap::Choose(std::size_t k)
{
    const SweepSplit &s = picture_.Splits[k];
    if (s.Runs > 0)
        emit SplitClicked(Split{s.Toxic, s.Speed, s.Vitality});
}

QPointF SweepMap::CentreOf(std::size_t k) const
{
    const SweepSplit &s = picture_.Splits[k];
    return SweepCellCentre(QSizeF(size()), picture_.Step, s.Toxic, s.Speed, s.Vitality);
}

std::optional<std::size_t> SweepMap::SplitAt(QPointF point) const
{
    // The two reference centres below need a step from 1 to 100; a larger one would make the
    // vitality 100 - Step negative.
    if (picture_.Splits.empty() || picture_.Step <= 0 || picture_.Step > 100)
        return std::nullopt;
    // Neighbouring centres lie one step apart; a point nearer than about
    // half of that to a centre lies in its hexagon.
    const QPointF a = SweepCellCentre(QSizeF(size()), picture_.Step, 0, 0, 100);
    const QPointF b = SweepCellCentre(QSizeF(size()), picture_.Step, 0, picture_.Step, 100 - picture_.Step);
    const double spacing = std::hypot(a.x() - b.x(), a.y() - b.y());
    std::optional<std::size_t> nearest;
    double best = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < picture_.Splits.size(); ++k) {
        const QPointF c = CentreOf(k);
        const double d = std::hypot(c.x() - point.x(), c.y() - point.y());
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    // The corner of a hexagon lies spacing / √3, about 0.577 of the spacing, from its centre. With
    // centres 40 apart the corner is at 23.1 and the limit at 23.2, so corners still count;
    // between cells the nearest centre decides, and the limit matters only at the map's rim.
    if (!nearest || best > spacing * 0.58)
        return std::nullopt;
    return nearest;
}

QString SweepMap::SplitText(std::size_t k) const
{
    const SweepSplit &s = picture_.Splits[k];
    QString text = tr("Токсичность %1, скорость %2, живучесть %3").arg(s.Toxic).arg(s.Speed).arg(s.Vitality);
    if (s.Runs == 0)
        return text + tr(": ещё не сыграно");
    // All five markers are filled in one call, so a percent sign inside an inserted text is not
    // taken for a marker. The rates are fractions, hence the factor 100 for the lower bound, which
    // goes without a sign of its own.
    return text + tr(": побед %1 из %2, %3 (95 %: %4–%5)")
                      .arg(plotstyle::Number(static_cast<double>(s.Wins)),
                           plotstyle::Number(static_cast<double>(s.Runs)),
                           plotstyle::Percent(s.WinRate), plotstyle::Number(100 * s.CiLow, 1),
                           plotstyle::Percent(s.CiHigh));
}

bool SweepMap::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto k = SplitAt(help->pos()))
            QToolTip::showText(help->globalPos(), SplitText(*k), this);
        else
            QToolTip::hideText();
        // Reported as handled whether or not a cell was hit; between cells the previous split's
        // text is hidden first.
        return true;
    }
    return QWidget::event(event);
}

void SweepMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), plotstyle::Paper);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawSweep(painter, QSizeF(size()), picture_);
    if (hasFocus() && cursor_ < picture_.Splits.size())
        DrawCellCursor(painter, CentreOf(cursor_));
}

void SweepMap::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto k = SplitAt(event->position())) {
        // The cursor moves even to an unplayed cell, for which Choose emits nothing, so the arrows
        // go on from where the user clicked.
        MoveCursor(*k);
        Choose(*k);
    }
}

void SweepMap::keyPressEvent(QKeyEvent *event)
{
    // Rebuilt for each press because the centres depend on the widget's size. They keep the order
    // of Splits, so an index into them is a cursor position.
    std::vector<QPointF> centres;
    for (std::size_t k = 0; k < picture_.Splits.size(); ++k)
        centres.push_back(CentreOf(k));
    switch (PressCellKey(event->key(), centres, cursor_)) {
    case CellKey::Moved:
        // The cursor already holds the new cell; this call sets moved_ and refreshes the
        // description and the painting.
        MoveCursor(cursor_);
        return;
    case CellKey::Chosen:
        if (cursor_ < picture_.Splits.size())
            Choose(cursor_);
        return;
    case CellKey::Ignored:
        QWidget::keyPressEvent(event);
    }
}

void SweepMap::MoveCursor(std::size_t k)
{
    cursor_ = k;
    moved_ = true;
    Describe();
    update();
}

SweepWindow::SweepWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmSweep"));
    setWindowTitle(tr("Перебор параметров"));
    Map_Sweep = new SweepMap(this);
    ProgressBar_Sweep = new QProgressBar(this);
    ProgressBar_Sweep->setObjectName(QStringLiteral("ProgressBar_Sweep"));
    Label_SweepTime = new QLabel(this);
    Label_SweepTime->setObjectName(QStringLiteral("Label_SweepTime"));
    Label_SweepState = new QLabel(this);
    Label_SweepState->setObjectName(QStringLiteral("Label_SweepState"));
    Label_SweepState->setWordWrap(true);
    Button_SweepExport = new QPushButton(tr("Сохранить..."), this);
    Button_SweepExport->setObjectName(QStringLiteral("Button_SweepExport"));
    Button_SweepExport->setAccessibleDescription(tr("Файл перебора и его рисунок"));
    auto *progress = new QHBoxLayout;
    progress->addWidget(ProgressBar_Sweep, 1);
    progress->addWidget(Label_SweepTime, 1);
    Button_SweepStop = new QPushButton(tr("Стоп"), this);
    Button_SweepStop->setObjectName(QStringLiteral("Button_SweepStop"));
    Button_SweepStop->setAccessibleDescription(tr("Останавливает перебор; сыгранное остаётся"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label_SweepState, 1);
    bottom->addWidget(Button_SweepStop);
    bottom->addWidget(Button_SweepExport);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Map_Sweep, 1);
    layout->addLayout(progress);
    layout->addLayout(bottom);
    resize(660, 620);
    // Signals are passed straight on to the window's own, so its owner need not know the map or
    // the buttons.
    connect(Map_Sweep, &SweepMap::SplitClicked, this, &SweepWindow::SplitChosen);
    connect(Button_SweepExport, &QPushButton::clicked, this, &SweepWindow::ExportRequested);
    connect(Button_SweepStop, &QPushButton::clicked, this, &SweepWindow::StopRequested);
    SetSaveable(false);
    SetPlaying(false);
    CloseOnEscape(this);
}

// Sets the full list of splits that SetRows can fill. The map is restarted before ShowMap, so that
// its new description is not that of a cell chosen in the last sweep. The strain goes into the
// title as given, so it must already be the number the user sees.
void SweepWindow::Start(const SweepSettings &settings, const std::vector<Split> &splits, bool race)
{
    settings_ = settings;
    race_ = race;
    rows_.clear();
    for (const Split &s : splits) {
        SweepRow row;
        row.Point = s;
        rows_.push_back(row);
    }
    pace_.Restart();
    Map_Sweep->Restart();
    setWindowTitle(tr("Перебор параметров: Virus #%1").arg(settings.Strain));
    ShowMap();
}

// Replaces the rows whose splits match and leaves the others alone, so it takes both the few rows
// a plain sweep has just finished and the full standing of a race. Every row is compared with
// every split.
void SweepWindow::SetRows(const std::vector<SweepRow> &rows)
{
    for (const SweepRow &row : rows)
        for (SweepRow &r : rows_)
            if (r.Point == row.Point)
                r = row;
    ShowMap();
}

void SweepWindow::ShowProgress(std::int64_t played, std::int64_t budget, double seconds)
{
    ShowRunCount(ProgressBar_Sweep, tr("Сыграно прогонов перебора"), played, budget);
    Label_SweepTime->setText(pace_.Left(played, budget, seconds, race_));
}

// Clears the time left, so it has to follow the last ShowProgress, which would write it again.
void SweepWindow::Finished()
{
    Label_SweepTime->clear();
}

void SweepWindow::ShowState(const QString &text)
{
    Label_SweepState->setText(text);
}

void SweepWindow::SetSaveable(bool saveable)
{
    Button_SweepExport->setEnabled(saveable);
}

void SweepWindow::SetPlaying(bool playing)
{
    // Read before the button is disabled, because Qt takes the focus from a disabled widget. The
    // map gets it instead, which keeps the keys working when a sweep ends.
    const bool hadFocus = focusWidget() == Button_SweepStop;
    Button_SweepStop->setEnabled(playing);
    if (hadFocus && !playing)
        Map_Sweep->setFocus();
}

std::vector<SweepRow> SweepWindow::PlayedRows() const
{
    std::vector<SweepRow> played;
    for (const SweepRow &r : rows_)
        if (r.Runs > 0)
            played.push_back(r);
    return played;
}

void SweepWindow::ShowMap()
{
    // Unplayed rows are passed too, so the map knows every split from the start; saving uses
    // PlayedRows instead.
    Map_Sweep->SetPicture(SweepPictureOf(settings_, rows_));
}

} // namespace ormic
