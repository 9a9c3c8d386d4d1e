#pragma once

// Pieces the canvas's source files share.

#include "raster/canvas.h"

#include <QColor>
#include <QRectF>

#include <cstdint>

namespace lanqing::canvas_detail {

// Dash runs of the 1-pixel line styles: on, off, on, off, ...
struct DashRuns
{
    int count;
    int runs[4];
};
inline constexpr DashRuns kDashes[4] = {{0, {}}, {2, {18, 6}}, {2, {3, 3}}, {4, {9, 6, 3, 6}}};

inline bool PatternOn(const std::uint8_t* pattern, int x, int y)
{
    return (pattern[y & 7] >> (7 - (x & 7))) & 1;
}

inline QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Liang-Barsky clip of a segment to a rectangle; false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& r);

} // namespace lanqing::canvas_detail
