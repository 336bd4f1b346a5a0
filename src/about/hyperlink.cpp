#include "about/hyperlink.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace ormic {

namespace {

THyperLink::UrlOpener &Opener()
{
    static THyperLink::UrlOpener opener;
    return opener;
}

bool OpenUrl(const QUrl &url)
{
    const THyperLink::UrlOpener &opener = Opener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

THyperLink::THyperLink(QWidget *parent)
    : QLabel(parent)
    , m_hoverColor(palette().color(QPalette::WindowText))
    , m_activeColor(m_hoverColor)
{
    setCursor(Qt::PointingHandCursor);
}

void THyperLink::setUrlOpener(UrlOpener opener)
{
    Opener() = std::move(opener);
}

void THyperLink::setHoverColor(const QColor &color)
{
    m_hoverColor = color;
    if (m_hovered)
        ShowColor(m_hoverColor);
}

void THyperLink::setActiveColor(const QColor &color)
{
    m_activeColor = color;
    if (!m_hovered)
        ShowColor(m_activeColor);
}

void THyperLink::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    ShowColor(m_hoverColor);
    QLabel::enterEvent(event);
}

void THyperLink::leaveEvent(QEvent *event)
{
    m_hovered = false;
    ShowColor(m_activeColor);
    QLabel::leaveEvent(event);
}

// A label lets presses through to its parent; a link keeps them, so that
// clicking it never counts as a click on the window behind.
void THyperLink::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void THyperLink::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void THyperLink::Click()
{
    emit clicked();
    OpenUrl(QUrl(m_command));
}

// Only the text colour changes; the font stays the window's.
void THyperLink::ShowColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

} // namespace ormic
