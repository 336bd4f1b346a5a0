#pragma once

#include <QTabWidget>

namespace ormic {

// A tab widget that takes the clicks only where it draws: its pages, its
// tabs and its corner button. The rest of its tab row shows what lies
// beneath, and clicks there reach it too, as the screen suggests.
class PageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    void setCornerWidget(QWidget *widget, Qt::Corner corner = Qt::TopRightCorner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The mask is the pane, the tabs and the corner button; the style lays
    // them out, so it follows every move of the tabs or the corner.
    void UpdateMask();
};

} // namespace ormic
