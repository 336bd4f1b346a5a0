/*
 * Drives a link widget with synthetic pointer and mouse events and checks its colour, its cursor
 * and the order in which a click is reported and its command opened. Before each test, init()
 * installs a URL opener that records calls instead of starting a program, then builds a fresh
 * window with one link in it. The click signal and the opener write to the same list, so their
 * order can be compared. cleanup() takes the window down and clears the opener, which is set on
 * the class and not on one link.
 */
#include <QEnterEvent>
#include <QTest>

#include "about/hyperlink.h"

#include "support/clickcatcher.h"

using namespace ormic;

namespace {

const QColor Maroon(128, 0, 0);
const QColor SkyBlue(166, 202, 240);

QColor TextColor(const QWidget &w)
{
    return w.palette().color(QPalette::WindowText);
}

void Enter(QWidget &w)
{
    // The event is sent directly, so it is handled before sendEvent() returns and the colour can
    // be read on the next line. The real mouse pointer need not move.
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), w.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&w, &event);
}

void Leave(QWidget &w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&w, &event);
}

using Window = test::ClickCatcher;

} // namespace

class HyperLinkTest : public QObject {
    Q_OBJECT

    Window *window = nullptr;
    THyperLink *link = nullptr;
    QList<QUrl> opened;
    QStringList order; // "click" and "open", in the order they happen

private slots:
    void init()
    {
        opened.clear();
        order.clear();
        THyperLink::setUrlOpener([this](const QUrl &url) {
            order << QStringLiteral("open");
            opened << url;
            // The tests thus run the path on which opening fails, and the click must still be
            // reported.
            return false; // as when no program can open it
        });
        window = new Window;
        QFont font = window->font();
        font.setPixelSize(13);
        window->setFont(font);
        link = new THyperLink(window);
        link->setText(QStringLiteral("mail me"));
        link->setGeometry(10, 10, 80, 17);
        link->setHoverColor(Maroon);
        link->setActiveColor(SkyBlue);
        link->setCommand(QStringLiteral("mailto:someone@example.org?subject=Ormic"));
        connect(link, &THyperLink::clicked, this, [this] { order << QStringLiteral("click"); });
        window->resize(120, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup()
    {
        // The link is a child of the window and is deleted with it.
        delete window;
        // The opener captures this test object and is shared by the links, so it is not left set
        // between tests.
        THyperLink::setUrlOpener({});
    }

    void colourFollowsThePointer_data()
    {
        QTest::addColumn<QString>("moves"); // e = pointer enters, l = pointer leaves
        QTest::addColumn<QColor>("color");
        QTest::newRow("never touched") << "" << SkyBlue;
        QTest::newRow("over it") << "e" << Maroon;
        QTest::newRow("gone again") << "el" << SkyBlue;
        QTest::newRow("back over it") << "ele" << Maroon;
        QTest::newRow("left twice") << "elel" << SkyBlue;
    }
    void colourFollowsThePointer()
    {
        QFETCH(QString, moves);
        QFETCH(QColor, color);
        // Any letter other than e counts as a leave. "ele" enters, leaves and enters again, so it
        // must end in maroon.
        for (QChar move : moves)
            move == u'e' ? Enter(*link) : Leave(*link);
        QCOMPARE(TextColor(*link), color);
        // Hovering may change the colour but not the font, which stays the window's 13 pixel one.
        QCOMPARE(link->font(), window->font());
    }

    void textIsDrawnInTheColourShown()
    {
        Enter(*link);
        const QImage image = link->grab().toImage();
        bool maroonInk = false;
        for (int y = 0; y < image.height() && !maroonInk; ++y)
            for (int x = 0; x < image.width() && !maroonInk; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Bounds instead of an exact match let through glyph edges blended with the
                // background. Sky blue, with a green of 202, cannot pass.
                maroonInk = c.red() > 100 && c.green() < 40 && c.blue() < 40;
            }
        QVERIFY(maroonInk);
    }

    void activeColourSetWhileOverItWaitsForTheLeave()
    {
        Enter(*link);
        link->setActiveColor(Qt::white);
        QCOMPARE(TextColor(*link), Maroon);
        Leave(*link);
        QCOMPARE(TextColor(*link), QColor(Qt::white));
    }

    void showsHandCursor() { QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor); }

    void clickHandsCommandToOpener_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("left click") << Qt::LeftButton << QPoint(5, 5) << true;
        QTest::newRow("right click") << Qt::RightButton << QPoint(5, 5) << false;
        // The link is 80 pixels wide, so a release at x = 200 lies outside it although the press
        // was inside.
        QTest::newRow("released off the link") << Qt::LeftButton << QPoint(200, 5) << false;
    }
    void clickHandsCommandToOpener()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, clicks);
        QTest::mousePress(link, button, {}, QPoint(5, 5));
        QTest::mouseRelease(link, button, {}, releaseAt);
        if (clicks) {
            QCOMPARE(order, QStringList({"click", "open"}));
            QCOMPARE(opened, QList<QUrl>{QUrl("mailto:someone@example.org?subject=Ormic")});
        } else {
            QVERIFY(order.isEmpty());
        }
        // Checked in all rows: a release that makes no click must not reach the window behind the
        // link either.
        QCOMPARE(window->releases, 0);
    }

    void emptyCommandIsHandedOnWithoutFuss()
    {
        link->setCommand(QString());
        QTest::mouseClick(link, Qt::LeftButton);
        // One entry is expected, not none: the opener is called once, with an empty URL.
        QCOMPARE(opened, QList<QUrl>{QUrl()});
        QVERIFY(link->isVisible());
    }
};

QTEST_MAIN(HyperLinkTest)
#include "test_hyperlink.moc"
