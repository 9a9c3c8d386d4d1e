#pragma once

#include "figures/figure.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

// Figure arithmetic: a coordinate is worked out in double from the
// single-precision drag values and stored back into single, once per
// coordinate. Rounding every partial result to single instead moves samples
// of the smooth kernel by a last bit, which can change a blended grey.
inline Pt P(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Length of the drag, the radius of the arc figures.
inline float DragLength(const Figure& f)
{
    const double dx = f.DX(), dy = f.DY();
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// A circle costs the smooth kernel about six samples per pixel of radius on
// every pass of the pen, also where it runs outside the canvas, and a circle
// that passes through the canvas cannot be skipped. Radii typed into the
// picker are held at this, far beyond any drawing's needs, so that a huge
// number costs some 15 ms per pointer move at the widest pen instead of
// seconds.
constexpr double kMaxPickedRadius = 2000;

inline float PickedRadius(const Figure& f)
{
    return static_cast<float>(std::min(f.SP(), kMaxPickedRadius));
}

// A wave's samples grow with its periods, about four times the amplitude per
// period and pen pass, until every pixel step spans the whole amplitude: across
// the start canvas with the 4-pixel pen that costs some 35 ms a preview. Held
// at 50 periods (12 pixels each across the start canvas) the dearest wave
// costs about 11 ms. The horizontal and the vertical wave share the cap.
constexpr double kMaxWavePeriods = 50;

} // namespace lanqing
