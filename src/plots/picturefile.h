#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>

namespace ormic {

// Draws a picture of the given size with the painter; DrawSweep and
// DrawBatch fit, bound to their data.
using PictureDrawing = std::function<void(QPainter &, QSizeF)>;

// Writes the drawing to `path` as SVG or PNG, chosen by the extension (.svg,
// .png, in any case), `size` pixels large, in place: callers stage it among
// the files of a set (AtomicFiles), which puts it in place whole. Returns
// false with the reason in `error` for an unknown extension, a file that
// cannot be written (with the system's reason) or a missing application.
//
// Fonts need a QGuiApplication, and a command-line program has no display.
// Such a program picks the offscreen platform unless the user chose another,
// before it creates the application:
//     if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
//         qputenv("QT_QPA_PLATFORM", "offscreen");
//     QGuiApplication application(argc, argv);
bool WritePicture(const QString &path, QSize size, const PictureDrawing &draw, QString &error);

} // namespace ormic
