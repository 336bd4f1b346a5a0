#include "reports/barchart.h"

#include "ui/controls/canvas.h"

#include <algorithm>

namespace ormic {

namespace {

// Quotient rounded towards minus infinity, and the remainder 0 <= r < den.
struct FloorDivision {
    std::int64_t quotient;
    std::int64_t remainder;
};

FloorDivision FloorDiv(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    return {q, r};
}

} // namespace

std::int64_t RoundDiv(std::int64_t num, std::int64_t den)
{
    const auto [q, r] = FloorDiv(num, den);
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        return q + 1;
    return q;
}

std::int64_t CeilDiv(std::int64_t num, std::int64_t den)
{
    const auto [q, r] = FloorDiv(num, den);
    return r > 0 ? q + 1 : q;
}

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
        const std::int64_t x2 = RoundDiv((i + 1) * w - n, n);
        const std::int64_t height = RoundDiv(std::int64_t{virus.Count} * h, scale);
        const std::int64_t y1 = h - std::clamp<std::int64_t>(height, -1, h + 1);
        DrawRect(image, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(h),
                 ToQRgb(colors::Black), ToQRgb(virus.Color));
    }
}

} // namespace ormic
