/*
 * Draws the viruses' counts as bars side by side in a fixed-size bitmap, and maps a column of it
 * back to a bar. DrawBarGraph doesn't erase what is there, so ClearBarGraph must come before each
 * redraw. BarAt has to use the same rounded left edges as DrawBarGraph, or the mouse would pick a
 * neighbouring bar.
 */
#include "reports/barchart.h"

#include "model/rounding.h"
#include "paint/canvas.h"

#include <algorithm>

namespace ormic {

QImage NewBarGraph()
{
    QImage image(BarGraphWidth, BarGraphHeight, QImage::Format_RGB32);
    ClearBarGraph(image);
    return image;
}

void ClearBarGraph(QImage &image)
{
    DrawRect(image, 0, 0, image.width(), image.height(), ToQRgb(colors::Black), ToQRgb(colors::White));
}

void DrawBarGraph(QImage &image, std::span<const TVirus> viruses, int scale)
{
    if (scale <= 0 || viruses.empty())
        return;
    const std::int64_t w = image.width();
    const std::int64_t h = image.height();
    const std::int64_t n = static_cast<std::int64_t>(viruses.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const TVirus &virus = viruses[static_cast<std::size_t>(i)];
        // Edges are at most a bitmap's size, heights beyond it are clipped
        // anyway, so every result fits an int once clamped to the bitmap.
        const std::int64_t x1 = RoundDiv(i * w, n);
        // Subtracting n before dividing ends the bar one column short of the next: with w = 199
        // and n = 3, the first runs from 0 up to but not including 65 and the second starts at 66.
        const std::int64_t x2 = RoundDiv((i + 1) * w - n, n);
        const std::int64_t height = RoundDiv(std::int64_t{virus.Count} * h, scale);
        const std::int64_t y1 = h - std::clamp<std::int64_t>(height, -1, h + 1);
        DrawRect(image, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(h),
                 ToQRgb(colors::Black), ToQRgb(virus.Color));
    }
}

int BarAt(int x, int bars, int width)
{
    if (bars <= 0 || x < 0 || x >= width)
        return -1;
    // With 3 bars over 199 columns the bounds are 66, 133 and 199, so x = 66 gives bar 1. The last
    // bound equals width, so a column that passed the check above finds its bar.
    for (std::int64_t i = 0; i < bars; ++i)
        if (x < RoundDiv((i + 1) * width, bars))
            return static_cast<int>(i);
    return -1;
}

} // namespace ormic
