#pragma once

#include <QImage>

#include <cstdint>
#include <span>

#include "model/model.h"

namespace ormic {

// The bar chart's bitmap, as large as the image that shows it.
inline constexpr int BarGraphWidth = 199;
inline constexpr int BarGraphHeight = 88;

// Rounding of the exact quotient num / den (den > 0) in integers: bar edges
// fall exactly halfway between pixels for even virus counts, and there the
// nearest-even rule decides, so no floating point may blur the half.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den); // nearest, ties to even
std::int64_t CeilDiv(std::int64_t num, std::int64_t den);  // upwards

// A bitmap for the bar chart, blanked.
QImage NewBarGraph();

// White with a one-pixel black frame around the whole bitmap.
void ClearBarGraph(QImage &image);

// One bar per virus, in index order, over the width of the bitmap: outlined
// black, filled with the virus's colour, standing on the bottom row, its
// height the virus's Count against scale (the largest Count, as the census
// gives it). Nothing for a scale of 0 or below, nor for an empty table.
void DrawBarGraph(QImage &image, std::span<const TVirus> viruses, int scale);

} // namespace ormic
