#include "support/tabchain.h"

#include <QTabBar>
#include <QWidget>

namespace ormic::test {

QList<TabChain> TabChains()
{
    const QStringList panel = {"PaintBox1",      "Edit1",          "ComboBox1",         "ColorBox1",
                               "TrackBar_Toxic", "TrackBar_Speed", "TrackBar_Vitality", "Edit_Brush",
                               "TrackBar_ProgressSpeed", "Button_Dihlofos", "Button_Start", "tabs",
                               "bAbout"};
    return {
        // Without viruses the panels are out.
        {"no virus", "0", 0, 0, {"Edit1", "tabs", "bAbout"}},
        // The chart's scroll bar has nothing to scroll until the history
        // outgrows its window, and is no stop until then.
        {"chart page, nothing to scroll", "2", 0, 0, panel},
        {"chart page, a long history", "2", 0, 700, panel + QStringList{"ScrollBar1"}},
        {"journal page", "2", 1, 3,
         panel + QStringList{"RichEdit1", "CheckBox_Born", "CheckBox_Del", "CheckBox_Death", "CheckBox_AddAtom",
                             "CheckBox_Win"}},
        // Before a batch: nothing to stop, list or save.
        {"arena page", "2", 2, 0,
         panel + QStringList{"Edit_Runs", "Edit_Turns", "Edit_Seed", "Button_NewSeed", "Button_Play", "Button_Summary",
                             "Table_Strains",
                             "ComboBox_Step", "CheckBox_Race", "Edit_SweepRuns", "Button_Sweep", "Button_Tournament"}},
    };
}

QString StopName(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    if (qobject_cast<const QTabBar *>(widget))
        return QStringLiteral("tabs");
    return widget->objectName();
}

} // namespace ormic::test
