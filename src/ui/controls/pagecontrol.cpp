#include "ui/controls/pagecontrol.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace ormic {

namespace {

// Changes of a widget that can move or resize what a tab widget draws.
bool ChangesLayout(QEvent::Type type)
{
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutRequest:
    case QEvent::LayoutDirectionChange:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        return true;
    default:
        return false;
    }
}

// The gap between the last tab and the tab-row button.
constexpr int ButtonGap = 3;

} // namespace

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    // The tab bar and the page stack came before this widget's own event
    // handling; children added later are watched as they arrive.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
    // The tab row's scroll arrows, hidden while the tabs fit, are for the
    // mouse: the keys move between tabs themselves, and a reader is not
    // offered arrows it cannot see.
    for (QToolButton *arrow : tabBar()->findChildren<QToolButton *>())
        arrow->setFocusPolicy(Qt::NoFocus);
}

void PageControl::SetTabRowButton(QWidget *button)
{
    button->setParent(this);
    tabRowButton_ = button;
    button->show();
    FollowLayout();
}

bool PageControl::event(QEvent *event)
{
    const bool handled = QTabWidget::event(event);
    if (event->type() == QEvent::ChildAdded)
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    if (ChangesLayout(event->type()))
        FollowLayout();
    return handled;
}

bool PageControl::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QTabWidget::eventFilter(watched, event);
    if (watched->parent() == this && ChangesLayout(event->type()))
        FollowLayout();
    return handled;
}

void PageControl::FollowLayout()
{
    // Placing the button moves it, which brings its own events back here.
    if (following_)
        return;
    following_ = true;
    if (tabRowButton_) {
        // After the last tab, which need not end where the tab bar does.
        const QRect bar = tabBar()->geometry();
        const int end = count() > 0 ? std::min(bar.left() + tabBar()->tabRect(count() - 1).right() + 1, bar.right() + 1)
                                    : bar.left();
        QSize size = tabRowButton_->sizeHint();
        size.setHeight(std::min(size.height(), bar.height()));
        tabRowButton_->setGeometry(QRect(QPoint(end + ButtonGap, bar.top() + (bar.height() - size.height()) / 2), size));
    }
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    QRegion shown(style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this));
    for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(this))
            shown += child->geometry();
    setMask(shown);
    following_ = false;
}

} // namespace ormic
