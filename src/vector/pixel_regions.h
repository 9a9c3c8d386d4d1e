#pragma once

#include "raster/canvas_watch.h"

#include <QPainterPath>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

namespace lanqing {

// Regions of whole canvas pixels as vector shapes, exact to the pixel: the
// area a flood fill painted, a fill's inside, and the hatch patterns laid in
// them. A region is a list of runs of pixels (CanvasSpan), in any order.

// The region as one path: rectangles of pixel edges, each run of equal rows
// joined into one, holes left out.
QPainterPath RegionPath(std::vector<CanvasSpan> spans);

// The pixels of a fill style's pattern (aligned to the canvas origin) that lie
// in the region: rows and columns as rectangles (`filled`), the diagonal
// lines as segments to stroke with DiagonalHatchWidth (`diagonals`). A solid
// style fills the whole region.
struct Hatch
{
    QPainterPath filled;
    QPainterPath diagonals;
};
Hatch HatchOf(const std::vector<CanvasSpan>& region, int fillStyle);
// A diagonal run of single pixels covers as much as a stroke this wide
// along their diagonal.
constexpr double kDiagonalHatchWidth = 0.70710678;

// The pixels a painter fills with `draw` (a shape with a brush, as the canvas
// draws it, without antialiasing), within `bounds`.
std::vector<CanvasSpan> PaintedSpans(const QRect& bounds,
                                     const std::function<void(QPainter&)>& draw);

} // namespace lanqing
