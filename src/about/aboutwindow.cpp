#include "about/aboutwindow.h"

#include "about/hyperlink.h"
#include "about/starfield.h"
#include "paint/canvas.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace ormic {

namespace {

constexpr TColor BackgroundColor = 0x8E694D;
constexpr TColor FrameColor = 0x2D0C03;
constexpr TColor SkyBlue = 0xF0CAA6;
constexpr TColor Maroon = 0x000080;

constexpr QSize ClientSize(290, 104);
constexpr int TitlePixelSize = 21;
constexpr int TextPixelSize = 11;

QFont SansFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

void SetColor(QWidget *widget, QPalette::ColorRole role, TColor color)
{
    QPalette p = widget->palette();
    p.setColor(role, ToQColor(color));
    widget->setPalette(p);
}

// One edge of the frame. Like the titles, it swallows clicks: only the
// starfield and the window itself close the window.
void AddShape(QWidget *window, const char *name, const QRect &place)
{
    auto *shape = new QWidget(window);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(place);
    shape->setAutoFillBackground(true);
    SetColor(shape, QPalette::Window, FrameColor);
    shape->setAttribute(Qt::WA_NoMousePropagation);
}

// Labels keep their place. Where the platform font draws a text wider or
// taller than the box, the box grows evenly left and right (and down) so the
// text is neither cut off nor pushed off the window's centre line.
void PlaceLabel(QLabel *label, const QRect &place)
{
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QSize size = place.size().expandedTo(label->sizeHint());
    const int grow = size.width() - place.width();
    label->setGeometry(QRect(QPoint(place.x() - grow / 2, place.y()), size));
}

void AddStaticText(QWidget *window, const char *name, const QString &text, const QRect &place,
                   int pixelSize)
{
    auto *label = new QLabel(text, window);
    label->setObjectName(QLatin1String(name));
    label->setFont(SansFont(pixelSize));
    SetColor(label, QPalette::WindowText, SkyBlue);
    label->setAttribute(Qt::WA_NoMousePropagation);
    PlaceLabel(label, place);
}

void AddHyperLink(QWidget *window, const char *name, const QString &caption,
                  const QString &command, const QRect &place)
{
    auto *link = new THyperLink(window);
    link->setObjectName(QLatin1String(name));
    link->setText(caption);
    link->setCommand(command);
    link->setHoverColor(ToQColor(Maroon));
    link->setActiveColor(ToQColor(SkyBlue));
    // Sized to its caption: hover, hand cursor and click end where the text
    // ends, and a click beside it reaches the starfield.
    link->setTextFormat(Qt::PlainText);
    link->move(place.topLeft());
    link->adjustSize();
}

} // namespace

TfmAbout::TfmAbout(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(tr("О программе..."));
    setFixedSize(ClientSize);
    setFont(SansFont(TextPixelSize));
    SetColor(this, QPalette::Window, BackgroundColor);
    setAutoFillBackground(true);

    // Created bottom to top: later controls lie over earlier ones.
    auto *starfield = new TStarfield(this);
    starfield->setObjectName(QStringLiteral("JvStarfield1"));
    starfield->setGeometry(1, 1, 288, 102);
    connect(starfield, &TStarfield::clicked, this, &TfmAbout::FormClick);

    AddShape(this, "Shape_Up", QRect(0, 0, 290, 1));
    AddShape(this, "Shape_Right", QRect(289, 1, 1, 102));
    AddShape(this, "Shape_Left", QRect(0, 1, 1, 102));
    AddShape(this, "Shape_Bottom", QRect(0, 103, 290, 1));

    AddStaticText(this, "StaticText1", tr("Модель \"Ормик\""), QRect(66, 16, 153, 28),
                  TitlePixelSize);
    AddStaticText(this, "StaticText2", tr("Автор:"), QRect(73, 48, 37, 17),
                  TextPixelSize);
    AddStaticText(this, "StaticText3", tr("Сайт:"), QRect(73, 72, 31, 17),
                  TextPixelSize);

    AddHyperLink(this, "HyperLink_EMail", QString::fromUtf8(ORMIC_AUTHOR_NAME),
                 QString::fromUtf8(ORMIC_AUTHOR_MAIL), QRect(130, 47, 89, 17));
    AddHyperLink(this, "HyperLink_Web", QString::fromUtf8(ORMIC_SITE_CAPTION),
                 QString::fromUtf8(ORMIC_SITE_URL), QRect(127, 71, 92, 17));
}

void TfmAbout::ShowModal()
{
    if (!m_place) {
        const QWidget *mainWindow = parentWidget();
        const QRect over =
            mainWindow ? mainWindow->frameGeometry() : screen()->availableGeometry();
        m_place = QPoint(over.x() + (over.width() - width()) / 2,
                         over.y() + (over.height() - height()) / 2);
    }
    move(*m_place);
    exec();
}

void TfmAbout::FormClick()
{
    reject();
}

void TfmAbout::FormKeyPress()
{
    reject();
}

namespace {

// No control here takes the focus, so every key comes to the window itself.
// Only keys that type a character close it: letters, digits, Space, Enter,
// Esc, Backspace and Ctrl with a letter, whatever text the platform gives
// them; Delete types none, though X11 gives it the text DEL.
bool TypesCharacter(const QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Delete:
        return false;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

void TfmAbout::keyPressEvent(QKeyEvent *event)
{
    if (TypesCharacter(event))
        FormKeyPress();
    else
        QDialog::keyPressEvent(event);
}

void TfmAbout::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TfmAbout::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FormClick();
}

} // namespace ormic
