// The window without a mouse: the order in which Tab visits the controls,
// and the names and descriptions a screen reader speaks for them.
#include "ui/mainwindow.h"

#include "reports/chartviews.h"
#include "ui/arena/arenacontroller.h"
#include "ui/arena/arenapage.h"
#include "ui/controls/fieldview.h"
#include "ui/controls/pagecontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>

namespace ormic {

namespace {

// A control named by the label beside it: the label's words without the
// colon that ends them, and the label tied to it for readers that follow
// the relation instead.
void NameByLabel(QWidget *control, QLabel *label)
{
    QString name = label->text().trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    control->setAccessibleName(name);
    label->setBuddy(control);
}

} // namespace

void TfmMain::BuildAccessibility()
{
    const auto label = [this](const char *name) { return findChild<QLabel *>(QLatin1String(name)); };

    // Reading order, left to right and top to bottom as the controls sit:
    // the field, the count at the top right, the control panel from top
    // to bottom, then the tab row with its help button, then the page
    // below it. Qt skips what is hidden or disabled, so the chain holds
    // the controls of both pages and of the panels in every state.
    // Left out: the up-down arrows (the edits' Up and Down keys step them),
    // the charts and labels (nothing to do there) and CheckBox_NotUsed,
    // which is never enabled.
    ScrollBar1->setFocusPolicy(Qt::TabFocus);
    // A tab typed into the journal would hold the focus there for good.
    RichEdit1->setTabChangesFocus(true);
    // The tab widget hands its focus to its tab bar; left behind the pages,
    // a Tab there would lead back to its tab bar for ever.
    const QList<QWidget *> chain = QList<QWidget *>{PaintBox1,       Edit1,          ComboBox1,         ColorBox1,
                                    TrackBar_Toxic,  TrackBar_Speed, TrackBar_Vitality, Edit_Brush,
                                    TrackBar_ProgressSpeed, Button_Dihlofos, Button_Start, PageControl1,
                                    PageControl1->tabBar(), bAbout, ScrollBar1,         RichEdit1,
                                    CheckBox_Born,   CheckBox_Del,   CheckBox_Death,    CheckBox_AddAtom,
                                    CheckBox_Win} + arena_->Page()->TabChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The chart's scroll bar keeps its place in the chain (Qt links only
    // controls that take the focus) but is a stop only while there is
    // something to scroll: until the history outgrows its window a Tab
    // there would lead nowhere.
    const auto followScrollRange = [this] {
        const bool scrolls = ScrollBar1->maximum() > ScrollBar1->minimum();
        if (!scrolls && ScrollBar1->hasFocus())
            focusNextChild();
        ScrollBar1->setFocusPolicy(scrolls ? Qt::TabFocus : Qt::NoFocus);
    };
    connect(ScrollBar1, &QScrollBar::rangeChanged, this, followScrollRange);
    followScrollRange();

    PaintBox1->setAccessibleName(tr("Поле"));
    NameByLabel(Edit1, label("Label2"));
    Edit1->setAccessibleDescription(tr("От 0 до 100; стрелки вверх и вниз меняют число на единицу"));
    ComboBox1->setAccessibleName(tr("Вирус"));
    ComboBox1->setAccessibleDescription(tr("Вирус, параметры которого показаны ниже и которым засевается поле"));
    ColorBox1->setAccessibleName(tr("Цвет"));
    ColorBox1->setAccessibleDescription(tr("Цвет выбранного вируса"));
    NameByLabel(TrackBar_Toxic, label("Label_Toxic"));
    NameByLabel(TrackBar_Speed, label("Label_Speed"));
    NameByLabel(TrackBar_Vitality, label("Label_Vitality"));
    for (QSlider *param : {TrackBar_Toxic, TrackBar_Speed, TrackBar_Vitality})
        param->setAccessibleDescription(tr("Очки берутся из запаса и возвращаются в него"));
    Image_Graph1->setAccessibleName(tr("Численность вирусов"));
    NameByLabel(Edit_Brush, label("Label3"));
    Edit_Brush->setAccessibleDescription(
        tr("Сторона квадрата клеток, засеваемого за раз; стрелки вверх и вниз меняют её на единицу"));
    TrackBar_ProgressSpeed->setAccessibleName(label("Label4")->text() + QStringLiteral(" — ") + label("Label5")->text());
    TrackBar_ProgressSpeed->setAccessibleDescription(tr("Скорость моделирования"));
    Button_Dihlofos->setAccessibleDescription(tr("Очищает поле и останавливает моделирование"));
    Button_Start->setAccessibleDescription(tr("Запускает и останавливает моделирование (F5)"));

    bAbout->setAccessibleName(bAbout->toolTip());
    bAbout->setAccessibleDescription(QStringLiteral("F1"));
    Image_Graph2->setAccessibleName(PageControl1->tabText(0));
    ScrollBar1->setAccessibleName(tr("Прокрутка графика"));
    RichEdit1->setAccessibleName(PageControl1->tabText(1));
    RichEdit1->setAccessibleDescription(tr("События моделирования, по одному в строке"));
    RichEdit1->verticalScrollBar()->setAccessibleName(tr("Прокрутка журнала"));
    for (QCheckBox *filter : {CheckBox_Born, CheckBox_Del, CheckBox_Death, CheckBox_AddAtom, CheckBox_Win})
        filter->setAccessibleDescription(tr("Фильтр журнала"));
}

} // namespace ormic
