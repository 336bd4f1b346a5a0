#include "plots/picturefile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QSvgGenerator>

namespace ormic {

namespace {

bool DrawSvg(QSaveFile &file, QSize size, const PictureDrawing &draw)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    // At the CSS resolution of 96 dots per inch a browser shows one unit of
    // the view box as one pixel, the size the PNG would have.
    svg.setResolution(96);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    svg.setTitle(QFileInfo(file.fileName()).completeBaseName());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    draw(painter, QSizeF(size));
    return painter.end();
}

bool DrawPng(QSaveFile &file, QSize size, const PictureDrawing &draw)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::white);
    QPainter painter;
    if (!painter.begin(&image))
        return false;
    draw(painter, QSizeF(size));
    painter.end();
    return image.save(&file, "PNG");
}

} // namespace

bool WritePicture(const QString &path, QSize size, const PictureDrawing &draw, QString &error)
{
    const QString format = QFileInfo(path).suffix().toLower();
    if (format != QLatin1String("svg") && format != QLatin1String("png")) {
        error = QStringLiteral("%1: unknown picture format, the name must end in .svg or .png").arg(path);
        return false;
    }
    if (size.isEmpty()) {
        error = QStringLiteral("%1: empty picture size").arg(path);
        return false;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        error = QStringLiteral("%1: drawing a picture needs a QGuiApplication").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const bool drawn = format == QLatin1String("svg") ? DrawSvg(file, size, draw) : DrawPng(file, size, draw);
    if (!drawn) {
        file.cancelWriting();
        error = QStringLiteral("%1: the picture could not be drawn").arg(path);
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ormic
