#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Geometry and axes of a ternary diagram: points (a, b, c) with
// a + b + c = 100 inside an equilateral triangle.
namespace ormic::ternary {

// Corner Top is a = 100, Left is b = 100, Right is c = 100.
struct Triangle {
    QPointF Top, Left, Right;

    QPointF At(double a, double b, double c) const { return (Top * a + Left * b + Right * c) / 100.0; }
    double Side() const { return Right.x() - Left.x(); }
};

// The largest upright triangle in `area`, centred in it, that still leaves
// room for cells of circumradius `overhang` times its side around its corners
// and edges.
Triangle Fit(const QRectF &area, double overhang);

// The cell of a point of a triangular grid: a hexagon with a corner upwards,
// so that the cells of neighbouring points share a side.
QPainterPath Hexagon(QPointF centre, double radius);

struct AxisNames {
    QString Top, Left, Right;
};

// The axes of a split of the 100 points, in every picture of splits.
AxisNames SplitAxes();

// How far the names of the bottom corners that DrawAxes writes reach
// sideways past their corners.
double CornerNamesReach(const AxisNames &names, double scale);

// The spacing of the axes' ticks on a grid of the given step: the first
// multiple of the step from 10 up that divides 100, so ticks fall on cells.
int TickEvery(int step);

// Ticks every `every` units on the three edges, `clearance` pixels outside
// them, each pointing along the grid line of its value; tick labels, the name
// of each axis along its edge with an arrow towards larger values, and the
// name of each corner. `scale` scales fonts and lengths.
void DrawAxes(QPainter &painter, const Triangle &triangle, double clearance, int every,
              const AxisNames &names, double scale);

} // namespace ormic::ternary
