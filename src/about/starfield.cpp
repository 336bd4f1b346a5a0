#include "about/starfield.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

namespace ormic {

namespace {

int RandomBelow(int n)
{
    return n > 0 ? int(QRandomGenerator::global()->bounded(n)) : 0;
}

// Faster stars are brighter, so the field seems to have depth.
QColor StarColor(int speed)
{
    const int level = 100 + speed * 13;
    return QColor(level, level, level);
}

} // namespace

TStarfield::TStarfield(QWidget *parent)
    : QWidget(parent)
{
    Scatter();
    connect(&m_timer, &QTimer::timeout, this, &TStarfield::NextFrame);
    m_timer.setInterval(FrameInterval);
}

// The sky drifts only while someone can see it: the window is kept hidden
// for the whole run, and a hidden animation would only burn time.
void TStarfield::showEvent(QShowEvent *)
{
    m_timer.start();
}

void TStarfield::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

void TStarfield::Scatter()
{
    for (Star &star : m_stars) {
        star.x = RandomBelow(width());
        star.y = RandomBelow(height());
        star.speed = 1 + RandomBelow(MaxSpeed);
    }
}

void TStarfield::NextFrame()
{
    for (Star &star : m_stars) {
        star.x -= star.speed;
        if (star.x < 0) {
            star.x = width() - 1;
            star.y = RandomBelow(height());
        }
    }
    update();
}

void TStarfield::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (const Star &star : m_stars) {
        painter.setPen(StarColor(star.speed));
        painter.drawPoint(star.x, star.y);
    }
}

void TStarfield::resizeEvent(QResizeEvent *event)
{
    Scatter();
    QWidget::resizeEvent(event);
}

void TStarfield::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TStarfield::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace ormic
