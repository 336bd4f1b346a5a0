// Wherever Tab stops, the screen shows it: the pixels of every stop differ
// between holding the focus and not holding it, apart from a text caret,
// which marks the place to type rather than the control.
#include "support/window.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>

using namespace ormic;

namespace {

QRect BoxInWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The text caret of a focused edit, in window coordinates, with a pixel
// of anti-aliasing around it; empty for controls without one.
QRect CaretOf(QWidget *widget)
{
    const QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!widget->testAttribute(Qt::WA_InputMethodEnabled) || caret.isNull())
        return {};
    return caret.translated(widget->mapTo(widget->window(), QPoint(0, 0))).adjusted(-2, -2, 2, 2);
}

// What the window shows of a box, with the caret blanked out.
QImage Shown(QWidget *window, const QRect &box, const QRect &caret)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
            if (image.rect().contains(x, y))
                image.setPixel(x, y, qRgb(255, 0, 255));
    return image.copy(box);
}

QString NameOf(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    const QString own = widget->objectName();
    return own.isEmpty() || own.startsWith(QLatin1String("qt_")) ? QString::fromLatin1(widget->metaObject()->className())
                                                                  : own;
}

} // namespace

class FocusMarksTest : public QObject {
    Q_OBJECT

private slots:
    void everyStopShowsTheFocus_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("turns");
        QTest::addColumn<QStringList>("stops");
        const QStringList panel = {"PaintBox1",      "Edit1",          "ComboBox1",         "ColorBox1",
                                   "TrackBar_Toxic", "TrackBar_Speed", "TrackBar_Vitality", "Edit_Brush",
                                   "TrackBar_ProgressSpeed", "Button_Dihlofos", "Button_Start", "QTabBar",
                                   "bAbout"};
        // The chart's scroll bar has nothing to scroll until the history
        // outgrows its window, and is no stop until then.
        QTest::newRow("no virus") << "0" << 0 << 0 << QStringList{"Edit1", "QTabBar", "bAbout"};
        QTest::newRow("chart page, nothing to scroll") << "2" << 0 << 0 << panel;
        QTest::newRow("chart page, a long history") << "2" << 0 << 700 << panel + QStringList{"ScrollBar1"};
        QTest::newRow("journal page") << "2" << 1 << 3
                                      << panel + QStringList{"RichEdit1", "CheckBox_Born", "CheckBox_Del",
                                                             "CheckBox_Death", "CheckBox_AddAtom", "CheckBox_Win"};
        QTest::newRow("arena page") << "2" << 2 << 0
                                    << panel + QStringList{"Edit_Runs", "Edit_Turns", "Edit_Seed", "Button_NewSeed",
                                                           "Button_Play", "Table_Strains", "ComboBox_Step",
                                                           "Edit_SweepRuns", "CheckBox_Race", "Button_Sweep"};
    }
    void everyStopShowsTheFocus()
    {
        QFETCH(QString, count);
        QFETCH(int, page);
        QFETCH(int, turns);
        QFETCH(QStringList, stops);
        test::Window w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.typeCount(count);
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        for (int t = 0; t < turns; ++t)
            w->Timer1Timer();
        // The stop before the first, so that the walk starts with a Tab.
        w.find<QWidget>(qPrintable(stops.last()))->setFocus(Qt::TabFocusReason);

        QWindow *handle = w->windowHandle();
        QStringList walked;
        QStringList unmarked;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(handle, Qt::Key_Tab);
            QWidget *stop = QApplication::focusWidget();
            walked << NameOf(stop);
            if (!stop)
                break;
            const QRect box = BoxInWindow(stop);
            const QRect caret = CaretOf(stop);
            const QImage focused = Shown(w.window.get(), box, caret);
            QTest::keyClick(handle, Qt::Key_Tab);
            const QImage unfocused = Shown(w.window.get(), box, caret);
            QTest::keyClick(handle, Qt::Key_Tab, Qt::ShiftModifier);
            if (focused == unfocused)
                unmarked << NameOf(stop);
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(QStringLiteral("no mark of the focus: ") + unmarked.join(u' ')));
        QCOMPARE(walked, stops);
    }
};

QTEST_MAIN(FocusMarksTest)
#include "test_focusmarks.moc"
