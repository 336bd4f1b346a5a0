/*
 * Shows one tournament, playing or over, as a map of its splits above a table with a line for
 * each. Finished pairs gather in rows_, appended by AddRows or replaced whole by Finish; both then
 * recount the scores from all rows, give them to the map, and refill the table from the map's
 * copy. Whether standings_ is set decides the table's order and which columns have values. Start
 * must come first, because it sets the step and the settings the scores and the time left depend
 * on. A click on the map or the table leaves the window as a signal, and the window itself changes
 * nothing.
 */
#include "ui/arena/tournamentwindow.h"

#include "ui/arena/tournamentmap.h"

#include "arena/splitscores.h"
#include "plots/arenapictures.h"
#include "plots/plotstyle.h"
#include "ui/controls/escapecloses.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ormic {

namespace {

// The last name is the number of columns, so a new column goes before it, and its heading at the
// same position in the label list.
enum TournamentColumn { PlaceColumn, SplitColumn, PairsColumn, ScoreColumn, RatingColumn, NashColumn, AlphaColumn, TournamentColumns };

// One line of the table: a split, how it scored, and its standing once rated.
struct StandingLine {
    Split Point{0, 0, 0};
    // Points into the map's scores, so it is good only until the map is given new ones; null when
    // a rated split has no score there.
    const SplitScore *Score = nullptr;
    // Null while the tournament is unrated; the cells that need a rating test this.
    const SplitStanding *Standing = nullptr;
};

// The item has no parent here; the table takes ownership when it is passed to setItem. Right
// alignment is the default because most columns hold numbers.
QTableWidgetItem *TableCell(const QString &text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

} // namespace

// Qt::Window makes this a window of its own although it has a parent; the parent still deletes it.
TournamentWindow::TournamentWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmTournament"));
    setWindowTitle(tr("Турнир разбиений"));
    Map_Tournament = new TournamentMap(this);
    ProgressBar_Tournament = new QProgressBar(this);
    ProgressBar_Tournament->setObjectName(QStringLiteral("ProgressBar_Tournament"));
    Label_TournamentTime = new QLabel(this);
    Label_TournamentTime->setObjectName(QStringLiteral("Label_TournamentTime"));
    Label_TournamentState = new QLabel(this);
    Label_TournamentState->setObjectName(QStringLiteral("Label_TournamentState"));
    Label_TournamentState->setWordWrap(true);

    Table_Tournament = new QTableWidget(0, TournamentColumns, this);
    Table_Tournament->setObjectName(QStringLiteral("Table_Tournament"));
    // In the order of TournamentColumn. This call also creates the header items, which the
    // tooltips and alignments below need: before it horizontalHeaderItem would return null.
    Table_Tournament->setHorizontalHeaderLabels({tr("Место"), tr("Разбиение (т, с, ж)"),
                                                 tr("Пар"), tr("Средний счёт"),
                                                 tr("Рейтинг Эло (95 %)"), tr("Доля Нэша"),
                                                 tr("Доля α-Rank")});
    Table_Tournament->horizontalHeaderItem(SplitColumn)->setToolTip(tr("Токсичность, скорость, живучесть"));
    Table_Tournament->horizontalHeaderItem(ScoreColumn)
        ->setToolTip(tr("Доля побед в сыгранных парах, ничья — половина; каждая пара весит одинаково"));
    Table_Tournament->horizontalHeaderItem(NashColumn)
        ->setToolTip(tr("Доля разбиения в равновесии Нэша с наибольшей энтропией"));
    Table_Tournament->horizontalHeaderItem(AlphaColumn)
        ->setToolTip(tr("Доля разбиения в стационарном распределении α-Rank"));
    Table_Tournament->verticalHeader()->hide();
    Table_Tournament->verticalHeader()->setDefaultSectionSize(18);
    Table_Tournament->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Tournament->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_Tournament->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of walking through its cells, so the keyboard can reach the map
    // and the buttons.
    Table_Tournament->setTabKeyNavigation(false);
    // The place and the split keep their widths; the numbers share the
    // rest of the window's width, their heads over them on the right.
    Table_Tournament->setColumnWidth(PlaceColumn, 56);
    Table_Tournament->setColumnWidth(SplitColumn, 150);
    for (const int column : {PairsColumn, ScoreColumn, RatingColumn, NashColumn, AlphaColumn})
        Table_Tournament->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    for (const int column : {PlaceColumn, PairsColumn, ScoreColumn, RatingColumn, NashColumn, AlphaColumn})
        Table_Tournament->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Table_Tournament->setAccessibleName(tr("Итоги турнира"));
    Table_Tournament->horizontalHeader()->setAccessibleName(tr("Столбцы итогов турнира"));
    Table_Tournament->setAccessibleDescription(
        tr("По строке на разбиение, лучшие сверху: пока турнир идёт — по среднему счёту, после — по "
           "рейтингу. Щелчок или Enter даёт выбранному вирусу это разбиение"));

    Button_TournamentExport = new QPushButton(tr("Сохранить..."), this);
    Button_TournamentExport->setObjectName(QStringLiteral("Button_TournamentExport"));
    Button_TournamentExport->setAccessibleDescription(tr("Файлы пар и рейтингов турнира и его рисунок"));
    // Off until UpdateSave finds both standings and leave to save.
    Button_TournamentExport->setEnabled(false);
    Button_TournamentStop = new QPushButton(tr("Стоп"), this);
    Button_TournamentStop->setObjectName(QStringLiteral("Button_TournamentStop"));
    Button_TournamentStop->setAccessibleDescription(tr("Останавливает турнир; сыгранные пары остаются"));
    Button_TournamentStop->setEnabled(false);

    auto *progress = new QHBoxLayout;
    progress->addWidget(ProgressBar_Tournament, 1);
    progress->addWidget(Label_TournamentTime, 1);
    auto *state = new QHBoxLayout;
    state->addWidget(Label_TournamentState, 1);
    state->addWidget(Button_TournamentStop);
    state->addWidget(Button_TournamentExport);
    auto *layout = new QVBoxLayout(this);
    // The map and the table share the spare height 3 to 2; the lines between them do not stretch.
    layout->addWidget(Map_Tournament, 3);
    layout->addLayout(progress);
    layout->addLayout(state);
    layout->addWidget(Table_Tournament, 2);
    resize(1000, 700);

    // A signal joined to a signal: the map's split passes on unchanged, while the table's clicks
    // go through Choose to be turned into a split.
    connect(Map_Tournament, &TournamentMap::SplitClicked, this, &TournamentWindow::SplitChosen);
    connect(Table_Tournament, &QTableWidget::clicked, this, &TournamentWindow::Choose);
    // Enter on a row activates it, and so may a double-click: the same split again.
    connect(Table_Tournament, &QTableWidget::activated, this, &TournamentWindow::Choose);
    connect(Button_TournamentExport, &QPushButton::clicked, this, &TournamentWindow::ExportRequested);
    connect(Button_TournamentStop, &QPushButton::clicked, this, &TournamentWindow::StopRequested);
    CloseOnEscape(this);
    // The table first: it says the most, and the map's keys are a Tab away.
    Table_Tournament->setFocus();
}

// Empties the rows and standings before anything is redrawn. With old standings still set,
// FillTable would list the previous tournament and the save button would stay on.
void TournamentWindow::Start(const TournamentSettings &settings)
{
    settings_ = settings;
    rows_.clear();
    standings_.reset();
    UpdateSave();
    pace_.Restart();
    setWindowTitle(tr("Турнир разбиений: шаг %1, %2 %3 на пару")
                       .arg(settings.Step)
                       .arg(plotstyle::Number(static_cast<double>(settings.Runs)))
                       .arg(tr("прогонов", "after a count of runs", PluralCount(settings.Runs))));
    // The map restarts before the table is filled, because FillTable reads its lines from the
    // map's scores.
    Map_Tournament->Start(settings.Step);
    FillTable();
}

// An empty batch returns early, since a refresh recounts every row and rebuilds the table for no
// change.
void TournamentWindow::AddRows(const std::vector<PairRow> &rows)
{
    if (rows.empty())
        return;
    // Rows stand here in the order they finished; Finish later replaces them with the list in pair
    // order.
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    ShowStanding();
}

void TournamentWindow::Finish(const std::vector<PairRow> &rows, const std::optional<TournamentStandings> &standings)
{
    // Replaced, not appended: the final list already contains the rows that came in batches, and
    // adding it would count those pairs twice.
    rows_ = rows;
    // Set before ShowStanding, because FillTable chooses between the live and the rated table by
    // it.
    standings_ = standings;
    Label_TournamentTime->clear();
    ShowStanding();
    // Without standings, as after a stop, the live map stays with the scores just given to it.
    if (standings_)
        Map_Tournament->SetPicture(TournamentPictureOf(settings_, *standings_));
    UpdateSave();
}

void TournamentWindow::SetPlaying(bool playing)
{
    // Read before the button is disabled: Qt moves the focus away from a disabled widget, and
    // afterwards there would be no telling that it had been here. The table then takes it, so that
    // keyboard users do not land somewhere by chance.
    const bool hadFocus = focusWidget() == Button_TournamentStop;
    Button_TournamentStop->setEnabled(playing);
    if (hadFocus && !playing)
        Table_Tournament->setFocus();
}

void TournamentWindow::SetSaveable(bool saveable)
{
    // Remembered apart from the standings, as either may change first; UpdateSave joins the two.
    saveable_ = saveable;
    UpdateSave();
}

void TournamentWindow::UpdateSave()
{
    Button_TournamentExport->setEnabled(saveable_ && standings_.has_value());
}

void TournamentWindow::ShowStanding()
{
    // Scores are counted afresh from all rows, not adjusted by the new ones, so they cannot drift
    // from rows_. The map must get them before FillTable, which reads them back from it.
    Map_Tournament->SetScores(SplitScores(settings_.Step, rows_));
    FillTable();
}

// Rebuilds every row in three steps: choose the lines and their order, note which split is
// current, then write the cells and make that split current again.
void TournamentWindow::FillTable()
{
    // A reference, and the lines below keep pointers into it, so nothing in this method may give
    // the map new scores.
    const std::vector<SplitScore> &scores = Map_Tournament->Scores();
    std::vector<StandingLine> lines;
    // Finds a split's score by its points, since the rated order differs from the order of scores.
    // Null if there is none, and the row then shows 0 pairs and a dash.
    const auto scoreOf = [&](const Split &point) -> const SplitScore * {
        const auto at = std::find_if(scores.begin(), scores.end(), [&](const SplitScore &s) { return s.Point == point; });
        return at == scores.end() ? nullptr : &*at;
    };
    // Rated lines follow the order of Splits as it stands; nothing is sorted here. Unrated ones
    // follow RankScores, which gives indices into scores.
    if (standings_)
        for (const SplitStanding &s : standings_->Splits)
            lines.push_back({s.Point, scoreOf(s.Point), &s});
    else
        for (const std::size_t k : RankScores(scores))
            lines.push_back({scores[k].Point, &scores[k], nullptr});

    // The row the keys have chosen stays with its split as the order changes.
    const int current = Table_Tournament->currentRow();
    // Copied out as numbers, because setItem below deletes the old items. With no current row,
    // currentRow is -1 and this stays empty.
    std::optional<Split> kept;
    if (QTableWidgetItem *item = current >= 0 ? Table_Tournament->item(current, SplitColumn) : nullptr)
        kept = Split{item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt(),
                     item->data(Qt::UserRole + 2).toInt()};

    const QString none = QStringLiteral("—");
    Table_Tournament->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const StandingLine &line = lines[static_cast<std::size_t>(row)];
        const Split &p = line.Point;
        const QString spoken = PointsText(p);
        // The rows' heads are hidden but a screen reader still meets them:
        // they name the split, not a number counted from 1.
        Table_Tournament->setVerticalHeaderItem(row, new QTableWidgetItem(spoken));
        // Null means not rated yet, and the place is then just the row number from 1. Once rated,
        // a best rank of 3 and a worst of 5 read "3–5", while 4 and 4 read "4".
        const SplitStanding *s = line.Standing;
        // Places the ratings' intervals cannot tell apart are shown as a range.
        Table_Tournament->setItem(
            row, PlaceColumn,
            TableCell(s && s->RankBest != s->RankWorst
                          ? QStringLiteral("%1–%2").arg(plotstyle::Number(static_cast<double>(s->RankBest)),
                                                        plotstyle::Number(static_cast<double>(s->RankWorst)))
                          : plotstyle::Number(static_cast<double>(s ? s->RankBest : static_cast<std::size_t>(row) + 1))));
        auto *split = TableCell(QStringLiteral("%1, %2, %3").arg(p.Toxic).arg(p.Speed).arg(p.Vitality),
                                Qt::AlignLeft | Qt::AlignVCenter);
        split->setData(Qt::AccessibleTextRole, spoken);
        // The three numbers are stored as data, toxicity first, and both the search for the
        // current split and Choose read them back in this order. The text is only for show and is
        // never parsed.
        split->setData(Qt::UserRole, p.Toxic);
        split->setData(Qt::UserRole + 1, p.Speed);
        split->setData(Qt::UserRole + 2, p.Vitality);
        Table_Tournament->setItem(row, SplitColumn, split);
        // A mean says something only after a pair has finished; before that a dash is shown, so
        // that it does not look like a score of 0 %.
        const bool scored = line.Score && line.Score->Pairs > 0;
        Table_Tournament->setItem(
            row, PairsColumn,
            TableCell(plotstyle::Number(static_cast<double>(line.Score ? line.Score->Pairs : 0))));
        Table_Tournament->setItem(row, ScoreColumn, TableCell(scored ? plotstyle::Percent(line.Score->Mean) : none));
        QString rating = none;
        QString why;
        // A rating of 152 between 120 and 185 reads "+152 (+120…+185)". Without Identified::Yes
        // there is no number to print, and the cell says which end the split is at.
        if (s && s->Status == Identified::Yes) {
            rating = QStringLiteral("%1 (%2…%3)").arg(SignedElo(s->Rating), SignedElo(s->RatingLow), SignedElo(s->RatingHigh));
        } else if (s) {
            // The cell says where; why it has no number is the tooltip's, as the column is narrow.
            const bool above = s->Status == Identified::Above;
            // Every status other than Yes and Above falls to the second wording, so a new value of
            // Identified would need a case of its own.
            rating = above ? tr("выше всех") : tr("ниже всех");
            why = above ? tr("Выиграло все прогоны у разбиений с рейтингом: данные не дают ему числа")
                        : tr("Проиграло все прогоны разбиениям с рейтингом: данные не дают ему числа");
        }
        QTableWidgetItem *ratingCell = TableCell(rating);
        // Empty for all but the splits without a number, and Qt shows no tooltip for an empty
        // text.
        ratingCell->setToolTip(why);
        Table_Tournament->setItem(row, RatingColumn, ratingCell);
        // The two shares depend only on the standing being there, so a split without an Elo number
        // still shows them.
        Table_Tournament->setItem(row, NashColumn, TableCell(s ? plotstyle::Percent(s->Nash) : none));
        Table_Tournament->setItem(row, AlphaColumn, TableCell(s ? plotstyle::Percent(s->AlphaRank) : none));
        // Done once the row's cells are in place, keeping the column the user was in. It raises
        // neither clicked nor activated, so refilling the table never asks for a split.
        if (kept && *kept == p)
            Table_Tournament->setCurrentCell(row, current >= 0 ? Table_Tournament->currentColumn() : 0);
    }
}

// Whichever cell was clicked, the split is read from the row's split column, the only one that
// carries its numbers.
void TournamentWindow::Choose(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QTableWidgetItem *item = Table_Tournament->item(index.row(), SplitColumn);
    if (item)
        emit SplitChosen(Split{item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt(),
                               item->data(Qt::UserRole + 2).toInt()});
}

void TournamentWindow::ShowProgress(std::int64_t played, std::int64_t budget, double seconds)
{
    // Counts runs, not pairs; the pairs are told in the state text. The time left comes from
    // pace_, which Start restarts, so figures of an earlier tournament do not enter it.
    ShowRunCount(ProgressBar_Tournament, tr("Сыграно прогонов турнира"), played, budget);
    Label_TournamentTime->setText(pace_.Left(played, budget, seconds, settings_.Race));
}

void TournamentWindow::ShowState(const QString &text)
{
    Label_TournamentState->setText(text);
}

} // namespace ormic
