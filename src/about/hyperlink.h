#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QUrl>

#include <functional>

namespace ormic {

// A text label that lights up under the pointer and, when clicked, hands its
// Command (a mailto: or web address) to the desktop to open. It has no font of
// its own: it uses its window's font, only the text colour is its own.
class THyperLink : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor ActiveColor READ ActiveColor WRITE setActiveColor)
    Q_PROPERTY(QString Command READ Command WRITE setCommand)

public:
    // Opens a link target; returns whether it could. The answer is not used:
    // a missing mail program or browser is not worth a message.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit THyperLink(QWidget *parent = nullptr);

    QColor HoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor &color);
    QColor ActiveColor() const { return m_activeColor; }
    void setActiveColor(const QColor &color);
    QString Command() const { return m_command; }
    void setCommand(const QString &command) { m_command = command; }

    // Replaces how every link opens its target (tests watch the clicks this
    // way); an empty opener restores QDesktopServices::openUrl.
    static void setUrlOpener(UrlOpener opener);

signals:
    // A completed left click, sent before the target is opened.
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Click();
    void ShowColor(const QColor &color);

    QColor m_hoverColor;
    QColor m_activeColor;
    QString m_command;
    bool m_hovered = false;
};

} // namespace ormic
