#pragma once

#include <QWidget>

namespace ormic::test {

// A window that counts the clicks reaching it from the controls on top, so
// a test can prove a control keeps its clicks to itself.
class ClickCatcher : public QWidget {
public:
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

} // namespace ormic::test
