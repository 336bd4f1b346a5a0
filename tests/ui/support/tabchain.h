#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace ormic::test {

// One state of the window and its Tab stops in reading order: the count of
// viruses typed, the page shown, the turns played, the stops by name.
struct TabChain {
    const char *Row;
    QString Count;
    int Page;
    int Turns;
    QStringList Stops;
};

// The window's Tab chains, the one list the tests that walk Tab compare with.
QList<TabChain> TabChains();

// The name a stop goes by in those lists: its objectName, the tab bar as
// "tabs", "(none)" for no widget.
QString StopName(const QWidget *widget);

} // namespace ormic::test
