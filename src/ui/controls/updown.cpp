/*
 * Steps the number held as text in a line edit, from two arrow buttons or the edit's Up and Down
 * keys. Both routes end in StepBy, which takes the text as the truth and falls back on position_
 * only when it does not parse. The edit's key presses arrive through an event filter installed in
 * the constructor.
 */
#include "ui/controls/updown.h"

#include "ui/controls/numberedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace ormic {

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this)), minimum_(minimum),
      maximum_(maximum), position_(position)
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {up_, down_}) {
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus in the edit.
        button->setFocusPolicy(Qt::NoFocus);
    }
    up_->setObjectName(QStringLiteral("Up"));
    down_->setObjectName(QStringLiteral("Down"));
    up_->setAccessibleName(tr("Увеличить"));
    down_->setAccessibleName(tr("Уменьшить"));
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
    buddy_->installEventFilter(this);
}

void UpDown::StepBy(int delta)
{
    // An empty edit stands for the bottom of the range, as the number of
    // viruses reads an empty text as 0.
    const QString text = buddy_->text();
    const auto typed = text.isEmpty() ? std::optional<std::int32_t>(minimum_) : ParseInt32(text);
    // Out-of-range text is pulled in before the step: with a range of 0 to 30, typed 45 and a step
    // down give 30, then 29.
    const int from = typed ? std::clamp<int>(*typed, minimum_, maximum_) : position_;
    const int to = std::clamp(from + delta, minimum_, maximum_);
    // Stored before setText, whose change signal may run handlers that ask for Position().
    position_ = to;
    // At a limit the text already matches and no change signal is raised; an empty edit is still
    // filled in, even when the result equals the minimum.
    if (!typed || to != *typed || text.isEmpty())
        buddy_->setText(QString::number(to));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent *)
{
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace ormic
