#pragma once

#include <cmath>

namespace lanqing {

// Runs body(v) for v = from, from + step, ... while v has not passed `to`:
// v <= to for a step of zero or more, v >= to for a negative step, so a step
// that leads away from `to` runs nothing. v is single precision and accumulates
// the step, which decides whether the last value lands exactly on `to`. Once
// the step no longer moves v (a step of zero, or one below v's precision) the
// loop ends, so no step can hang a preview.
template <typename Body> void StepLoop(float from, float to, float step, Body body)
{
    if (std::isnan(from) || std::isnan(to) || std::isnan(step))
        return;
    for (float v = from; step >= 0 ? v <= to : v >= to;) {
        body(v);
        const float next = v + step;
        if (next == v)
            break;
        v = next;
    }
}

} // namespace lanqing
