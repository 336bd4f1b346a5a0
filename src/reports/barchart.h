#pragma once

#include <QImage>

#include <cstdint>
#include <span>

#include "model/model.h"


namespace ormic {

// The bar chart's bitmap, as large as the image that shows it.
inline constexpr int BarGraphWidth = 199;
inline constexpr int BarGraphHeight = 88;

// A bitmap for the bar chart, blanked.
QImage NewBarGraph();

// White with a one-pixel black frame around the whole bitmap.
void ClearBarGraph(QImage &image);

// One bar per virus, in index order, over the width of the bitmap: outlined
// black, filled with the virus's colour, standing on the bottom row, its
// height the virus's Count against scale (the largest Count, as the census
// gives it). Nothing for a scale of 0 or below, nor for an empty table.
void DrawBarGraph(QImage &image, std::span<const TVirus> viruses, int scale);

// The bar whose place over the width holds column x: the i for which
// Round(i * width / bars) <= x < Round((i + 1) * width / bars), the gap right
// of a bar counted with it; -1 outside the width or without bars.
int BarAt(int x, int bars, int width);

} // namespace ormic
