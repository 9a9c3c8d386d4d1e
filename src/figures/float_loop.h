#pragma once

#include <algorithm>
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

// The first value at or beyond `target` of the single-precision walk from v in
// steps of `step` (> 0, v >= 0), or the value where the walk stalls. The
// values are those the walk v, v + step, v + 2 step, ... takes, found without
// taking every step: inside one binade the step always rounds to the same
// increment, unless it lies exactly halfway between two neighbours there, so a
// run of steps that stays inside the binade is one multiplication.
inline float WalkForward(float v, float step, double target)
{
    while (v < target) {
        const float next = v + step;
        if (next == v)
            return v;
        int e = 0;
        std::frexp(next, &e); // next lies in [2^(e-1), 2^e)
        const double bottom = std::ldexp(1.0, e - 1), top = std::ldexp(1.0, e);
        const double unit = std::ldexp(1.0, e - 24);
        const double increment = static_cast<double>(next) - v;
        if (v >= bottom && std::fmod(static_cast<double>(step), unit) != unit / 2) {
            // Every sum before rounding stays below the binade's top.
            const double room = std::floor((top - unit - v) / increment) - 1;
            const double wanted = std::ceil((target - v) / increment);
            const double k = std::min(room, wanted);
            if (k >= 2) {
                v = static_cast<float>(v + k * increment);
                continue;
            }
        }
        v = next;
    }
    return v;
}

} // namespace lanqing
