/*
 * Checks an animated field of stars inside a window: where the stars lie, how one frame moves
 * them, what is painted, when the animation runs and which clicks are reported. Each test gets a
 * new window and field from init(). Some tests step the field by hand with NextFrame(), while
 * others let the event loop run and wait for the field to move by itself.
 */
#include <QSignalSpy>
#include <QTest>

#include "about/starfield.h"

#include "support/clickcatcher.h"

using namespace ormic;

namespace {

const QColor Background(77, 105, 142);

using Window = test::ClickCatcher;

} // namespace

class StarfieldTest : public QObject {
    Q_OBJECT

    Window *window = nullptr;
    TStarfield *field = nullptr;

    void VerifyStarsInside()
    {
        // With the geometry set in init(), x runs from 0 to 287 and y from 0 to 101. A failed
        // QVERIFY leaves this helper only, but the running test is still marked as failed.
        for (const TStarfield::Star &star : field->Stars()) {
            QVERIFY(star.x >= 0 && star.x < field->width());
            QVERIFY(star.y >= 0 && star.y < field->height());
            QVERIFY(star.speed >= 1 && star.speed <= TStarfield::MaxSpeed);
        }
    }

private slots:
    void init()
    {
        window = new Window;
        QPalette p = window->palette();
        // A known window colour lets the drawing test tell stars from background pixel by pixel.
        p.setColor(QPalette::Window, Background);
        window->setPalette(p);
        field = new TStarfield(window);
        field->setGeometry(1, 1, 288, 102);
        window->resize(290, 104);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() { delete window; }

    void hundredStarsAtEverySpeed()
    {
        QCOMPARE(field->Stars().size(), size_t(100));
        VerifyStarsInside();
        QSet<int> speeds;
        for (const TStarfield::Star &star : field->Stars())
            speeds << star.speed;
        // The bound is loose, so it holds however a fair random draw over ten speeds falls.
        QVERIFY2(speeds.size() >= 5, "speeds should be spread over 1 ... 10");
    }

    void frameMovesEveryStarLeftOrBackToTheRightEdge()
    {
        // A star of speed 3 or more covers at least 300 pixels in 100 frames, more than the width
        // of 288, so it is sure to pass the left edge.
        for (int frame = 0; frame < 100; ++frame) {
            // This must be a copy, since NextFrame() changes the stars. No event loop runs inside
            // the loop, so no timer can add a frame of its own.
            const auto before = field->Stars();
            field->NextFrame();
            for (size_t i = 0; i < before.size(); ++i) {
                const TStarfield::Star &was = before[i];
                const TStarfield::Star &now = field->Stars()[i];
                QCOMPARE(now.speed, was.speed);
                // A star at x = 3 with speed 5 would land on -2, so it must reappear at 287. Its
                // new y is left open here and is checked for range below.
                if (was.x - was.speed >= 0) {
                    QCOMPARE(now.x, was.x - was.speed);
                    QCOMPARE(now.y, was.y);
                } else {
                    QCOMPARE(now.x, field->width() - 1);
                }
            }
            VerifyStarsInside();
        }
    }

    void drawsGreyStarsOnTheWindowColour()
    {
        const QImage image = field->grab().toImage();
        QCOMPARE(image.size(), QSize(288, 102));
        int stars = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == Background)
                    continue;
                ++stars;
                QVERIFY(c.red() == c.green() && c.green() == c.blue());
            }
        // At most 100 coloured pixels for 100 stars also means that a star paints no more than one
        // pixel on average.
        QVERIFY(stars > 80 && stars <= 100); // a few stars may share a pixel
        for (const TStarfield::Star &star : field->Stars())
            QVERIFY(image.pixelColor(star.x, star.y) != Background);
    }

    void animatesOnItsOwn()
    {
        const QImage first = field->grab().toImage();
        // The macro keeps handling events while it retries, which gives the field's timer the
        // chance to fire.
        QTRY_VERIFY(field->grab().toImage() != first);
    }

    void restsWhileHidden()
    {
        window->hide();
        // Read after hide(), so that a frame played before it does not count. A frame moves a star
        // by at least 1 or sends it to the right edge, so one star is enough to show movement.
        const int firstX = field->Stars().front().x;
        // That nothing happens can only be seen over a while: three frames.
        QTest::qWait(3 * TStarfield::FrameInterval);
        QCOMPARE(field->Stars().front().x, firstX);
        window->show();
        QTRY_VERIFY(field->Stars().front().x != firstX);
    }

    void clickIsReportedAndKeptFromTheWindow_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left") << Qt::LeftButton << 1;
        QTest::newRow("right") << Qt::RightButton << 0;
    }
    void clickIsReportedAndKeptFromTheWindow()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, clicks);
        QSignalSpy spy(field, &TStarfield::clicked);
        QTest::mouseClick(field, button, {}, QPoint(40, 40));
        QCOMPARE(spy.count(), clicks);
        QCOMPARE(window->releases, 0);
    }
};

QTEST_MAIN(StarfieldTest)
#include "test_starfield.moc"
