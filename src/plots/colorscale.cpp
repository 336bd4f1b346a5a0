#include "plots/colorscale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ormic {

namespace {

// Viridis at 0, 0.1, ..., 1. Its lightness climbs from 15 to 91 in near-equal
// steps, so straight lines between neighbours keep it climbing.
constexpr std::array<QRgb, 11> Viridis{
    0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
    0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725,
};

double Linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor ViridisColor(double x)
{
    const double position = std::clamp(std::isnan(x) ? 0.0 : x, 0.0, 1.0) * (Viridis.size() - 1);
    const std::size_t low = std::min(static_cast<std::size_t>(position), Viridis.size() - 2);
    const double t = position - low;
    const QColor a(Viridis[low]), b(Viridis[low + 1]);
    // Mixed finer than 8 bits a channel: rounding each channel apart would
    // let the lightness step back by a little here and there.
    auto mix = [t](float from, float to) { return from + (to - from) * static_cast<float>(t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

double Lightness(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const double y = 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

QColor TextColorOn(const QColor &background)
{
    return Lightness(background) > 55.0 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace ormic
