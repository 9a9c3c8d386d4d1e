#pragma once

#include "figures/float_loop.h"
#include "raster/float_steps.h"
#include "raster/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lanqing {

// StepLoop, with the run of values before the range passed over at once where
// that gives the same values: a loop started far off the canvas and running
// toward it costs no more than one started on it.
template <typename Body>
void SteppedRun(float from, float to, float step, double low, double high, Body body)
{
    const float edge = static_cast<float>(step >= 0 ? low : high);
    StepLoop(FirstLoopValueReaching(from, step, edge), to, step, low, high, body);
}

// Teeth k = 0, 1, ... while k <= count - 1, tooth k running from base + k size
// over its middle to base + (k + 1) size along the coil; draw(a, m, e) gets the
// three as single values.
//
// Only teeth that can reach the bitmap (extent pixels along, margin for the
// pen) are walked, and of a run of teeth whose three points round to the same
// pixels only the first is drawn: the canvas lines depend on the rounded
// points alone, so drawing the same teeth again would change nothing. However
// tiny the teeth, the walk stays within a few steps per pixel.
template <typename Draw>
void Teeth(float base, float size, float count, int extent, int margin, Draw draw)
{
    const double b = base, s = size;
    if (!(s > 0) || !std::isfinite(b) || std::isnan(count))
        return;
    const auto point = [&](double k, double part) { return static_cast<float>(b + k * s + part); };
    const auto key = [&](double k) {
        return std::array<int, 3>{RoundHalfEven(point(k, 0)), RoundHalfEven(point(k, s / 2)),
                                  RoundHalfEven(point(k, s))};
    };
    const double first = std::max(0.0, std::floor((-margin - b) / s) - 1);
    const double last = std::min(std::floor(static_cast<double>(count) - 1),
                                 std::ceil((extent + margin - b) / s) + 1);
    // The first k after `from` whose points round differently, or `limit`; the
    // rounded points only grow with k.
    const auto nextChange = [&](double from, double limit) {
        const std::array<int, 3> now = key(from);
        if (from + 1 >= limit || key(from + 1) != now)
            return std::min(from + 1, limit);
        double lo = from + 1, hi = limit;
        for (int round = 0; round < 200 && hi - lo > 1; ++round) {
            const double mid = std::floor(lo / 2 + hi / 2);
            if (mid <= lo || mid >= hi)
                break;
            (key(mid) == now ? lo : hi) = mid;
        }
        return hi;
    };
    // Each tooth drawn moves one of its three rounded points on by a pixel at
    // least, and the points that matter lie within the walked span.
    const int maxTeeth = 3 * (extent + 2 * margin + 4) + 16;
    int drawn = 0;
    for (double k = first; k <= last && drawn < maxTeeth; ++drawn) {
        draw(point(k, 0), point(k, s / 2), point(k, s));
        const double next = nextChange(k, last + 1);
        if (!(next > k))
            break;
        k = next;
    }
}

} // namespace lanqing
