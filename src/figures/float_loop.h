#pragma once

#include <cmath>

namespace lanqing {

// Runs body(v) for v = from, from + step, ... while v has not passed `to`:
// v <= to for a step of zero or more, v >= to for a negative step, so a step
// that leads away from `to` runs nothing. v is single precision and accumulates
// the step, which decides whether the last value lands exactly on `to`. Once
// the step no longer moves v (a step of zero, or one below v's precision) the
// loop ends, so no step can hang a preview.
//
// Only values within [low, high] reach the body, and the loop ends once the
// values have left that range for good: a figure passes the range in which its
// marks can touch the bitmap, so a drag far beyond the canvas costs no more
// than the bare steps.
template <typename Body>
void StepLoop(float from, float to, float step, double low, double high, Body body)
{
    if (std::isnan(from) || std::isnan(to) || std::isnan(step))
        return;
    const bool rising = step >= 0;
    for (float v = from; rising ? v <= to : v >= to;) {
        if (rising ? v > high : v < low)
            break;
        if (v >= low && v <= high)
            body(v);
        const float next = v + step;
        if (next == v)
            break;
        v = next;
    }
}

} // namespace lanqing
