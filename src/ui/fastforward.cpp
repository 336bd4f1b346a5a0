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
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace ormic {

namespace {

// How long one slice plays before the window gets its turn: short enough
// to paint at a screen's pace and to answer a click at once.
constexpr int SliceMilliseconds = 15;

// The arena's turn limit: what it plays of a run unless told otherwise.
constexpr int SuggestedTurns = 10'000;

QString EndText(const Model &model, int end)
{
    if (end == 0)
        return QCoreApplication::translate("FastForward",
                                           "Моделирование закончено: на поле не осталось ни одной клетки.");
    return QCoreApplication::translate("FastForward", "Моделирование закончено: Virus #%1 победил на ходу %2.")
        .arg(end)
        .arg(Number(model.Viruses[static_cast<std::size_t>(end - 1)].WinTurn));
}

// Where the run stands, in words: its end once it has ended, else nothing.
QString StateText(const Experiment &experiment)
{
    const std::optional<int> end = experiment.RunEnd();
    return end ? EndText(experiment.model(), *end) : QString();
}

int SuggestedTarget(int turn)
{
    return turn < SuggestedTurns ? SuggestedTurns : turn + SuggestedTurns;
}

} // namespace

void TfmMain::BuildFastForward()
{
    auto *action = new QAction(tr("Перемотать..."), this);
    action->setObjectName(QStringLiteral("Action_FastForward"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    addAction(action);
    PopupMenu_Field->addAction(action);
    connect(action, &QAction::triggered, this, &TfmMain::FastForwardClick);

    fmFastForward = new FastForwardDialog(this);
    connect(fmFastForward, &FastForwardDialog::Requested, this, &TfmMain::FastForwardStart);
    connect(fmFastForward, &FastForwardDialog::StopRequested, this,
            [this] {
                FastForwardStop(tr("Перемотка остановлена: сделано ходов %1.").arg(Number(model().Turn)));
            });
    FastForwardTimer = new QTimer(this);
    FastForwardTimer->setObjectName(QStringLiteral("FastForwardTimer"));
    FastForwardTimer->setInterval(0);
    connect(FastForwardTimer, &QTimer::timeout, this, &TfmMain::FastForwardSlice);
}

void TfmMain::FastForwardClick()
{
    fmFastForward->Offer(model().Turn, SuggestedTarget(model().Turn), StateText(*experiment_));
}

void TfmMain::DescribeFastForward(const QString &why)
{
    fmFastForward->Describe(model().Turn, SuggestedTarget(model().Turn), why.isEmpty() ? StateText(*experiment_) : why);
}

void TfmMain::FastForwardStart(int target, bool toEnd)
{
    if (FastForwardTimer->isActive())
        return;
    const int turn = model().Turn;
    if (target <= turn) {
        fmFastForward->Finished(
            tr("Укажите число ходов больше уже сделанных (%1).").arg(Number(turn)));
        return;
    }
    if (model().Viruses.empty()) {
        fmFastForward->Finished(tr("В списке нет ни одного вируса."));
        return;
    }
    if (const std::optional<int> end = experiment_->RunEnd(); end && toEnd) {
        fmFastForward->Finished(EndText(model(), *end));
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
            FastForwardStop(tr("Перемотка остановлена: моделирование запущено."));
            return;
        }
        if (model().Viruses.empty()) {
            FastForwardStop(tr("Перемотка остановлена: в списке не осталось вирусов."));
            return;
        }
        if (const std::optional<int> end = fastForwardToEnd_ ? experiment_->RunEnd() : std::nullopt) {
            FastForwardStop(EndText(model(), *end));
            return;
        }
        if (model().Turn >= fastForwardTarget_) {
            FastForwardStop(tr("Готово: сделано ходов %1.").arg(Number(model().Turn)));
            return;
        }
        Timer1Timer();
    }
    fmFastForward->Progress(model().Turn);
}

bool TfmMain::FastForwardStop(const QString &why)
{
    if (!FastForwardTimer->isActive())
        return false;
    FastForwardTimer->stop();
    fmFastForward->Progress(model().Turn);
    fmFastForward->Finished(why);
    return true;
}

} // namespace ormic
