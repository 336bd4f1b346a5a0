// Every control of the main window and of the About window answers a click
// anywhere on what the screen shows of it. The clicks go to the window, so
// Qt's own hit-testing picks the receiver, as it does for a user's click.
#include "support/screen.h"
#include "support/window.h"

#include "about/aboutwindow.h"
#include "about/hyperlink.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

using namespace ormic;

namespace {

// A control's name; Qt's inner parts are named after the control they are part of.
QString NameOf(const QWidget *widget)
{
    const QString own = widget->objectName();
    if (!own.isEmpty() && !own.startsWith(QLatin1String("qt_")))
        return own;
    const QString part = own.isEmpty() ? QLatin1String(widget->metaObject()->className()) : own;
    return widget->parentWidget() ? NameOf(widget->parentWidget()) + u'/' + part : part;
}

// Closes a modal window as soon as it shows, so a click that opens one
// (the help button) returns.
class ModalCloser : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->isModal())
                QTimer::singleShot(0, widget, [widget] { widget->close(); });
        }
        return false;
    }
};

// The About window closes on a click on its starfield; it is shown again.
bool Shown(QWidget *window)
{
    if (window->isVisible())
        return true;
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

// Clicks the centre and the corners of what is seen of a control and says
// where a click reached some other widget.
QStringList Misrouted(QWidget *window, QWidget *control)
{
    if (!Shown(window))
        return {QStringLiteral("window not shown")};
    const QRegion area = ormic::test::VisibleArea(control);
    if (area.isEmpty())
        return {NameOf(control) + QStringLiteral(" cannot be seen")};
    // The corners of the control's own box too, whether or not something
    // is drawn over them: a control covering another's corner takes the
    // clicks meant for it.
    const QRect box(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect inset = box.adjusted(2, 2, -2, -2);
    QList<QPoint> probes = ormic::test::ProbePoints(area);
    if (inset.isValid())
        probes << inset.topLeft() << inset.topRight() << inset.bottomLeft() << inset.bottomRight();
    QStringList wrong;
    for (const QPoint at : probes) {
        if (!Shown(window))
            return {QStringLiteral("window not shown again")};
        QWidget *reached = ormic::test::ClickWindow(window, at);
        if (reached != control)
            wrong << QStringLiteral("%1 at %2,%3 reached %4")
                         .arg(NameOf(control))
                         .arg(at.x())
                         .arg(at.y())
                         .arg(reached ? NameOf(reached) : QStringLiteral("nothing"));
    }
    return wrong;
}

} // namespace

class RoutingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qApp->installEventFilter(&closer);
        THyperLink::setUrlOpener([](const QUrl &) { return true; });
    }
    void cleanupTestCase() { THyperLink::setUrlOpener({}); }

    void mainWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("chart page") << 0;
        QTest::newRow("journal page") << 1;
        QTest::newRow("arena page") << 2;
    }
    void mainWindow()
    {
        QFETCH(int, page);
        // Ten viruses: the panels are enabled, and the count's down arrow
        // clicked five times still leaves some.
        const auto prepare = [page](test::Window &w) {
            w.typeCount(QStringLiteral("10"));
            w.find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        };
        qsizetype count = 0;
        {
            test::Window w;
            prepare(w);
            count = test::Controls(w.window.get()).size();
            QVERIFY(count > 20);
        }
        // Each control in a fresh window, so what one click changes does not
        // move the next control.
        QStringList wrong;
        for (qsizetype k = 0; k < count; ++k) {
            test::Window w;
            prepare(w);
            const QList<QWidget *> controls = test::Controls(w.window.get());
            QCOMPARE(controls.size(), count);
            wrong << Misrouted(w.window.get(), controls[k]);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void aboutWindow()
    {
        test::Window w;
        auto *about = w.find<TfmAbout>("fmAbout");
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        const QList<QWidget *> controls = test::Controls(about);
        QCOMPARE(controls.size(), 10);
        QStringList wrong;
        for (QWidget *control : controls)
            wrong << Misrouted(about, control);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        about->hide();
    }

private:
    ModalCloser closer;
};

QTEST_MAIN(RoutingTest)
#include "test_routing.moc"
