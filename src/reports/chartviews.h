#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace ormic {

class HistoryChart;

// A chart that answers in numbers what it shows: a tooltip for the point
// under the mouse, and a description in words that a screen reader asks
// for whenever it reads the chart, so it is always that of the last turn.
// The owner gives both; without them the chart only shows its picture.
class ChartView : public QWidget {
    Q_OBJECT
public:
    // The tooltip at a point of the view; an empty text shows none.
    using ToolTipAt = std::function<QString(QPoint)>;
    using Describe = std::function<QString()>;

    explicit ChartView(QWidget *parent = nullptr);

    void SetNumbers(ToolTipAt toolTip, Describe describe);
    // The description now, empty without one.
    QString Description() const;

protected:
    bool event(QEvent *event) override;

private:
    ToolTipAt toolTip_;
    Describe describe_;
};

// Shows a bitmap that its owner draws into; sized to the bitmap. The owner
// calls update() after drawing.
class BitmapView : public ChartView {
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
class HistoryView : public ChartView {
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
