// Fast-forward: turns played without waiting for the timer, a slice of
// them at a time from the event loop, so the window keeps painting and
// answering between slices. Every turn is the timer's own tick, so the
// field, the charts, the journal and the turn end as the timer would have
// left them.
#include "ui/mainwindow.h"

#include "ui/controls/fastforwarddialog.h"
#include "ui/controls/tag.h"

#include "paint/numbers.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <optional>

namespace ormic {

namespace {

// How long one slice plays before the window gets its turn: short enough
// to paint at a screen's pace and to answer a click at once.
constexpr int SliceMilliseconds = 15;

// The arena's turn limit: what it plays of a run unless told otherwise.
constexpr int SuggestedTurns = 10'000;

// Where the run has nothing more to tell: 0 when no cell is left on the
// field, n when strain n alone holds cells and its victory is recorded;
// nothing while it goes on. Read from the field itself, since cells seeded
// after the last census count too.
std::optional<int> RunEnd(const Model &model)
{
    std::array<bool, 256> holds{};
    for (const std::uint8_t cell : model.Field)
        holds[cell] = true;
    int holding = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < model.Viruses.size(); ++i)
        if (holds[i]) {
            ++holding;
            last = i;
        }
    if (holding == 0)
        return 0;
    if (holding == 1 && model.Viruses[last].WinTurn != -1)
        return static_cast<int>(last) + 1;
    return std::nullopt;
}

QString EndText(const Model &model, int end)
{
    if (end == 0)
        return QStringLiteral("Моделирование закончено: на поле не осталось ни одной клетки.");
    return QStringLiteral("Моделирование закончено: Virus #%1 победил на ходу %2.")
        .arg(end)
        .arg(Number(model.Viruses[static_cast<std::size_t>(end - 1)].WinTurn));
}

// Where the run stands, in words: its end once it has ended, else nothing.
QString StateText(const Model &model)
{
    const std::optional<int> end = RunEnd(model);
    return end ? EndText(model, *end) : QString();
}

int SuggestedTarget(int turn)
{
    return turn < SuggestedTurns ? SuggestedTurns : turn + SuggestedTurns;
}

} // namespace

void TfmMain::BuildFastForward()
{
    auto *action = new QAction(QStringLiteral("Перемотать..."), this);
    action->setObjectName(QStringLiteral("Action_FastForward"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    addAction(action);
    PopupMenu_Field->addAction(action);
    connect(action, &QAction::triggered, this, &TfmMain::FastForwardClick);

    fmFastForward = new FastForwardDialog(this);
    connect(fmFastForward, &FastForwardDialog::Requested, this, &TfmMain::FastForwardStart);
    connect(fmFastForward, &FastForwardDialog::StopRequested, this,
            [this] { FastForwardStop(QStringLiteral("Перемотка остановлена: сделано ходов %1.").arg(Number(model_->Turn))); });
    FastForwardTimer = new QTimer(this);
    FastForwardTimer->setObjectName(QStringLiteral("FastForwardTimer"));
    FastForwardTimer->setInterval(0);
    connect(FastForwardTimer, &QTimer::timeout, this, &TfmMain::FastForwardSlice);
}

void TfmMain::FastForwardClick()
{
    fmFastForward->Offer(model_->Turn, SuggestedTarget(model_->Turn), StateText(*model_));
}

void TfmMain::DescribeFastForward(const QString &why)
{
    fmFastForward->Describe(model_->Turn, SuggestedTarget(model_->Turn), why.isEmpty() ? StateText(*model_) : why);
}

void TfmMain::FastForwardStart(int target, bool toEnd)
{
    if (FastForwardTimer->isActive())
        return;
    const int turn = model_->Turn;
    if (target <= turn) {
        fmFastForward->Finished(
            QStringLiteral("Укажите число ходов больше уже сделанных (%1).").arg(Number(turn)));
        return;
    }
    if (model_->Viruses.empty()) {
        fmFastForward->Finished(QStringLiteral("В списке нет ни одного вируса."));
        return;
    }
    if (const std::optional<int> end = RunEnd(*model_); end && toEnd) {
        fmFastForward->Finished(EndText(*model_, *end));
        return;
    }
    // The timer would play turns of its own in between, past the target.
    if (Tag(Button_Start) == 1)
        Button_StartClick();
    fastForwardTarget_ = target;
    fastForwardToEnd_ = toEnd;
    fmFastForward->Playing(turn, target);
    FastForwardTimer->start();
}

void TfmMain::FastForwardSlice()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < SliceMilliseconds) {
        if (Tag(Button_Start) == 1) {
            FastForwardStop(QStringLiteral("Перемотка остановлена: моделирование запущено."));
            return;
        }
        if (model_->Viruses.empty()) {
            FastForwardStop(QStringLiteral("Перемотка остановлена: в списке не осталось вирусов."));
            return;
        }
        if (const std::optional<int> end = fastForwardToEnd_ ? RunEnd(*model_) : std::nullopt) {
            FastForwardStop(EndText(*model_, *end));
            return;
        }
        if (model_->Turn >= fastForwardTarget_) {
            FastForwardStop(QStringLiteral("Готово: сделано ходов %1.").arg(Number(model_->Turn)));
            return;
        }
        Timer1Timer();
    }
    fmFastForward->Progress(model_->Turn);
}

bool TfmMain::FastForwardStop(const QString &why)
{
    if (!FastForwardTimer->isActive())
        return false;
    FastForwardTimer->stop();
    fmFastForward->Progress(model_->Turn);
    fmFastForward->Finished(why);
    return true;
}

} // namespace ormic
