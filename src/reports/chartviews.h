#pragma once

#include <QImage>
#include <QWidget>

namespace ormic {

class HistoryChart;

// Shows a bitmap that its owner draws into; sized to the bitmap. The owner
// calls update() after drawing.
class BitmapView : public QWidget {
    Q_OBJECT
public:
    explicit BitmapView(const QImage &image, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &image_;
};

// Shows the history chart through a window of the image's width: column
// Left() of the chart at the left edge, as a scroll position p shows
// column p. The owner calls update() after drawing into the chart.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    explicit HistoryView(const HistoryChart &chart, QWidget *parent = nullptr);

    int Left() const { return left_; }
    void setLeft(int left);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const HistoryChart &chart_;
    int left_ = 0;
};

} // namespace ormic
