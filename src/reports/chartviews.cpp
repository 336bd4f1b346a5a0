#include "reports/chartviews.h"

#include <QPainter>

#include "reports/historychart.h"

namespace ormic {

BitmapView::BitmapView(const QImage &image, QWidget *parent) : QWidget(parent), image_(image)
{
    setFixedSize(image.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BitmapView::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, image_);
}

HistoryView::HistoryView(const HistoryChart &chart, QWidget *parent) : QWidget(parent), chart_(chart)
{
    setFixedSize(HistoryChart::ShownWidth, HistoryChart::Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryView::setLeft(int left)
{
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
