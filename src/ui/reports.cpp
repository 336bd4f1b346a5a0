// The charts and the event journal as the window drives them.
#include "ui/mainwindow.h"

#include "reports/barchart.h"
#include "reports/chartviews.h"
#include "reports/historychart.h"
#include "reports/journalview.h"
#include "ui/controls/tag.h"

#include <QCheckBox>
#include <QFrame>
#include <QScrollBar>

#include <algorithm>

namespace ormic {

// The charts' bitmaps exist before the widgets that show them.
void TfmMain::CreateCharts()
{
    barGraph_ = NewBarGraph();
    history_ = std::make_unique<HistoryChart>(palette().color(QPalette::Button), palette().color(QPalette::WindowText),
                                              font());
}

// A new experiment: the bar chart blank with no scale, the history as it
// was at start-up (framed once the window has been shown), scrolled home.
void TfmMain::EmptyCharts()
{
    ClearBarGraph();
    barCounts_.clear();
    SetTag(Image_Graph1, 0);
    SetTag(Image_Graph2, 0);
    *history_ = HistoryChart(palette().color(QPalette::Button), palette().color(QPalette::WindowText), font());
    if (shown_)
        history_->FormShow();
    ScrollBar1->setMaximum(std::max(0, history_->Width() - Panel2->width()));
    Image_Graph2->update();
}

void TfmMain::ClearBarGraph()
{
    ormic::ClearBarGraph(barGraph_);
    Image_Graph1->update();
}

void TfmMain::DrawBarGraph(int turn)
{
    ormic::DrawBarGraph(barGraph_, model().Viruses, Tag(Image_Graph1));
    Image_Graph1->update();
    barCounts_.clear();
    for (const TVirus &virus : model().Viruses)
        barCounts_.push_back(virus.Count);
    barTurn_ = turn;
}

void TfmMain::DrawHistory(int turn)
{
    history_->DrawHistory(turn, model().Viruses);
    Image_Graph2->update();
}

void TfmMain::ScrollBar1Change()
{
    Image_Graph2->setLeft(ScrollBar1->value());
}

// The window marks and journals what the census found, each extinction in
// index order, then the victory.
void TfmMain::ShowCensus(const CensusResult &census)
{
    if (!census.Counted)
        return;
    const int turn = census.Turn;
    for (const std::uint8_t i : census.Extinctions()) {
        history_->MarkExtinction(turn, model().Viruses[i].Color);
        AddJournalEntry(ExtinctionEntry(turn, i + 1));
    }
    SetTag(Image_Graph1, census.BarScale);
    SetTag(Image_Graph2, census.HistoryScale);
    if (census.Winner >= 0)
        AddJournalEntry(VictoryEntry(turn, census.Winner + 1));
}

void TfmMain::AddJournalEntry(const JournalEntry &entry)
{
    journal_->AddJournalEntry(entry);
}

// Reads all five boxes whichever was clicked; the journal then rebuilds its view.
void TfmMain::CheckBox_XXX()
{
    journal_->SetFilters(CheckBox_Born->isChecked(), CheckBox_Del->isChecked(), CheckBox_Death->isChecked(),
                         CheckBox_AddAtom->isChecked(), CheckBox_Win->isChecked());
}

} // namespace ormic
