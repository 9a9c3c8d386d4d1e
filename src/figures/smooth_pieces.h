#pragma once

// Pieces of curves that may run far beyond the bitmap: the smooth lines and
// points are left out where they cannot colour a pixel of it.
#include "figures/figure.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

inline bool Finite(Pt p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline float Sign(float v)
{
    return v > 0 ? 1.0f : -1.0f;
}

// How far from its path the kernel colours pixels: a sample spreads over the
// pixel after it, and the passes of a wide pen lie up to a pixel before it.
constexpr double kSmoothReach = 3;

// A smooth line, left out when it lies wholly beyond the bitmap (it would
// colour no pixel there) or has an end without a single value.
inline void SmoothPiece(Figure& f, Pt a, Pt b)
{
    if (!Finite(a) || !Finite(b))
        return;
    const double width = f.canvas.Width(), height = f.canvas.Height();
    if (std::max(a.x, b.x) < -kSmoothReach || std::min(a.x, b.x) > width + kSmoothReach ||
        std::max(a.y, b.y) < -kSmoothReach || std::min(a.y, b.y) > height + kSmoothReach)
        return;
    f.SmoothLine(a, b);
}

// Loop values v whose pieces at base + v may touch the bitmap (with room for a
// piece that reaches one step further).
struct Band
{
    double low, high;
};

inline Band ColumnsNear(const Figure& f, double base)
{
    return {-kSmoothReach - 2 - base, f.canvas.Width() + kSmoothReach + 2 - base};
}

inline Band RowsNear(const Figure& f, double base)
{
    return {-kSmoothReach - 2 - base, f.canvas.Height() + kSmoothReach + 2 - base};
}

} // namespace lanqing
