#pragma once

#include <QTimer>
#include <QWidget>

#include <array>

namespace ormic {

// A field of grey one-pixel stars drifting from right to left over the
// window's own colour, animating from the moment it is created.
class TStarfield : public QWidget {
    Q_OBJECT

public:
    static constexpr int StarCount = 100;
    static constexpr int MaxSpeed = 10;         // pixels per frame
    static constexpr int FrameInterval = 50;    // milliseconds

    struct Star {
        int x = 0;
        int y = 0;
        int speed = 1; // 1 ... MaxSpeed
    };

    explicit TStarfield(QWidget *parent = nullptr);

    const std::array<Star, StarCount> &Stars() const { return m_stars; }

public slots:
    // One frame: every star moves left by its speed; a star that has left
    // the field comes back at the right edge on a new random row.
    void NextFrame();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Scatter();

    std::array<Star, StarCount> m_stars;
    QTimer m_timer;
};

} // namespace ormic
