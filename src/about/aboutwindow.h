#pragma once

#include <QDialog>
#include <QPoint>

#include <optional>

namespace ormic {

// The borderless About window: a starfield, the program's title and two
// links. Made once, hidden, right after the main window and kept for the
// whole run; any click on it (off the links) or any typed character closes it.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfmAbout(QWidget *mainWindow);

    // Shows the window modally over the main window and returns when it is
    // closed. The first showing centres it over the main window as it stands
    // then; every later showing uses that same place.
    void ShowModal();

    void FormClick();
    void FormKeyPress();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QPoint> m_place;
};

} // namespace ormic
