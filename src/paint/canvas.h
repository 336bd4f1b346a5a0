#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>

#include "model/model.h"

namespace ormic {

// 0x00BBGGRR as the documents write colours, to Qt's opaque 0xAARRGGBB.
constexpr QRgb ToQRgb(TColor c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline QColor ToQColor(TColor c) { return QColor::fromRgb(ToQRgb(c)); }

namespace colors {
inline constexpr TColor Black = 0x000000;
inline constexpr TColor Silver = 0xC0C0C0;
inline constexpr TColor White = 0xFFFFFF;
} // namespace colors

// The rectangle from (x1, y1) to (x2, y2) with exclusive right and bottom
// edges: outline on columns x1 and x2 - 1 and rows y1 and y2 - 1 in pen,
// inside in brush. Reversed corners are swapped; a rectangle one pixel wide
// or high is a line in pen; whatever falls outside the image is clipped.
// (QPainter::drawRect covers one pixel more, hence this helper.)
void DrawRect(QImage &image, int x1, int y1, int x2, int y2, QRgb pen, QRgb brush);

// One pixel, clipped like everything else.
void SetPixel(QImage &image, int x, int y, QRgb color);

} // namespace ormic
