#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace ormic::test {

// The smallest screen the window is made for.
inline constexpr QSize SmallScreen{1366, 768};

// The window's manners, each a rule over every widget a window shows, found
// by the widget's kind: a new widget is held to them without a line of its
// own. Each returns its faults, one line each naming the widget, empty when
// the window keeps the rule.

// Every text is shown whole at the widget's size, measured with the font it
// is drawn in, and with no other control's text over it; a table's cell may
// be cut short only where a tooltip gives it whole. Every number of four
// digits or more carries the thousands separators (what the user types in an
// edit is kept as typed, and a seed, a name for a game copied whole, is
// written whole). No Latin word is in a Russian text but the names the
// window gives in Latin: "Virus #N", the colours, the programs, the keys,
// the file kinds; anything between «» is a name of the user's, a file's or a
// folder's. In English no Russian letter is left in any text, nor in any
// word the window draws, its pictures' included.
QStringList TextFaults(QWidget *window);

// The same rules of numbers and words over texts that are not a widget's:
// error reports.
QStringList ReportFaults(const QStringList &texts);

// The window, its title bar included, fits the small screen.
QStringList OffScreen(QWidget *window);

// Every table's row heads name their own row, in the table's order now.
QStringList RowHeadsAstray(QWidget *window);

// What a screen reader hears: every text a label or bar shows (a status, a
// setup, a count) is in its name, not only in its description; a label
// beside a control is heard as the control's name instead.
QStringList Unheard(QWidget *window);

// No control that is never shown offers itself to the keyboard or a reader.
QStringList HiddenControls(QWidget *window);

// Every shown top-level window but menus and tooltips.
QList<QWidget *> ShownWindows();

} // namespace ormic::test
