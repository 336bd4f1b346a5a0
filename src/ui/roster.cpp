// The roster of viruses and the parameter panel of the selected one.
#include "ui/mainwindow.h"

#include "reports/journal.h"
#include "ui/controls/colorbox.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/fieldview.h"
#include "ui/controls/numberedit.h"
#include "ui/controls/tag.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace ormic {

// Brings the model's viruses and the combo box to the number typed. An empty edit counts as 0;
// text that is no integer, or a number above MaxViruses, is reported and changes nothing. The
// combo box still holds the old count, so it tells which loop has work: going from 5 to 3 runs the
// first twice, from 3 to 5 the second.
void TfmMain::Edit1Change()
{
    const QString text = Edit1->text();
    const auto number = text.isEmpty() ? std::optional<std::int32_t>(0) : ParseInt32(text);
    if (!number) {
        ReportError(tr("\"%1\" не является целым числом").arg(text));
        return;
    }
    if (*number > MaxViruses) {
        ReportError(tr("Число вирусов должно быть от 0 до %1").arg(MaxViruses));
        return;
    }
    const int wanted = *number;
    Model &m = model();
    m.Viruses.resize(wanted);

    if (ComboBox1->count() >= wanted) {
        // Viruses leave from the end, so those that stay keep their indices and captions. The
        // entry is made before the count drops, so it carries the leaving virus's number: from 5
        // to 3 it journals 5, then 4.
        while (ComboBox1->count() > wanted) {
            const int last = ComboBox1->count() - 1;
            m.EraseVirusCells(static_cast<std::uint8_t>(last));
            ComboBox1->removeItem(last);
            ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
            AddJournalEntry(RemovalEntry(m.Turn, m.VirusCount));
            --m.VirusCount;
        }
        m.CopyFieldToNext();
        if (ComboBox1->count() > 0) {
            ComboBox1Change();
        } else {
            m.VirusCount = 0;
            ComboBox1->setCurrentIndex(-1);
            Panel_Control->setEnabled(false);
            Panel_Image->setEnabled(false);
            m.ClearField();
            DrawField();
        }
    }

    const std::vector<TColor> palette = ColorsOf(ColorBox1);
    while (ComboBox1->count() < wanted) {
        AddJournalEntry(AdditionEntry(m.Turn, m.AddVirus(palette)));
        ComboBox1->addItem(QStringLiteral("Virus #%1").arg(ComboBox1->count() + 1));
        ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
        Panel_Control->setEnabled(true);
        Panel_Image->setEnabled(true);
        ComboBox1Change();
    }
    DrawField();
    experiment_->Changed();
}

// Fills the panel from the selected virus. The combo box's index is used directly as the index
// into Viruses, so the two must stay in step.
void TfmMain::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    const TVirus &v = model().Viruses[index];
    SelectColor(ColorBox1, v.Color);
    // The tag goes first, so the move the new position raises costs nothing.
    const std::array<std::pair<QSlider *, QLabel *>, 3> panel{
        {{TrackBar_Toxic, Label_Toxic_V}, {TrackBar_Speed, Label_Speed_V}, {TrackBar_Vitality, Label_Vitality_V}}};
    const std::array<int, 3> values{v.Toxic, v.Speed, v.Vitality};
    for (std::size_t k = 0; k < panel.size(); ++k) {
        SetTag(panel[k].first, values[k]);
        panel[k].first->setValue(values[k]);
        panel[k].second->setNum(values[k]);
    }
    Label_PointsLeft->setNum(v.PointsLeft);
}

// Trades points between the virus's reserve and one parameter. The slider's tag is the value
// already paid for: from 30 to 45 with 20 left costs 15 and leaves 5, and going back refunds 15. A
// rise the reserve cannot cover returns the slider to its tag. The caller must have checked that a
// virus is selected.
void TfmMain::ChangeParam(QSlider *bar, std::uint8_t kind)
{
    TVirus &v = model().Viruses[ComboBox1->currentIndex()];
    const int p = bar->value();
    const int t = Tag(bar);
    if (v.PointsLeft < p - t) {
        bar->setValue(t);
        return;
    }
    v.PointsLeft += t - p;
    SetTag(bar, p);
    Parameter(v, kind) = static_cast<std::uint8_t>(p);
    Label_PointsLeft->setNum(v.PointsLeft);
    if (p != t)
        experiment_->Changed();
}

void TfmMain::ParamSliderChange(QSlider *bar, QLabel *valueLabel, std::uint8_t kind)
{
    // The roster empties the combo box before the sliders can be reached,
    // but a slider the program moves while nothing is selected pays nothing.
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    ChangeParam(bar, kind);
    // Read from the virus, not the slider's requested value, so a refused move shows the value
    // kept.
    valueLabel->setNum(Parameter(model().Viruses[index], kind));
}

// The number must fit the slider: the price comes from the slider's tag, but the number picks the
// field written.
void TfmMain::TrackBar_ToxicChange() { ParamSliderChange(TrackBar_Toxic, Label_Toxic_V, 1); }
void TfmMain::TrackBar_SpeedChange() { ParamSliderChange(TrackBar_Speed, Label_Speed_V, 2); }
void TfmMain::TrackBar_VitalityChange() { ParamSliderChange(TrackBar_Vitality, Label_Vitality_V, 3); }

void TfmMain::ColorBox1Change()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    model().Viruses[index].Color = SelectedColor(ColorBox1);
    DrawField();
    ShowArenaSetup();
}

} // namespace ormic
