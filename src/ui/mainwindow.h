#pragma once

#include "model/model.h"
#include "scenario/scenario.h"
#include "ui/experiment.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace ormic {

class ArenaController;
class BitmapView;
class EventJournal;
class FastForwardDialog;
class HistoryChart;
class HistoryView;
class PageControl;
class TfmAbout;
class FieldView;
class UpDown;
struct JournalEntry;

// The main window: builds the widgets and wires them to the experiment,
// the charts, the journal and the arena; the one place where they meet.
// Handlers carry the names of the events they answer.
class TfmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfmMain(RandomSource random = RandomSource::FromClock(), QWidget *parent = nullptr);
    ~TfmMain() override;

    Experiment &experiment() { return *experiment_; }
    Model &model() { return experiment_->model(); }
    const Model &model() const { return experiment_->model(); }
    std::uint8_t BrushSize() const { return brushSize_; }

    // --- spine ---
    void Button_StartClick();
    void Timer1Timer();
    void Button_DihlofosClick();
    void TrackBar_ProgressSpeedChange();

    // --- roster and parameter panel ---
    void Edit1Change();
    void ComboBox1Change();
    void ChangeParam(QSlider *bar, std::uint8_t kind);
    void TrackBar_ToxicChange();
    void TrackBar_SpeedChange();
    void TrackBar_VitalityChange();
    void ColorBox1Change();

    // --- field view and brush ---
    void DrawField();
    void PaintBox1Click(QPoint pos);
    void PaintBox1MouseMove(QPoint pos);
    void Edit_BrushChange();

    // --- charts ---
    void ClearBarGraph();
    void DrawBarGraph(int turn);
    void DrawHistory(int turn);
    void ScrollBar1Change();
    const QImage &BarGraph() const { return barGraph_; }
    const HistoryChart &History() const { return *history_; }

    // --- About window ---
    void bAboutClick();

    // --- event journal ---
    void AddJournalEntry(const JournalEntry &entry);
    void CheckBox_XXX();
    const EventJournal &Journal() const { return *journal_; }

    // --- scenario files ---
    void SaveScenarioClick();
    void OpenScenarioClick();
    // A new experiment from the file, played by engine `rules`: with a seed,
    // the random source is seeded with it before the file's random cells are
    // placed, which replays the arena's run of that seed under that engine.
    // A file that cannot be read is reported and changes nothing; then false.
    bool OpenScenario(const QString &path, std::optional<std::uint64_t> seed = std::nullopt, Engine rules = NewGames);
    // The same for a scenario already read; `file` names it in messages.
    bool OpenSetup(const Scenario &scenario, const std::string &file, std::optional<std::uint64_t> seed,
                   Engine rules = NewGames);
    void PaintBox1ContextPopup(QPoint pos);

    // --- fast-forward ---
    void FastForwardClick();
    // The idle fast-forward window tells where the experiment now stands,
    // or why it stopped when `why` says.
    void DescribeFastForward(const QString &why = {});
    // Plays turns from the event loop until target turns are done, or the
    // run ends when toEnd; refused with a reason in the dialog otherwise.
    void FastForwardStart(int target, bool toEnd);
    void FastForwardSlice();
    // Whether it was playing.
    bool FastForwardStop(const QString &why);

    // --- arena ---
    // The window set up with a run of a batch, ready to play it.
    void OpenRun(const Scenario &setup, std::uint64_t seed, Engine rules);
    // The strain gets the split, its sliders moved as a user moves them.
    void ApplySplit(int strain, const Split &split);
    // Whether a batch, sweep or tournament is playing.
    bool ArenaBusy() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CreateCharts();
    void BuildLayout();
    void BuildControlPanel();
    void BuildPages();
    void ConnectHandlers();
    void FormCreate();
    void FormShow();
    void ParamSliderChange(QSlider *bar, QLabel *valueLabel, std::uint8_t kind);
    void ShowCensus(const CensusResult &census);
    void FollowHistory();
    void EmptyCharts();
    void BuildScenarioActions();
    void BuildAccessibility();
    void BuildFastForward();
    void BuildChartNumbers();
    void AnnounceTurn();
    void BuildArena();
    void ShowArenaSetup();

    Experiment *experiment_ = nullptr;
    std::unique_ptr<EventJournal> journal_;
    QImage barGraph_;
    std::unique_ptr<HistoryChart> history_;
    TfmAbout *fmAbout = nullptr;
    std::uint8_t brushSize_ = 1;
    bool shown_ = false;
    // The counts the bars were drawn from, and the turn of their census.
    std::vector<int> barCounts_;
    int barTurn_ = 0;
    QString startDescription_;
    int fastForwardTarget_ = 0;
    bool fastForwardToEnd_ = true;

    QFrame *Panel_Image = nullptr;
    FieldView *PaintBox1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    UpDown *UpDown1 = nullptr;
    QWidget *Panel_Control = nullptr;
    QLabel *StaticText_Coord = nullptr;
    PageControl *PageControl1 = nullptr;
    QToolButton *bAbout = nullptr;
    QMenu *PopupMenu_Field = nullptr;
    FastForwardDialog *fmFastForward = nullptr;
    QTimer *FastForwardTimer = nullptr;

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ColorBox1 = nullptr;
    QLabel *Label_PointsLeft = nullptr;
    QSlider *TrackBar_Toxic = nullptr;
    QSlider *TrackBar_Speed = nullptr;
    QSlider *TrackBar_Vitality = nullptr;
    QLabel *Label_Toxic_V = nullptr;
    QLabel *Label_Speed_V = nullptr;
    QLabel *Label_Vitality_V = nullptr;
    QFrame *Panel1 = nullptr;
    BitmapView *Image_Graph1 = nullptr;
    QLineEdit *Edit_Brush = nullptr;
    UpDown *UpDown2 = nullptr;
    QSlider *TrackBar_ProgressSpeed = nullptr;
    QPushButton *Button_Dihlofos = nullptr;
    QPushButton *Button_Start = nullptr;

    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QFrame *Panel2 = nullptr;
    HistoryView *Image_Graph2 = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;
    QCheckBox *CheckBox_Born = nullptr;
    QCheckBox *CheckBox_Del = nullptr;
    QCheckBox *CheckBox_Death = nullptr;
    QCheckBox *CheckBox_AddAtom = nullptr;
    QCheckBox *CheckBox_Win = nullptr;
    QCheckBox *CheckBox_NotUsed = nullptr;

    ArenaController *arena_ = nullptr;
};

} // namespace ormic
