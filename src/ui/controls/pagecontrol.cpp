#include "ui/controls/pagecontrol.h"

#include <QEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace ormic {

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->installEventFilter(this);
}

void PageControl::setCornerWidget(QWidget *widget, Qt::Corner corner)
{
    QTabWidget::setCornerWidget(widget, corner);
    if (widget)
        widget->installEventFilter(this);
    UpdateMask();
}

bool PageControl::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        UpdateMask();
        break;
    default:
        break;
    }
    return QTabWidget::eventFilter(watched, event);
}

void PageControl::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    UpdateMask();
}

void PageControl::UpdateMask()
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    QRegion shown(style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this));
    shown += tabBar()->geometry();
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (const QWidget *widget = cornerWidget(corner); widget && widget->isVisibleTo(this))
            shown += widget->geometry();
    setMask(shown);
}

} // namespace ormic
