// The field view and the seeding brush.
#include "ui/mainwindow.h"

#include "reports/journal.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/fieldview.h"
#include "ui/controls/numberedit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ormic {

void TfmMain::DrawField()
{
    PaintBox1->update();
}

void TfmMain::PaintBox1Click(QPoint pos)
{
    const int v = ComboBox1->currentIndex();
    if (v < 0 || model().Viruses[v].DeathTurn != -1)
        return;  // an extinct virus stays extinct
    const int cx = pos.x() / CellPixels;
    const int cy = pos.y() / CellPixels;
    // The brush counters are eight bits wide: a size of 0 wraps to 256.
    const int side = brushSize_ == 0 ? 256 : brushSize_;
    const int x1 = std::max(cx, 0);
    const int y1 = std::max(cy, 0);
    const int x2 = std::min(cx + side, FieldSize);
    const int y2 = std::min(cy + side, FieldSize);
    for (int x = x1; x < x2; ++x)
        for (int y = y1; y < y2; ++y)
            model().Field[CellIndex(x, y)] = static_cast<std::uint8_t>(v);
    if (x1 < x2 && y1 < y2)
        PaintBox1->UpdateCells(x1, y1, x2, y2);
    // The range's end is one past the square as the brush size is stored,
    // not cut at the field's edge.
    const int number = v + 1;
    if (brushSize_ == 1)
        AddJournalEntry(SeedingEntry(model().Turn, number, cx + 1, cy + 1));
    else
        AddJournalEntry(SeedingRangeEntry(model().Turn, number, cx + 1, cy + 1, cx + brushSize_ + 1,
                                          cy + brushSize_ + 1));
    experiment_->Changed();
}

void TfmMain::PaintBox1MouseMove(QPoint pos)
{
    StaticText_Coord->setText(
        QStringLiteral("(%1,%2)").arg(pos.x() / CellPixels + 1).arg(pos.y() / CellPixels + 1));
    StaticText_Coord->adjustSize();
}

void TfmMain::Edit_BrushChange()
{
    const QString text = Edit_Brush->text();
    if (text.isEmpty() || text == QStringLiteral("0")) {
        Edit_Brush->setText(QStringLiteral("1"));  // runs this handler again with "1"
        return;
    }
    const auto number = ParseInt32(text);
    if (!number) {
        ReportError(tr("\"%1\" не является целым числом").arg(text));
        return;
    }
    brushSize_ = static_cast<std::uint8_t>(*number & 0xFF);
}

} // namespace ormic
