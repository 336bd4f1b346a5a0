#include "ui/controls/fastforwarddialog.h"

#include "ui/controls/named.h"
#include "ui/controls/numberedit.h"
#include "plots/plotstyle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormic {

namespace {

// Seven digits: almost ten million turns, days of the fastest timer.
constexpr int TargetDigits = 7;

} // namespace

FastForwardDialog::FastForwardDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmFastForward"));
    setWindowTitle(tr("Перемотка"));
    setModal(false);

    Edit_Target = Make<QLineEdit>(this, "Edit_Target");
    SetDigitsOnly(Edit_Target, {.Characters = TargetDigits});
    auto *targetLabel = Make<QLabel>(this, "Label_Target", tr("Играть, пока не сделано ходов:"));
    targetLabel->setBuddy(Edit_Target);
    Edit_Target->setAccessibleName(tr("Играть, пока не сделано ходов"));
    CheckBox_ToEnd = Make<QCheckBox>(this, "CheckBox_ToEnd",
                                     tr("Остановиться раньше, если моделирование закончится\n"
                                        "(победа одного вируса или гибель всех)"));
    CheckBox_ToEnd->setChecked(true);
    ProgressBar_FastForward = Make<QProgressBar>(this, "ProgressBar_FastForward");
    ProgressBar_FastForward->setRange(0, 1);
    ProgressBar_FastForward->setValue(0);
    Label_State = Make<QLabel>(this, "Label_State");
    Label_State->setWordWrap(true);
    Button_Go = Make<QPushButton>(this, "Button_Go", tr("Перемотать"));
    Button_Go->setDefault(true);
    Button_Stop = Make<QPushButton>(this, "Button_Stop", tr("Стоп"));
    Button_Close = Make<QPushButton>(this, "Button_Close", tr("Закрыть"));

    auto *target = new QHBoxLayout;
    target->addWidget(targetLabel);
    target->addWidget(Edit_Target);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Go);
    buttons->addWidget(Button_Stop);
    buttons->addWidget(Button_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(target);
    layout->addWidget(CheckBox_ToEnd);
    layout->addWidget(ProgressBar_FastForward);
    layout->addWidget(Label_State);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button_Go, &QPushButton::clicked, this, &FastForwardDialog::GoClick);
    connect(Button_Stop, &QPushButton::clicked, this, &FastForwardDialog::StopRequested);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    SetPlayingState(false);
}

void FastForwardDialog::Describe(int turn, int suggested, const QString &state)
{
    if (playing_)
        return;
    auto target = ParseInt32(Edit_Target->text());
    if (!target || *target <= turn) {
        target = suggested;
        Edit_Target->setText(QString::number(suggested));
    }
    // What a go would play: from here to the target.
    target_ = *target;
    ProgressBar_FastForward->setRange(turn, *target);
    Progress(turn);
    Label_State->setText(state);
    Button_Go->setAccessibleDescription(state);
    Edit_Target->setAccessibleDescription({});
}

void FastForwardDialog::Offer(int turn, int suggested, const QString &state)
{
    Describe(turn, suggested, state);
    show();
    raise();
    activateWindow();
    (playing_ ? Button_Stop : Button_Go)->setFocus();
}

void FastForwardDialog::Playing(int from, int target)
{
    target_ = target;
    ProgressBar_FastForward->setRange(from, target);
    Progress(from);
    Label_State->clear();
    SetPlayingState(true);
}

void FastForwardDialog::Progress(int turn)
{
    // The turns done of the target, as the journal counts them: Qt's own
    // "%m" would give the turns between the start and the target.
    const QString text = tr("Сделано ходов: %1 из %2")
                             .arg(plotstyle::Number(turn), plotstyle::Number(target_));
    ProgressBar_FastForward->setFormat(text);
    // Heard by its words after what it counts.
    ProgressBar_FastForward->setAccessibleName(tr("Ход перемотки: ") + text);
    ProgressBar_FastForward->setValue(turn);
}

void FastForwardDialog::Finished(const QString &why)
{
    Label_State->setText(why);
    SetPlayingState(false);
    // A screen reader hears the outcome where the focus is: on "Перемотать",
    // or in the edit where Enter asked for a target refused.
    Button_Go->setAccessibleDescription(why);
    if (focusWidget() == Edit_Target)
        Edit_Target->setAccessibleDescription(why);
}

void FastForwardDialog::done(int result)
{
    if (playing_)
        emit StopRequested();
    QDialog::done(result);
}

void FastForwardDialog::GoClick()
{
    const auto target = ParseInt32(Edit_Target->text());
    emit Requested(target ? *target : -1, CheckBox_ToEnd->isChecked());
}

void FastForwardDialog::SetPlayingState(bool playing)
{
    const bool hadFocus = isAncestorOf(focusWidget()) && (focusWidget() == Button_Go || focusWidget() == Button_Stop);
    playing_ = playing;
    Edit_Target->setEnabled(!playing);
    CheckBox_ToEnd->setEnabled(!playing);
    Button_Go->setEnabled(!playing);
    Button_Stop->setEnabled(playing);
    // The focus follows to the button that now acts, so Enter and Space go on working.
    if (hadFocus)
        (playing ? Button_Stop : Button_Go)->setFocus();
}

} // namespace ormic
