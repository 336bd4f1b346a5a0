/*
 * Shows the charts' pictures as widgets and passes questions about their numbers on to callbacks
 * set by the owner. Qt's tooltip events reach the first callback through ChartView::event, and a
 * screen reader reaches the second through ChartAccessible. The two concrete views only paint, and
 * both keep references, so the image or chart must outlive its view.
 */
#include "reports/chartviews.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "reports/historychart.h"

namespace ormic {

namespace {

// A chart to a screen reader: its description asked of the chart each time.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ChartView *view) : QAccessibleWidget(view, QAccessible::Chart), view_(view) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) {
            const QString description = view_->Description();
            if (!description.isEmpty())
                return description;
        }
        // Other kinds of text, and an empty description, are left to the widget's own accessible
        // properties.
        return QAccessibleWidget::text(t);
    }

private:
    ChartView *view_;
};

// Qt asks with the object's class name and then with those of its base classes, so BitmapView and
// HistoryView are matched when their base ChartView comes up. Returning null lets the search go
// on. Qt takes ownership of the interface returned.
QAccessibleInterface *ChartAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ChartView::staticMetaObject.className()))
        if (auto *view = qobject_cast<ChartView *>(object))
            return new ChartAccessible(view);
    return nullptr;
}

} // namespace

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    // A static initialiser runs once, so the first view created registers the factory for all of
    // them.
    static const bool installed = (QAccessible::installFactory(ChartAccessibleFactory), true);
    Q_UNUSED(installed);
}

void ChartView::SetNumbers(ToolTipAt toolTip, Describe describe)
{
    toolTip_ = std::move(toolTip);
    describe_ = std::move(describe);
}

QString ChartView::Description() const
{
    return describe_ ? describe_() : QString();
}

bool ChartView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !toolTip_)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // The point is in the view's own coordinates; for a scrolled HistoryView the callback must add
    // Left() to get the chart's column.
    const QString text = toolTip_(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        // An ignored tooltip event is offered to the parent widget, even though true is returned.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

BitmapView::BitmapView(const QImage &image, QWidget *parent) : ChartView(parent), image_(image)
{
    setFixedSize(image.size());
    // Qt then doesn't erase the background, so paintEvent must cover every pixel. It does as long
    // as the image keeps the size it had here.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BitmapView::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, image_);
}

HistoryView::HistoryView(const HistoryChart &chart, QWidget *parent) : ChartView(parent), chart_(chart)
{
    setFixedSize(HistoryChart::ShownWidth, HistoryChart::Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryView::setLeft(int left)
{
    // An unchanged position costs no repaint, but new drawing at the same position therefore needs
    // the owner's update().
    if (left == left_)
        return;
    left_ = left;
    update();
}

void HistoryView::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, chart_.Render(left_, width()));
}

} // namespace ormic
