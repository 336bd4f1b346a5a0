#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ormic {

// Up-down arrows attached to an edit. Each step reads the number in the
// edit (the minimum when it is empty, the last position when the text is
// no number),
// moves it by one within the range without wrapping around, and writes the
// result back as text, which raises the edit's own change signal. The Up
// and Down keys in the edit step too.
class UpDown : public QWidget {
    Q_OBJECT

public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent);

    int Position() const { return position_; }
    void StepBy(int delta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *buddy_;
    QToolButton *up_;
    QToolButton *down_;
    int minimum_;
    int maximum_;
    int position_;
};

} // namespace ormic
