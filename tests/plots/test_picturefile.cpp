/*
 * Writes a simple two-colour picture through WritePicture and examines what lands on disk. The
 * accepted names are read back, as PNG or as SVG, and checked by their pixels; the refused ones
 * must leave the folder as it was. Each test works in a temporary folder of its own, which is
 * removed at the end, so the listings show only what the test and WritePicture made.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "plots/picturefile.h"

using namespace ormic;

namespace {

const QSize Size(320, 200);

// A red square in the top left quarter of a white picture.
void Square(QPainter &painter, QSizeF size)
{
    painter.fillRect(QRectF(QPointF(), size), Qt::white);
    // At 320 by 200 red covers x below 160 and y below 100, so the later probes at (40,30) and
    // (280,170) lie well inside red and white.
    painter.fillRect(QRectF(0, 0, size.width() / 2, size.height() / 2), Qt::red);
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison that uses it fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT

private slots:
    void written_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("svg");
        QTest::newRow("png") << "out.png" << false;
        QTest::newRow("PNG in capitals") << "OUT.PNG" << false;
        QTest::newRow("svg") << "out.svg" << true;
        QTest::newRow("Svg mixed case") << "out.Svg" << true;
        QTest::newRow("dots before the extension") << "sweep.step5.png" << false;
    }

    void written()
    {
        QFETCH(QString, name);
        QFETCH(bool, svg);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QString error;
        QVERIFY2(WritePicture(path, Size, Square, error), qPrintable(error));
        QVERIFY(error.isEmpty());
        // The listing must hold the picture alone, with no temporary file left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});

        QImage image;
        if (svg) {
            QSvgRenderer renderer(path);
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(), Size));
            // 320 pixels at 96 to the inch are 320 / 96 * 25.4 = 84.6667 mm.
            QVERIFY(Contents(path).contains("width=\"84.6667mm\""));
            image = QImage(Size, QImage::Format_RGB32);
            // Blue is neither of the picture's colours, so an SVG that paints nothing fails both
            // probes.
            image.fill(Qt::blue);
            // The painter ends with this block, before the pixels are read.
            QPainter painter(&image);
            renderer.render(&painter);
        } else {
            QVERIFY(Contents(path).startsWith("\x89PNG"));
            QVERIFY(image.load(path));
            QCOMPARE(image.size(), Size);
        }
        QCOMPARE(image.pixelColor(40, 30), QColor(Qt::red));
        QCOMPARE(image.pixelColor(280, 170), QColor(Qt::white));
    }

    void replacesAnOldPicture()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // These bytes are no image, so a successful load shows that they were replaced.
        old.write("an older, unrelated file");
        old.close();
        QString error;
        QVERIFY2(WritePicture(path, Size, Square, error), qPrintable(error));
        QImage image;
        QVERIFY(image.load(path));
        QCOMPARE(image.size(), Size);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpg") << "out.jpg" << Size;
        QTest::newRow("no extension") << "out" << Size;
        QTest::newRow("svg without a dot") << "outsvg" << Size;
        // The dot belongs to the folder; the file name itself has no extension.
        QTest::newRow("extension of a folder only") << "pictures.png/out" << Size;
        QTest::newRow("folder that does not exist") << "missing/out.png" << Size;
        // The test creates this folder itself, so the name has a valid extension but cannot be
        // written as a file.
        QTest::newRow("existing folder") << "folder.svg" << Size;
        QTest::newRow("empty size") << "out.png" << QSize(0, 100);
        QTest::newRow("negative size") << "out.svg" << QSize(-5, 100);
    }

    // Nothing is written and what was there stays as it was.
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.svg"));
        // A neighbour whose name begins with "out.png" shows that a refusal does not touch similar
        // names.
        const QString keep = dir.filePath("out.png.keep");
        QFile kept(keep);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("keep");
        kept.close();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Set by the drawing callback, so it shows that a refusal comes before any drawing.
        bool drawn = false;
        QString error;
        QVERIFY(!WritePicture(dir.filePath(name), size, [&](QPainter &, QSizeF) { drawn = true; }, error));
        QVERIFY(!error.isEmpty());
        // The message has to name the file that was asked for.
        QVERIFY(error.contains(name));
        QVERIFY(!drawn);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // The listing above does not look into the folder, so its contents are checked separately.
        QVERIFY(QDir(dir.filePath("folder.svg")).isEmpty());
        QCOMPARE(Contents(keep), QByteArray("keep"));
    }
};

QTEST_MAIN(TestPictureFile)
#include "test_picturefile.moc"
