// The exact-pixel rectangle and the colour conversion.
#include <QTest>

#include "paint/canvas.h"

using namespace ormic;

namespace {

// The alpha byte has to be FF: pixel() on an RGB32 image reports opaque colours, and Picture
// compares whole values.
constexpr QRgb Pen = 0xFF000000;
constexpr QRgb Brush = 0xFF00FF00;
constexpr QRgb Paper = 0xFFFFFFFF;

// The image as rows of characters: '#' pen, 'o' brush, '.' untouched.
QStringList Picture(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            row += c == Pen ? u'#' : c == Brush ? u'o' : u'.';
        }
        rows << row;
    }
    return rows;
}

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void drawRect_data()
    {
        // The QRect only carries four numbers. Built from two points it returns them unchanged,
        // even when reversed, whereas its width() would count the right column as well.
        QTest::addColumn<QRect>("corners");  // x1, y1, x2, y2 packed as left, top, right, bottom
        QTest::addColumn<QStringList>("picture");
        // Columns 1 to 4 and rows 1 to 3 are painted; x = 5 and y = 4 stay paper.
        QTest::newRow("exclusive right and bottom")
            << QRect(QPoint(1, 1), QPoint(5, 4)) << QStringList{"......", ".####.", ".#oo#.", ".####.", "......"};
        QTest::newRow("reversed corners are swapped")
            << QRect(QPoint(5, 4), QPoint(1, 1)) << QStringList{"......", ".####.", ".#oo#.", ".####.", "......"};
        QTest::newRow("one pixel high is a pen line")
            << QRect(QPoint(0, 2), QPoint(6, 3)) << QStringList{"......", "......", "######", "......", "......"};
        QTest::newRow("empty draws nothing")
            << QRect(QPoint(2, 2), QPoint(2, 4)) << QStringList{"......", "......", "......", "......", "......"};
        // The pen border would run along -2 and 8, outside the 6 by 5 image, so only brush is
        // seen.
        QTest::newRow("clipped at every edge")
            << QRect(QPoint(-2, -2), QPoint(9, 9)) << QStringList{"oooooo", "oooooo", "oooooo", "oooooo", "oooooo"};
    }
    void drawRect()
    {
        QFETCH(QRect, corners);
        QFETCH(QStringList, picture);
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Paper);
        DrawRect(image, corners.left(), corners.top(), corners.right(), corners.bottom(), Pen, Brush);
        QCOMPARE(Picture(image), picture);
    }

    void colourValuesAreRedInTheLowByte()
    {
        QCOMPARE(ToQRgb(0x0000FF), qRgb(255, 0, 0));
        QCOMPARE(ToQRgb(0x808000), qRgb(0, 128, 128));
        // Read from the low byte up: A6 is red 166, CA is green 202, F0 is blue 240.
        QCOMPARE(ToQRgb(0xF0CAA6), qRgb(166, 202, 240));
    }
};

QTEST_APPLESS_MAIN(CanvasTest)
#include "test_canvas.moc"
