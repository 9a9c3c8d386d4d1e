#pragma once

#include "raster/canvas.h"
#include "state/drawing_state.h"

#include <cstdint>
#include <span>

namespace lanqing {

// The anti-aliasing kernel. Every sample is spread over the four pixels around
// it, each blended toward the canvas's foreground colour (the colour the user
// chose, black at start) by the share of the sample it receives.
// Overlapping samples blend on top of each other, so the order of the samples
// is part of the result.
//
// The pen's style: a solid pen (0) samples densely; a dashed one (1 dash,
// 2 dot, 3 dash-dot) samples as densely and draws only the samples whose
// path length falls on a dash of SmoothDashRuns; any other style spaces its
// samples (style + 1) times farther apart. A line's path length runs from
// its first end, an arc's from a0 along the first pass's curve, each
// starting at the DashPhase handed in (at 0 without one).
//
// Arithmetic: named values (coordinates, radii, angles, weights, loop values)
// are single precision; each expression is evaluated in double and stored back
// into single, and the line slopes stay double. Degrees become radians through
// 0.0174532922. A loop value that no longer advances (a step below its
// precision) ends its loop.

// Channels of a 0x00BBGGRR colour. For c = 0 the outputs are left as they are.
void SplitColor(std::int32_t c, std::int32_t& red, std::int32_t& green, std::int32_t& blue);

// background + w * (pen - background) per channel, rounded half to even.
// A weight above 1 is first set to 1, also in the caller's variable.
Colour BlendColor(Colour background, Colour pen, float& w);

// Where a figure's smooth lines and arcs have got to in a dashed pen's
// pattern: the path length, in canvas pixels, that dashed lines and arcs
// drew before. Each dashed line or arc starts its pattern there and moves it
// on by its own length (a line's end-to-end length; an arc's length from a0
// to a1 on its first pass's curve), so the dashes of a polygon, or of a curve
// drawn piece by piece, run on across the joins. Solid pens leave it.
struct DashPhase
{
    double along = 0;
};

// The on and off runs, in canvas pixels, of a dashed pen: the canvas lines'
// own pattern (on, off, on, off). Empty for every style but 1, 2 and 3.
std::span<const int> SmoothDashRuns(int penStyle);
// How many times farther apart than a solid pen's a style's samples lie.
int SmoothSpacing(int penStyle);

void PlotSmoothPoint(Canvas& canvas, const DrawingState& state, float x, float y);
void DrawSmoothLine(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2,
                    float y2, DashPhase* phase = nullptr);
// Degrees, clockwise on the screen. r is written back: the radius of the last pass.
void DrawSmoothArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                   float a0, float a1, DashPhase* phase = nullptr);
void DrawSmoothEllipseArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                          float a0, float a1, bool radiusIsHorizontal, float aspect,
                          DashPhase* phase = nullptr);

} // namespace lanqing
