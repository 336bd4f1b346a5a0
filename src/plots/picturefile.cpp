#include "plots/picturefile.h"

#include "files/files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSvgGenerator>

namespace ormic {

namespace {

bool DrawSvg(QBuffer &file, const QString &path, QSize size, const PictureDrawing &draw)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    // At the CSS resolution of 96 dots per inch a browser shows one unit of
    // the view box as one pixel, the size the PNG would have.
    svg.setResolution(96);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    svg.setTitle(QFileInfo(path).completeBaseName());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    draw(painter, QSizeF(size));
    return painter.end();
}

bool DrawPng(QBuffer &file, QSize size, const PictureDrawing &draw)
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
    // Drawn in memory into a file opened first, so that a path that cannot
    // be written costs no drawing; written by the files library, which
    // tells a failed write by its own reason (a full disk as such).
    try {
        FileWriter writer(path.toStdU16String());
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        const bool drawn = format == QLatin1String("svg") ? DrawSvg(file, path, size, draw) : DrawPng(file, size, draw);
        if (!drawn) {
            error = QStringLiteral("%1: the picture could not be drawn").arg(path);
            return false;
        }
        writer.Write(std::string_view(file.data().constData(), static_cast<std::size_t>(file.size())));
        writer.Close();
    } catch (const FileError &e) {
        error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

} // namespace ormic
