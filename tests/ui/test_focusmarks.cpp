// Wherever Tab stops, the screen shows it: the pixels of every stop differ
// between holding the focus and not holding it, apart from a text caret,
// which marks the place to type rather than the control.
#include "support/tabchain.h"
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
        for (const test::TabChain &chain : test::TabChains())
            QTest::newRow(chain.Row) << chain.Count << chain.Page << chain.Turns << chain.Stops;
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
            walked << test::StopName(stop);
            if (!stop)
                break;
            const QRect box = BoxInWindow(stop);
            const QRect caret = CaretOf(stop);
            const QImage focused = Shown(w.window.get(), box, caret);
            QTest::keyClick(handle, Qt::Key_Tab);
            const QImage unfocused = Shown(w.window.get(), box, caret);
            QTest::keyClick(handle, Qt::Key_Tab, Qt::ShiftModifier);
            if (focused == unfocused)
                unmarked << test::StopName(stop);
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(QStringLiteral("no mark of the focus: ") + unmarked.join(u' ')));
        QCOMPARE(walked, stops);
    }
};

QTEST_MAIN(FocusMarksTest)
#include "test_focusmarks.moc"
