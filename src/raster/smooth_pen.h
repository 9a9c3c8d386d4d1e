#pragma once

#include "raster/canvas.h"
#include "state/drawing_state.h"

#include <cstdint>

namespace lanqing {

// The anti-aliasing kernel. Every sample is spread over the four pixels around
// it, each blended toward PenColor by the share of the sample it receives.
// Overlapping samples blend on top of each other, so the order of the samples
// is part of the result.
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

void PlotSmoothPoint(Canvas& canvas, const DrawingState& state, float x, float y);
void DrawSmoothLine(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2,
                    float y2);
// Degrees, clockwise on the screen. r is written back: the radius of the last pass.
void DrawSmoothArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                   float a0, float a1);
void DrawSmoothEllipseArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                          float a0, float a1, bool radiusIsHorizontal, float aspect);

} // namespace lanqing
