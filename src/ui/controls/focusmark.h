#pragma once

#include <QEvent>

class QWidget;

namespace ormic {

// A frame two pixels wide in the highlight colour along the edge of a control, the mark of
// the keyboard's focus, drawn over what the control painted.
void PaintFocusMark(QWidget *control);

// A control that shows it holds the focus, for kinds that Qt's styles leave
// unmarked (a scroll bar, a text box whose only sign is its caret). The
// mark is drawn after the whole of the control's own painting, its frame
// included, and Qt repaints a control when it gains or loses the focus.
template <typename Control>
class FocusMarked : public Control {
public:
    using Control::Control;

protected:
    bool event(QEvent *event) override
    {
        const bool handled = Control::event(event);
        if (event->type() == QEvent::Paint && this->hasFocus())
            PaintFocusMark(this);
        return handled;
    }
};

} // namespace ormic
