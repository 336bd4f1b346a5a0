// Builds the controls of the main window at their places. Every control's
// objectName is its name in the window's description, so tests find them
// the way a user finds them on screen.
#include "ui/mainwindow.h"

#include "reports/chartviews.h"
#include "ui/application.h"
#include "reports/journalview.h"
#include "ui/controls/colorbox.h"
#include "ui/controls/fieldview.h"
#include "ui/controls/focusmark.h"
#include "ui/controls/named.h"
#include "ui/controls/pagecontrol.h"
#include "ui/controls/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace ormic {

namespace {

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *label = Make<QLabel>(parent, name, text);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *edit = Make<QLineEdit>(parent, name, text);
    edit->setGeometry(place);
    edit->setAlignment(Qt::AlignLeft);
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

// A number edit keeps its right edge beside its arrows and grows to the
// left as far as its largest number needs: DejaVu's digits are wider than
// the original font's.
void WidenToHold(QLineEdit *edit, const QString &largest)
{
    // The frame and the edit's own margin on each side, and the cursor.
    const int needed = edit->fontMetrics().horizontalAdvance(largest) + 2 * 2 + 2 * 2 + 2;
    if (needed > edit->width())
        edit->setGeometry(edit->geometry().adjusted(edit->width() - needed, 0, 0, 0));
}

QSlider *MakeSlider(QWidget *parent, const char *name, QRect place, int maximum, int pageStep, int tickInterval)
{
    auto *slider = Make<QSlider>(parent, name, Qt::Horizontal);
    slider->setGeometry(place);
    slider->setRange(0, maximum);
    slider->setPageStep(pageStep);
    slider->setSingleStep(1);
    slider->setTickInterval(tickInterval);
    slider->setTickPosition(QSlider::TicksAbove);
    return slider;
}

QLabel *MakeScaleLabel(QWidget *parent, const char *name, const char *text, QRect place)
{
    auto *label = Make<QLabel>(parent, name, QString::fromLatin1(text));
    // The labels keep their places; DejaVu's digits are wider than the
    // original font's, so a label widens to its text rather than cut it.
    label->setGeometry(place);
    label->resize(std::max(place.width(), label->fontMetrics().horizontalAdvance(label->text()) + 1), place.height());
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, -2, 0, 0);
    return label;
}

// Widens a label that shows a value 0 ... 100 to hold the widest of them
// whole, keeping the given edge where it stands.
void FitEveryValue(QLabel *label, Qt::Alignment keep)
{
    const int wide = label->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 1;
    QRect place = label->geometry();
    if (place.width() >= wide)
        return;
    if (keep == Qt::AlignRight)
        place.setLeft(place.right() + 1 - wide);
    else
        place.setWidth(wide);
    label->setGeometry(place);
}

// A small field of the program's own: four colonies meeting.
QIcon WindowIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor colonies[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255), QColor(255, 0, 255)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            painter.fillRect(x * 8, y * 8, 7, 7, Qt::black);
            painter.fillRect(x * 8 + 1, y * 8 + 1, 5, 5, colonies[(x / 2) * 2 + y / 2]);
        }
    return QIcon(pixmap);
}

} // namespace

void TfmMain::BuildLayout()
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Ormic"));
    // The task-bar text. Qt appends an application display name to every
    // caption, so the title is kept off the caption, which stays "Ormic".
    setWindowIconText(ApplicationTitle());
    setFixedSize(622, 594);
    // A fixed single border: system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(WindowIcon());

    Panel_Image = Make<QFrame>(this, "Panel_Image");
    Panel_Image->setGeometry(2, 2, 402, 402);
    Panel_Image->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel_Image->setLineWidth(1);
    Panel_Image->setEnabled(false);
    PaintBox1 = new FieldView(model(), Panel_Image);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(1, 1, 400, 400);

    Label2 = MakeLabel(this, "Label2", tr("Количество вирусов:"), 413, 8);
    Edit1 = MakeEdit(this, "Edit1", QStringLiteral("0"), QRect(573, 4, 25, 21));
    WidenToHold(Edit1, QString::number(MaxViruses));
    UpDown1 = Make<UpDown>(this, "UpDown1", Edit1, 0, 100, 0);
    UpDown1->setGeometry(598, 4, 15, 21);

    Panel_Control = Make<QWidget>(this, "Panel_Control");
    Panel_Control->setGeometry(405, 27, 215, 397);
    Panel_Control->setEnabled(false);
    BuildControlPanel();

    // Drawn over the bottom of the control panel: only its pages, tabs and
    // the help button beside them cover anything; the rest of the tab row
    // shows the buttons there and lets their clicks through.
    PageControl1 = Make<PageControl>(this, "PageControl1");
    PageControl1->setGeometry(0, 408, 622, 186);
    BuildPages();

    // Lies in the tab row, to the right of the tabs, so it goes on top.
    StaticText_Coord = MakeLabel(this, "StaticText_Coord", QStringLiteral("(0,0)"), 360, 405);
    StaticText_Coord->raise();
}

void TfmMain::BuildControlPanel()
{
    QWidget *panel = Panel_Control;
    ComboBox1 = Make<QComboBox>(panel, "ComboBox1");
    ComboBox1->setGeometry(7, 8, 107, 21);
    ColorBox1 = Make<QComboBox>(panel, "ColorBox1");
    ColorBox1->setGeometry(119, 8, 89, 21);
    FillStandardColors(ColorBox1);
    SelectColor(ColorBox1, 0x0000FF);  // red until a virus is loaded

    MakeLabel(panel, "Label1", tr("Запас:"), 5, 38);
    Label_PointsLeft = Make<QLabel>(panel, "Label_PointsLeft", QStringLiteral("100"));
    Label_PointsLeft->setGeometry(47, 38, 18, 13);
    Label_PointsLeft->setAlignment(Qt::AlignRight | Qt::AlignTop);
    FitEveryValue(Label_PointsLeft, Qt::AlignLeft);

    MakeLabel(panel, "Label_Toxic", tr("Токсичность"), 6, 60);
    Label_Toxic_V = MakeLabel(panel, "Label_Toxic_V", QStringLiteral("0"), 190, 57);
    TrackBar_Toxic = MakeSlider(panel, "TrackBar_Toxic", QRect(2, 73, 210, 20), 100, 1, 3);
    MakeLabel(panel, "Label_Speed", tr("Скорость размножения"), 6, 100);
    Label_Speed_V = MakeLabel(panel, "Label_Speed_V", QStringLiteral("0"), 190, 97);
    TrackBar_Speed = MakeSlider(panel, "TrackBar_Speed", QRect(2, 113, 210, 20), 100, 1, 3);
    MakeLabel(panel, "Label_Vitality", tr("Живучесть"), 6, 140);
    Label_Vitality_V = MakeLabel(panel, "Label_Vitality_V", QStringLiteral("0"), 190, 137);
    TrackBar_Vitality = MakeSlider(panel, "TrackBar_Vitality", QRect(2, 153, 210, 20), 100, 1, 3);
    for (QLabel *value : {Label_Toxic_V, Label_Speed_V, Label_Vitality_V}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        FitEveryValue(value, Qt::AlignRight);
    }

    Panel1 = Make<QFrame>(panel, "Panel1");
    Panel1->setGeometry(8, 184, 199, 88);
    Image_Graph1 = Make<BitmapView>(Panel1, "Image_Graph1", barGraph_);
    Image_Graph1->setGeometry(0, 0, 199, 88);

    MakeLabel(panel, "Label3", tr("Размер кисти"), 80, 283);
    Edit_Brush = MakeEdit(panel, "Edit_Brush", QStringLiteral("1"), QRect(168, 280, 25, 21));
    WidenToHold(Edit_Brush, QStringLiteral("256"));
    UpDown2 = Make<UpDown>(panel, "UpDown2", Edit_Brush, 0, 100, 1);
    UpDown2->setGeometry(193, 280, 15, 21);

    MakeLabel(panel, "Label4", tr("Медленно"), 13, 311);
    MakeLabel(panel, "Label5", tr("Быстро"), 166, 311);
    TrackBar_ProgressSpeed = MakeSlider(panel, "TrackBar_ProgressSpeed", QRect(5, 326, 210, 33), 50, 5, 5);
    TrackBar_ProgressSpeed->setValue(25);

    Button_Dihlofos = Make<QPushButton>(panel, "Button_Dihlofos", tr("Дихлофос!"));
    Button_Dihlofos->setGeometry(6, 371, 99, 25);
    Button_Start = Make<QPushButton>(panel, "Button_Start", tr("Старт"));
    Button_Start->setGeometry(112, 371, 97, 25);
}

void TfmMain::BuildPages()
{
    TabSheet1 = Make<QWidget>(nullptr, "TabSheet1");
    PageControl1->addTab(TabSheet1, tr("График"));
    Panel2 = Make<QFrame>(TabSheet1, "Panel2");
    Panel2->setGeometry(0, 0, 614, 158);
    Image_Graph2 = Make<HistoryView>(Panel2, "Image_Graph2", *history_);
    Image_Graph2->setGeometry(0, 0, 614, 140);
    ScrollBar1 = Make<FocusMarked<QScrollBar>>(Panel2, "ScrollBar1", Qt::Horizontal);
    ScrollBar1->setGeometry(0, 142, 614, 16);
    ScrollBar1->setRange(0, 0);
    ScrollBar1->setPageStep(0);
    MakeScaleLabel(Panel2, "StaticText1", "1875", QRect(2, 22, 24, 11));
    MakeScaleLabel(Panel2, "StaticText2", "1250", QRect(2, 57, 24, 11));
    MakeScaleLabel(Panel2, "StaticText3", "625", QRect(5, 92, 18, 11));

    TabSheet2 = Make<QWidget>(nullptr, "TabSheet2");
    PageControl1->addTab(TabSheet2, tr("Журнал"));
    RichEdit1 = Make<FocusMarked<QPlainTextEdit>>(TabSheet2, "RichEdit1");
    RichEdit1->setGeometry(0, 0, 489, 155);
    SetupJournalView(RichEdit1);
    MakeLabel(TabSheet2, "Label6", tr("Фильтры :"), 496, 0);
    const auto box = [this](const char *name, const QString &text, int y) {
        auto *check = Make<QCheckBox>(TabSheet2, name, text);
        check->move(496, y);
        check->adjustSize();
        check->setChecked(true);
        return check;
    };
    CheckBox_Born = box("CheckBox_Born", tr("Добавление"), 19);
    CheckBox_Del = box("CheckBox_Del", tr("Удаление"), 37);
    CheckBox_Death = box("CheckBox_Death", tr("Смерть"), 55);
    CheckBox_AddAtom = box("CheckBox_AddAtom", tr("Заселение"), 73);
    CheckBox_Win = box("CheckBox_Win", tr("Победа"), 91);
    CheckBox_NotUsed = box("CheckBox_NotUsed", QStringLiteral("NotUsed"), 109);
    CheckBox_NotUsed->setChecked(false);
    CheckBox_NotUsed->setEnabled(false);
    // A box that does nothing, captioned in English in a Russian window:
    // kept for its place among the filters, but neither shown nor read out.
    CheckBox_NotUsed->hide();
    CheckBox_NotUsed->setFocusPolicy(Qt::NoFocus);

    bAbout = Make<QToolButton>(PageControl1, "bAbout");
    bAbout->setText(QStringLiteral("?"));
    bAbout->setToolTip(tr("О программе..."));
    // Beside the tabs rather than in the row's right corner, where it would
    // lie over the start button's lower edge.
    PageControl1->SetTabRowButton(bAbout);
    PageControl1->setCurrentIndex(0);
}

} // namespace ormic
