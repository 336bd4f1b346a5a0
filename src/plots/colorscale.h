#pragma once

#include <QColor>

namespace ormic {

// Viridis, from dark violet through teal to yellow: its lightness rises
// evenly, so equal steps of a value look like equal steps of colour, also
// printed in grey and to most colour-blind readers. x is clamped to [0, 1].
QColor ViridisColor(double x);

// CIE L* of an sRGB colour: 0 for black, 100 for white.
double Lightness(const QColor &color);

// Black or white, whichever reads better on the given background.
QColor TextColorOn(const QColor &background);

} // namespace ormic
