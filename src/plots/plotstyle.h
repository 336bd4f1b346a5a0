#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include "paint/numbers.h"

// What the pictures share: fonts, number formats, ticks, the colour legend.
namespace ormic::plotstyle {

// The pictures' sans font at a size in pixels, so that a PNG and an SVG of
// the same size lay out alike.
QFont Font(double pixels, bool bold = false);

// Tick marks at 0, Step, 2 Step, ... Top: Step is 1, 2 or 5 times a power of
// ten, chosen so that about `wanted` steps span [0, max], and Top >= max.
struct Ticks {
    double Step = 1;
    double Top = 1;
};
Ticks NiceTicks(double max, int wanted);

// The pictures write numbers as the window does.
using ormic::Number;
using ormic::Percent;

// Draws one line of text placed so that `at` is the point of its box named
// by `align` (Qt::AlignRight | Qt::AlignVCenter: the middle of its right side).
void DrawTextAt(QPainter &painter, QPointF at, Qt::Alignment align, const QString &text);

// The same, shrinking the painter's font as far as to three quarters of its
// size and then cutting the text short with an ellipsis, to keep it within
// `width` pixels: a long scenario name must not run off the picture.
void DrawTextWithin(QPainter &painter, QPointF at, Qt::Alignment align, const QString &text, double width);

// A bar of viridis framed in ink `k` pixels wide, its lowest colour at
// `low` and its highest at `high`: the legend of a picture's colours.
void DrawViridisBar(QPainter &painter, const QRectF &bar, QPointF low, QPointF high, double k);

inline const QColor Ink{0x20, 0x20, 0x20};
inline const QColor FaintInk{0x70, 0x70, 0x70};
inline const QColor Paper{Qt::white};

} // namespace ormic::plotstyle
