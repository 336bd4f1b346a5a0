/*
 * Builds the arena's tab and keeps its controls in step with what is typed and what plays. The
 * page starts no job: its buttons emit requests, and the typed numbers are read on demand, coming
 * back as values or as a message to show. Reports return through the setters and Show methods.
 * Three remembered states, playing_, batchDone_ and lastMap_, decide which buttons act, while
 * batchShown_ decides whether the bar shows a job's count or the number being typed. The controls
 * must be built before any of these methods runs.
 */
#include "ui/arena/arenapage.h"

#include "ui/arena/summarytable.h"

#include "arena/runner.h"
#include "arena/sweep.h"
#include "arena/tournament.h"
#include "plots/plotstyle.h"
#include "ui/controls/named.h"
#include "ui/controls/numberedit.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace ormic {

namespace {

// What the bar counts, heard before its count.
QString BarCaption()
{
    // A free function has no tr(), so the class's translation context is named by hand.
    return QCoreApplication::translate("ArenaPage", "Сделано прогонов");
}

// Ties the words to the control both ways: as buddy for the keyboard and as accessible name for a
// screen reader. The label is sized at once, because callers place the control by its right edge.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, int x, int y, QWidget *buddy)
{
    auto *label = Make<QLabel>(parent, name, text);
    label->move(x, y);
    label->adjustSize();
    label->setBuddy(buddy);
    QString spoken = text;
    // The colon is for the eye only: "Прогонов:" is heard as "Прогонов".
    while (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    buddy->setAccessibleName(spoken);
    return label;
}

// Digits only, as many as are typed: a number out of range is refused with
// the range when it is played, never cut to fit the edit.
QLineEdit *MakeDigitsEdit(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *edit = Make<QLineEdit>(parent, name, text);
    edit->setGeometry(place);
    SetDigitsOnly(edit);
    return edit;
}

// An edit's width for a number: the digits, the frame and the edit's own
// margin on each side, and the cursor.
int EditWidth(const QWidget *page, const QString &largest)
{
    return page->fontMetrics().horizontalAdvance(largest) + 2 * 2 + 2 * 2 + 3;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *button = Make<QPushButton>(parent, name, text);
    button->setGeometry(place);
    return button;
}

// A whole number first ... last typed in the edit, if it is one.
std::optional<std::int64_t> WholeIn(const QLineEdit *edit, std::int64_t first, std::int64_t last)
{
    // The conversion also fails for more digits than 64 bits hold, so an overlong number is
    // refused like one out of range. With first = 1, a typed "0" gives nullopt too.
    bool ok = false;
    const qlonglong value = edit->text().toLongLong(&ok);
    if (!ok || edit->text().isEmpty() || value < first || value > last)
        return std::nullopt;
    return value;
}

QString RangeText(const QString &what, std::int64_t first, std::int64_t last)
{
    // The three values go in through one arg() call, so a percent sign inside `what` is not taken
    // for a place to fill.
    return QCoreApplication::translate("ArenaPage", "%1: нужно целое число от %2 до %3")
        .arg(what, plotstyle::Number(static_cast<double>(first)), plotstyle::Number(static_cast<double>(last)));
}

} // namespace

ArenaPage::ArenaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    BuildControls();
    // The order matters: the setters below use the controls, and SetPlaying() reaches
    // SetBatchDone() and ShowTournamentFit(), which read the buttons and the chosen step.
    BuildAccessibility();
    NewSeed();
    SetPlaying(false);
    SetBatchDone(false);
    SetLastMap(LastMap::None);
    ShowSummary({}, {});
    ShowTypedRuns();
    ShowState({});

    // Connected after the first states are set, so filling the edits and the step list sets off no
    // handler. That is why ShowTypedRuns() is called by hand above.
    connect(Button_NewSeed, &QPushButton::clicked, this, &ArenaPage::NewSeed);
    connect(Button_Play, &QPushButton::clicked, this, &ArenaPage::PlayRequested);
    connect(Button_ArenaStop, &QPushButton::clicked, this, &ArenaPage::StopRequested);
    connect(Button_Sweep, &QPushButton::clicked, this, &ArenaPage::SweepRequested);
    connect(Button_Runs, &QPushButton::clicked, this, &ArenaPage::RunsRequested);
    connect(Button_Export, &QPushButton::clicked, this, &ArenaPage::ExportRequested);
    connect(Button_Tournament, &QPushButton::clicked, this, &ArenaPage::TournamentRequested);
    connect(ComboBox_Step, &QComboBox::currentIndexChanged, this, &ArenaPage::ShowTournamentFit);
    // One button serves both maps and opens the one played last. It is disabled while lastMap_ is
    // None, so the else branch is met only for a sweep.
    connect(Button_SweepMap, &QPushButton::clicked, this, [this] {
        if (lastMap_ == LastMap::Tournament)
            emit TournamentMapRequested();
        else
            emit SweepMapRequested();
    });
    connect(Button_Summary, &QPushButton::clicked, this, &ArenaPage::SummaryRequested);
    connect(Edit_Runs, &QLineEdit::textChanged, this, &ArenaPage::ShowTypedRuns);
}

void ArenaPage::BuildControls()
{
    // Rows from top to bottom, left to right, as Tab visits them. Each
    // number's edit is as wide as the largest number it takes, its label
    // as wide as its words.
    int x = 4;
    const auto labelled = [this, &x](const char *labelName, const QString &words, const char *editName,
                                     const QString &text, const QString &largest) {
        // The edit is made at x = 0, because the label needs it as buddy and its real place
        // depends on the label's width.
        QLineEdit *edit = MakeDigitsEdit(this, editName, text, QRect(0, 3, EditWidth(this, largest), 21));
        const QLabel *label = MakeLabel(this, labelName, words, x, 6, edit);
        // QRect::right() is the last pixel inside, so + 5 leaves a gap of 4: a label at 4, 60
        // wide, ends at 63 and its edit starts at 68.
        edit->move(label->geometry().right() + 5, 3);
        x = edit->geometry().right() + 7;
        return edit;
    };
    Edit_Runs = labelled("Label_Runs", tr("Прогонов:"), "Edit_Runs", QStringLiteral("200"),
                         QString::number(MaxRuns));
    Edit_Turns = labelled("Label_Turns", tr("Предел ходов:"), "Edit_Turns", QStringLiteral("10000"),
                          QString::number(std::numeric_limits<std::int32_t>::max()));
    // Room for the twenty digits of the largest seed.
    Edit_Seed = labelled("Label_Seed", tr("Посев:"), "Edit_Seed", QString(),
                         QString::number(std::numeric_limits<std::uint64_t>::max()));
    // Takes what the three edits leave up to the right edge at 610, so a wider font narrows this
    // button.
    Button_NewSeed = MakeButton(this, "Button_NewSeed", tr("Новый посев"), QRect(x, 2, 610 - x, 23));

    Button_Play = MakeButton(this, "Button_Play", tr("Играть"), QRect(4, 30, 80, 23));
    Button_ArenaStop = MakeButton(this, "Button_ArenaStop", tr("Стоп"), QRect(88, 30, 80, 23));
    ProgressBar_Arena = Make<QProgressBar>(this, "ProgressBar_Arena");
    ProgressBar_Arena->setGeometry(176, 32, 160, 19);
    // A range of 0 to 0 would make Qt show a busy bar; 0 to 1 with the value 0 shows an empty one.
    ProgressBar_Arena->setRange(0, 1);
    ProgressBar_Arena->setValue(0);
    Label_ArenaState = Make<QLabel>(this, "Label_ArenaState");
    Label_ArenaState->setGeometry(342, 28, 270, 28);
    Label_ArenaState->setWordWrap(true);
    Label_ArenaState->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label_ArenaSetup = Make<QLabel>(this, "Label_ArenaSetup");
    Label_ArenaSetup->setGeometry(4, 56, 326, 16);

    Button_Summary = MakeButton(this, "Button_Summary", tr("Итоги..."), QRect(334, 54, 72, 19));
    Table_Strains = Make<SummaryTable>(this, "Table_Strains");
    Table_Strains->setGeometry(4, 75, 398, 83);

    Button_Runs = MakeButton(this, "Button_Runs", tr("Прогоны..."), QRect(414, 58, 96, 23));
    Button_Export = MakeButton(this, "Button_Export", tr("Сохранить..."), QRect(514, 58, 96, 23));
    // Racing sits beside the step: both play alike in a sweep and a
    // tournament. The step's list takes the room between its label and
    // the box, however wide the font makes them.
    ComboBox_Step = Make<QComboBox>(this, "ComboBox_Step");
    for (int step = 1; step <= 100; ++step)
        if (IsSweepStep(step))
            ComboBox_Step->addItem(QString::number(step), step);
    // The default is found by value, since its index depends on which steps IsSweepStep() lets in.
    ComboBox_Step->setCurrentIndex(ComboBox_Step->findData(10));
    const QLabel *stepLabel = MakeLabel(this, "Label_Step", tr("Шаг:"), 414, 88, ComboBox_Step);
    CheckBox_Race = Make<QCheckBox>(this, "CheckBox_Race", tr("Гонка"));
    CheckBox_Race->adjustSize();
    // Placed before the list gets its width, which is measured up to the box's left edge.
    CheckBox_Race->move(610 - CheckBox_Race->width(), 87);
    const int stepLeft = stepLabel->geometry().right() + 5;
    ComboBox_Step->setGeometry(stepLeft, 85, CheckBox_Race->x() - 6 - stepLeft, 21);
    // The edit at the right edge, its label just before it: the words and
    // the largest number take the column's whole width.
    const int sweepRunsWidth = EditWidth(this, QString::number(MaxRuns));
    Edit_SweepRuns = MakeDigitsEdit(this, "Edit_SweepRuns", QStringLiteral("20"),
                                    QRect(610 - sweepRunsWidth, 109, sweepRunsWidth, 21));
    // The 414 is only a first place: the label's width is known once it is made, and the next line
    // sets it against the edit.
    QLabel *sweepRunsLabel = MakeLabel(this, "Label_SweepRuns", tr("Прогонов на вариант:"), 414, 112, Edit_SweepRuns);
    sweepRunsLabel->move(Edit_SweepRuns->x() - 3 - sweepRunsLabel->width(), 112);
    Button_Sweep = MakeButton(this, "Button_Sweep", tr("Перебрать"), QRect(414, 134, 68, 23));
    Button_Tournament = MakeButton(this, "Button_Tournament", tr("Турнир"), QRect(486, 134, 60, 23));
    Button_SweepMap = MakeButton(this, "Button_SweepMap", tr("Карта..."), QRect(550, 134, 60, 23));
}

QList<QWidget *> ArenaPage::TabChain() const
{
    // The same order as the rows in BuildControls(). A control added there needs its place here
    // too; the labels and the bar are left out, as they take no typing or clicks.
    return {Edit_Runs,      Edit_Turns,    Edit_Seed,      Button_NewSeed, Button_Play,       Button_ArenaStop,
            Button_Summary, Table_Strains, Button_Runs,    Button_Export,  ComboBox_Step,     CheckBox_Race,
            Edit_SweepRuns, Button_Sweep,  Button_Tournament, Button_SweepMap};
}

// Covers what does not change. The edits and the step list already have names from MakeLabel(),
// while the descriptions of the tournament and map buttons depend on state and are set in
// ShowTournamentFit() and SetLastMap().
void ArenaPage::BuildAccessibility()
{
    Edit_Runs->setAccessibleDescription(tr("Сколько прогонов сыграть"));
    Edit_Turns->setAccessibleDescription(tr("Прогон, не закончившийся за столько ходов, останавливается"));
    Edit_Seed->setAccessibleDescription(
        tr("Число, из которого выводятся посевы всех прогонов: с тем же посевом серия повторяется"));
    Button_NewSeed->setAccessibleDescription(tr("Случайный посев серии"));
    Button_Play->setAccessibleDescription(
        tr("Играет серию прогонов того, что сейчас в окне: вирусов, их параметров и поля"));
    Button_ArenaStop->setAccessibleDescription(tr("Останавливает серию, перебор или турнир"));
    Table_Strains->setAccessibleName(tr("Итоги серии"));
    Table_Strains->horizontalHeader()->setAccessibleName(
        tr("Столбцы итогов: щелчок или Ctrl с номером столбца сортирует"));
    Table_Strains->setAccessibleDescription(
        tr("По строке на вирус: победы, доля побед с 95-процентным интервалом, медиана хода победы"));
    Button_Runs->setAccessibleDescription(tr("Список прогонов серии"));
    Button_Export->setAccessibleDescription(tr("Файл прогонов, итоги и рисунок серии"));
    ComboBox_Step->setAccessibleDescription(tr("Через сколько очков перебираются параметры"));
    Edit_SweepRuns->setAccessibleDescription(tr("Сколько прогонов сыграть с каждым вариантом параметров"));
    CheckBox_Race->setAccessibleDescription(
        tr("Отбрасывать варианты, которые уверенно хуже лучшего, не доигрывая их"));
    Button_Sweep->setAccessibleDescription(
        tr("Перебирает параметры выбранного вируса и показывает карту побед в отдельном окне"));
    Button_Summary->setAccessibleName(tr("Итоги в отдельном окне"));
    Button_Summary->setAccessibleDescription(
        tr("Все строки итогов в окне, которое можно растянуть; щелчок по заголовку или Ctrl с номером "
           "столбца сортирует"));
}

// Gives either a whole batch or the message for the first edit at fault, in the order runs, turns,
// seed. Nothing is corrected, so the caller must look which of the two it got.
std::variant<ArenaPage::Batch, QString> ArenaPage::TypedBatch() const
{
    Batch batch;
    const auto runs = WholeIn(Edit_Runs, 1, MaxRuns);
    if (!runs)
        return RangeText(tr("Прогонов"), 1, MaxRuns);
    const auto turns = WholeIn(Edit_Turns, 1, std::numeric_limits<std::int32_t>::max());
    if (!turns)
        return RangeText(tr("Предел ходов"), 1, std::numeric_limits<std::int32_t>::max());
    bool ok = false;
    // Read unsigned and not through WholeIn(), whose signed 64 bits would refuse the upper half of
    // the seeds, from 9223372036854775808 on. Zero is a valid seed; an empty edit is not.
    const qulonglong seed = Edit_Seed->text().toULongLong(&ok);
    if (!ok || Edit_Seed->text().isEmpty())
        return tr("Посев: нужно целое число от 0 до 18446744073709551615");
    batch.Runs = *runs;
    // The range check above keeps the number within 32 bits, so the cast loses nothing.
    batch.Turns = static_cast<std::int32_t>(*turns);
    batch.Seed = seed;
    return batch;
}

std::variant<ArenaPage::Sweep, QString> ArenaPage::TypedSweep() const
{
    const auto runs = WholeIn(Edit_SweepRuns, 1, MaxRuns);
    if (!runs)
        return RangeText(tr("Прогонов на вариант"), 1, MaxRuns);
    // The step needs no check, because the list holds only steps that IsSweepStep() accepted.
    return Sweep{ComboBox_Step->currentData().toInt(), *runs, CheckBox_Race->isChecked()};
}

void ArenaPage::NewSeed()
{
    // Drawn from the whole 64-bit range and written into the edit, so the seed that is played can
    // be seen, copied and typed again.
    Edit_Seed->setText(QString::number(QRandomGenerator::system()->generate64()));
}

void ArenaPage::SetPlaying(bool playing)
{
    // Asked before any button changes, since disabling the focused one moves the focus away. After
    // a sweep or a tournament the focus comes back to Play, not to the button that began it.
    const bool hadFocus = focusWidget() == Button_Play || focusWidget() == Button_Sweep
                          || focusWidget() == Button_Tournament || focusWidget() == Button_ArenaStop;
    playing_ = playing;
    // The focus goes straight to the button that now acts, so Space goes on
    // working, before the one it leaves is disabled: passing on from a
    // disabled button, it would stop at every control between them.
    QPushButton *acting = playing ? Button_ArenaStop : Button_Play;
    acting->setEnabled(true);
    // On a hidden tab the focus is left alone, so a job that ends there does not claim it.
    if (hadFocus && isVisible())
        acting->setFocus();
    for (QWidget *control : std::initializer_list<QWidget *>{Edit_Runs, Edit_Turns, Edit_Seed, Button_NewSeed,
                                                             Button_Play, ComboBox_Step, Edit_SweepRuns,
                                                             CheckBox_Race, Button_Sweep, Button_Tournament})
        control->setEnabled(!playing);
    // Must follow the loop, which enables the tournament button for any step once nothing plays;
    // this takes it back if the step gives too many splits.
    ShowTournamentFit();
    Button_ArenaStop->setEnabled(playing);
    // The argument is the remembered value: the call only works out the Runs and Export buttons
    // again for the new playing_.
    SetBatchDone(batchDone_);
}

// Runs when the step changes and when playing starts or ends. The reason shown depends on the step
// alone, so a button disabled only because something plays keeps its usual description.
void ArenaPage::ShowTournamentFit()
{
    const int step = ComboBox_Step->currentData().toInt();
    const bool fits = SweepSplits(step).size() <= MaxTournamentSplits;
    Button_Tournament->setEnabled(!playing_ && fits);
    // The advice to take step 5 or more is fixed text, while the limit is computed: a change to
    // MaxTournamentSplits or to the splits has to keep the two in agreement.
    const QString why = tr("Шаг %1 — только для перебора: турнир оценивает не больше %2 разбиений, "
                           "выберите шаг 5 или больше")
                            .arg(step)
                            .arg(MaxTournamentSplits);
    Button_Tournament->setToolTip(fits ? QString() : why);
    Button_Tournament->setAccessibleDescription(
        fits ? tr("Играет каждое разбиение очков против каждого, двумя вирусами, которые по очереди "
                  "меняются местами; итоги и рейтинги показывает в отдельном окне")
             : why);
}

// Runs can be opened while something plays, but exporting waits for the end. With a finished batch
// and a sweep playing, Runs stays enabled and Export is off; SetPlaying(false) brings Export back
// from batchDone_.
void ArenaPage::SetBatchDone(bool done)
{
    batchDone_ = done;
    Button_Runs->setEnabled(done || playing_);
    Button_Export->setEnabled(done && !playing_);
}

void ArenaPage::SetLastMap(LastMap map)
{
    lastMap_ = map;
    Button_SweepMap->setEnabled(map != LastMap::None);
    // Its name says which window it opens.
    const bool tournament = map == LastMap::Tournament;
    // With None the button gets the sweep's words, though it is disabled then.
    Button_SweepMap->setAccessibleName(tournament ? tr("Карта турнира") : tr("Карта перебора"));
    Button_SweepMap->setAccessibleDescription(tournament ? tr("Снова открывает окно последнего турнира")
                                                         : tr("Снова открывает окно последнего перебора"));
}

void ArenaPage::ShowTypedRuns()
{
    // Once a job's count is on the bar, typing a new number must not wipe it; ForgetCount() lifts
    // this.
    if (batchShown_)
        return;
    const auto runs = WholeIn(Edit_Runs, 1, MaxRuns);
    // "200" in the edit shows "0 из 200"; an empty edit or a number out of range shows a dash for
    // the total.
    const QString text = tr("0 из %1").arg(runs ? plotstyle::Number(static_cast<double>(*runs)) : QStringLiteral("—"));
    ShowBarText(ProgressBar_Arena, BarCaption(), text);
    ProgressBar_Arena->setRange(0, 1);
    ProgressBar_Arena->setValue(0);
}

void ArenaPage::ShowProgress(std::int64_t done, std::int64_t total, double seconds)
{
    // A report of zero marks a new job, so the time left is not estimated from the pace of the one
    // before. Each job has to report 0 first.
    if (done == 0)
        pace_.Restart();
    batchShown_ = true;
    ShowRunCount(ProgressBar_Arena, BarCaption(), done, total);
    const QString left = pace_.Left(done, total, seconds);
    // While there is no estimate the state line keeps its last words, and the note waits with it.
    if (!left.isEmpty())
        ShowState(note_.isEmpty() ? left : left + QStringLiteral("; ") + note_);
}

void ArenaPage::SetPlayingNote(const QString &note)
{
    // Only stored: it appears with the next estimate in ShowProgress(), after a semicolon, and
    // stays for later ones until it is replaced.
    note_ = note;
}

void ArenaPage::ForgetCount()
{
    // Cleared first, or ShowTypedRuns() would return at once and leave the old count on the bar.
    batchShown_ = false;
    ShowTypedRuns();
}

// Sets the bar as ShowProgress() does, but leaves the pace and the state line untouched, for a
// count that needs no time left.
void ArenaPage::ShowCount(std::int64_t done, std::int64_t total)
{
    batchShown_ = true;
    ShowRunCount(ProgressBar_Arena, BarCaption(), done, total);
}

void ArenaPage::ShowState(const QString &text)
{
    // Heard by its words, as a label is; with none, by what they would say.
    Label_ArenaState->setText(text);
    // With an empty accessible name Qt falls back to the label's text, so the name set for the
    // empty state has to be cleared when words arrive.
    Label_ArenaState->setAccessibleName(text.isEmpty() ? tr("Состояние арены: пока ничего не сыграно")
                                                       : QString());
}

void ArenaPage::ShowSetup(const QString &text)
{
    Label_ArenaSetup->setText(text);
}

// The page keeps no copy of the summary. The constructor passes both arguments empty, so the table
// must accept a summary without strains.
void ArenaPage::ShowSummary(const BatchSummary &summary, const std::vector<TColor> &colors)
{
    Table_Strains->ShowSummary(summary, colors);
}

} // namespace ormic
