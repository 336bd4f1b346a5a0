/*
 * Writes pixels straight into 32-bit images, with both fills of DrawRect going through one clipped
 * row filler.
 */
#include "paint/canvas.h"

#include <algorithm>
#include <utility>

namespace ormic {

namespace {

void FillClipped(QImage &image, int x1, int y1, int x2, int y2, QRgb color)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image.width());
    y2 = std::min(y2, image.height());
    if (x1 >= x2 || y1 >= y2)
        return;
    // bits() once: scanLine() checks for a shared copy on every call.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = y1; y < y2; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(line + x1, line + x2, color);
    }
}

} // namespace

void DrawRect(QImage &image, int x1, int y1, int x2, int y2, QRgb pen, QRgb brush)
{
    Q_ASSERT(image.depth() == 32);
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 <= 0 || y2 - y1 <= 0)
        return;
    FillClipped(image, x1, y1, x2, y2, pen);
    // The pen has already filled the whole rectangle and this overwrites its interior: corners at
    // 2 and 6 leave columns 3 and 4 to the brush. At a width or height of 1 or 2 the range is
    // empty and only pen remains.
    FillClipped(image, x1 + 1, y1 + 1, x2 - 1, y2 - 1, brush);
}

void SetPixel(QImage &image, int x, int y, QRgb color)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = color;
}

} // namespace ormic
