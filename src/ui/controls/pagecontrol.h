#pragma once

#include <QPointer>
#include <QTabWidget>

namespace ormic {

// A tab widget that takes the clicks only where it draws: its pane, its
// tabs and the widgets on its tab row (corner widgets, a button beside the
// tabs). The rest of its tab row shows what lies beneath, and clicks there
// reach it too, as the screen suggests.
class PageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    // A button on the tab row right after the last tab, where it covers
    // nothing of what the empty rest of the row shows. It follows the tabs
    // as they grow or shrink.
    void SetTabRowButton(QWidget *button);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places the tab-row button, then sets the mask to the pane and every
    // shown child. The style lays the pane and the tabs out, and fonts,
    // styles and texts change them, so it runs after whatever may have
    // moved anything: a change of this widget or of any of its children.
    void FollowLayout();

    QPointer<QWidget> tabRowButton_;
    bool following_ = false;
};

} // namespace ormic
