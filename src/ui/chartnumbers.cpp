// The numbers behind the pictures, for whoever asks: tooltips over the bars
// and the history, the charts' descriptions and the turn for screen readers.
// None of it paints.
#include "ui/mainwindow.h"

#include "reports/barchart.h"
#include "reports/chartnumbers.h"
#include "reports/chartviews.h"
#include "reports/historychart.h"

#include <QPushButton>

namespace ormic {

void TfmMain::BuildChartNumbers()
{
    Image_Graph1->SetNumbers(
        [this](QPoint at) {
            const int bar = BarAt(at.x(), static_cast<int>(barCounts_.size()), Image_Graph1->width());
            return bar < 0 ? QString() : BarToolTip(bar + 1, barCounts_[static_cast<std::size_t>(bar)]);
        },
        [this] { return BarChartDescription(barTurn_, barCounts_); });
    Image_Graph2->SetNumbers(
        [this](QPoint at) { return HistoryToolTip(Image_Graph2->Left() + at.x(), history_->Counts()); },
        [this] { return HistoryDescription(history_->Counts()); });
    startDescription_ = Button_Start->accessibleDescription();
    AnnounceTurn();
}

// The turn rides on the start button's description: where a keyboard user
// starts and stops the run, the screen reader also tells how far it is.
void TfmMain::AnnounceTurn()
{
    Button_Start->setAccessibleDescription(startDescription_ + QStringLiteral(". ") + TurnText(model().Turn));
}

} // namespace ormic
