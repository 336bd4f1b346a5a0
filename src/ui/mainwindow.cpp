// The spine of the main window: creation, the run toggle, the turn tick,
// the clear button and the speed slider.
#include "ui/mainwindow.h"

#include "about/aboutwindow.h"
#include "ui/arena/arenacontroller.h"
#include "model/rounding.h"
#include "reports/chartviews.h"
#include "reports/historychart.h"
#include "reports/journalview.h"

#include "ui/controls/dropdownname.h"
#include "ui/controls/fieldview.h"
#include "ui/controls/numberedit.h"
#include "ui/controls/tag.h"
#include "ui/controls/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>

namespace ormic {

TfmMain::TfmMain(RandomSource random, QWidget *parent)
    : QWidget(parent), experiment_(new Experiment(std::move(random), this))
{
    // Before the lists exist: a reader's view of a control is made once,
    // at the first change it hears of, and kept.
    InstallDropDownNames();
    CreateCharts();
    BuildLayout();
    ConnectHandlers();
    BuildScenarioActions();
    BuildFastForward();
    BuildArena();
    BuildAccessibility();
    BuildChartNumbers();
    FormCreate();
    // Made once, hidden, and kept: every opening shows the same window.
    fmAbout = new TfmAbout(this);
    fmAbout->setObjectName(QStringLiteral("fmAbout"));
}

TfmMain::~TfmMain() = default;

void TfmMain::ConnectHandlers()
{
    connect(Button_Start, &QPushButton::clicked, this, &TfmMain::Button_StartClick);
    connect(Button_Dihlofos, &QPushButton::clicked, this, &TfmMain::Button_DihlofosClick);
    connect(bAbout, &QToolButton::clicked, this, &TfmMain::bAboutClick);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TfmMain::bAboutClick);
    // F5 is the start button's own click: nothing while the button is disabled.
    auto *startStop = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(startStop, &QShortcut::activated, Button_Start, &QPushButton::click);
    connect(experiment_, &Experiment::Ticked, this, &TfmMain::Timer1Timer);
    connect(experiment_, &Experiment::SetupChanged, this, &TfmMain::ShowArenaSetup);
    // Every user action on the speed slider sets the interval, also one that
    // leaves the position where it was; moves the program makes do too.
    connect(TrackBar_ProgressSpeed, &QSlider::valueChanged, this, &TfmMain::TrackBar_ProgressSpeedChange);
    connect(TrackBar_ProgressSpeed, &QSlider::actionTriggered, this, &TfmMain::TrackBar_ProgressSpeedChange);
    connect(TrackBar_ProgressSpeed, &QSlider::sliderReleased, this, &TfmMain::TrackBar_ProgressSpeedChange);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TfmMain::ScrollBar1Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TfmMain::Edit1Change);
    connect(ComboBox1, &QComboBox::activated, this, &TfmMain::ComboBox1Change);
    connect(ColorBox1, &QComboBox::activated, this, &TfmMain::ColorBox1Change);
    connect(TrackBar_Toxic, &QSlider::valueChanged, this, &TfmMain::TrackBar_ToxicChange);
    connect(TrackBar_Speed, &QSlider::valueChanged, this, &TfmMain::TrackBar_SpeedChange);
    connect(TrackBar_Vitality, &QSlider::valueChanged, this, &TfmMain::TrackBar_VitalityChange);

    for (QCheckBox *box : {CheckBox_Born, CheckBox_Del, CheckBox_Death, CheckBox_AddAtom, CheckBox_Win})
        connect(box, &QCheckBox::clicked, this, &TfmMain::CheckBox_XXX);

    connect(PaintBox1, &FieldView::Clicked, this, &TfmMain::PaintBox1Click);
    connect(PaintBox1, &FieldView::MouseMoved, this, &TfmMain::PaintBox1MouseMove);
    connect(PaintBox1, &FieldView::CursorMoved, this, &TfmMain::PaintBox1MouseMove);
    connect(Edit_Brush, &QLineEdit::textChanged, this, &TfmMain::Edit_BrushChange);
}

void TfmMain::FormCreate()
{
    ClearBarGraph();
    journal_ = std::make_unique<EventJournal>(RichEdit1);
    CheckBox_XXX();
    // The three colours that would vanish against the field are no virus
    // colours: black, silver and white go, at the positions they have as
    // each deletion shifts the rest.
    for (int position : {0, 7, 13})
        ColorBox1->removeItem(position);
    model().ClearField();
    ScrollBar1->setMaximum(std::max(0, history_->Width() - Panel2->width()));
    SetDigitsOnly(Edit1, {.Characters = 2});
    // The brush size is eight bits wide, 0 standing for 256: a larger
    // number would seed a square of its remainder, nothing like what the
    // edit shows, so it cannot be typed.
    SetDigitsOnly(Edit_Brush, {.Largest = 256});
    SetTag(Button_Start, 0);
}

void TfmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfmMain::FormShow()
{
    history_->FormShow();
    Image_Graph2->update();
}

void TfmMain::Button_StartClick()
{
    if (Tag(Button_Start) == 0) {
        Button_Start->setText(tr("Стоп"));
        SetTag(Button_Start, 1);
    } else {
        Button_Start->setText(tr("Старт"));
        SetTag(Button_Start, 0);
    }
    experiment_->SetRunning(!experiment_->Running());
}

void TfmMain::Timer1Timer()
{
    if (model().Viruses.empty())
        Button_StartClick();
    ClearBarGraph();
    const CensusResult census = experiment_->PlayTurn();
    DrawField();
    ShowCensus(census);
    DrawBarGraph(census.Turn);
    DrawHistory(census.Turn);
    FollowHistory();
    AnnounceTurn();
}

void TfmMain::FollowHistory()
{
    // The history keeps every turn: its bitmap grows ahead of the newest
    // column and the scroll range with it, so the newest turn stays in view
    // 20 pixels from the right edge once the turns pass half the chart.
    history_->GrowFor(model().Turn);
    const int w = Panel2->width();
    ScrollBar1->setMaximum(std::max(0, history_->Width() - w));
    if (model().Turn > RoundDiv(w, 2))
        ScrollBar1->setValue(model().Turn - w + 20);
}

void TfmMain::bAboutClick()
{
    fmAbout->ShowModal();
}

void TfmMain::Button_DihlofosClick()
{
    model().ClearField();
    // The handler itself: a disabled button's click() does nothing, and the
    // run must stop however the button stands.
    if (Tag(Button_Start) == 1)
        Button_StartClick();
    DrawField();
    experiment_->Changed();
}

void TfmMain::TrackBar_ProgressSpeedChange()
{
    experiment_->SetInterval(250 - 4 * TrackBar_ProgressSpeed->sliderPosition());
}

} // namespace ormic
