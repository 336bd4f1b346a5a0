// The charts and the event journal as the window drives them.
#include "ui/mainwindow.h"

#include "reports/journalview.h"
#include "ui/controls/tag.h"

#include <QCheckBox>

namespace ormic {

// The census counts; the window marks and journals what it found, each
// extinction in index order, then the victory.
void TfmMain::CountViruses()
{
    const CensusResult census = model_->CountViruses();
    if (!census.Counted)
        return;
    const int turn = model_->Turn;
    for (const std::uint8_t i : census.Extinctions())
        AddJournalEntry(ExtinctionEntry(turn, i + 1));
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
