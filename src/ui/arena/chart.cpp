/*
 * Keeps a shared list of widget class names and gives widgets of those classes the chart role in
 * Qt's accessibility tree.
 */
#include "ui/arena/chart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QStringList>

namespace ormic {

namespace {

class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(QWidget *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
};

QStringList &ChartClasses()
{
    static QStringList classes;
    return classes;
}

QAccessibleInterface *ChartAccessibility(const QString &key, QObject *object)
{
    // Qt retries with each base class's name, so a subclass of a listed widget can match too.
    if (ChartClasses().contains(key) && object && object->isWidgetType())
        return new ChartAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void HearAsChart(const QMetaObject &type)
{
    // A static initializer runs once, so repeated calls install one factory.
    static const bool installed = (QAccessible::installFactory(ChartAccessibility), true);
    Q_UNUSED(installed);
    const QString name = QString::fromLatin1(type.className());
    if (!ChartClasses().contains(name))
        ChartClasses() << name;
}

} // namespace ormic
