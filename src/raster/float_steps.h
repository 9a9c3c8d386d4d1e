#pragma once

#include <cmath>

namespace lanqing {

// Loops that accumulate a step in single precision (v, v + step, ...) give
// values that depend on every rounding on the way. These helpers jump over
// long runs of such values and land on exactly the value the loop would have
// reached, so that a loop whose early or middle values cannot touch the
// bitmap costs no more than the values that can.

// Distance between neighbouring single values around v (v a normal single).
inline double SingleSpacing(double v)
{
    int exponent = 0;
    std::frexp(v, &exponent);
    return std::ldexp(1.0, exponent - 24);
}

// The last value of from, from + step, ... that still lies before [low, high]
// in the direction of travel, when single precision adds the step to every
// value on the way exactly; otherwise `from` itself. The range holds 0, so the
// values on the way shrink toward it: a step that is a whole multiple of the
// spacing of single values at `from` lands on a single value every time.
inline float SkipToRange(float from, float step, double low, double high)
{
    if (!std::isfinite(from) || !std::isfinite(step) || step == 0 || !(low <= 0 && high >= 0))
        return from;
    const double gap = step > 0 ? low - from : from - high;
    if (!(gap > 0))
        return from;
    if (std::fmod(static_cast<double>(step), SingleSpacing(from)) != 0)
        return from;
    const double steps = std::ceil(gap / std::fabs(static_cast<double>(step))) - 1;
    if (steps < 1)
        return from;
    return static_cast<float>(from + steps * static_cast<double>(step));
}

namespace float_steps_detail {

// AdvanceSteps for a positive step. Within one binade every sum rounds by the
// same rule, so the increment repeats; only the parity that decides ties can
// change it, and the first rounding inside the binade fixes that parity. Two
// equal increments in a row therefore repeat until the sums leave the binade.
inline float AdvanceRising(float t, float s, double limit, bool& stuck)
{
    stuck = false;
    for (int guard = 0; guard < 4096; ++guard) {
        const float t1 = t + s;
        if (t1 == t) {
            stuck = true;
            return t;
        }
        if (t1 > limit)
            return t;
        const float t2 = t1 + s;
        const double d = static_cast<double>(t1) - t;
        if (std::fabs(t) < 0x1p-100 || static_cast<double>(t2) - t1 != d) {
            t = t1;
            continue;
        }
        // Sums from t + j d stay in t's binade while they keep a spacing away
        // from its edge: below 2^(e+1) when rising, above 2^e in size when
        // falling toward zero.
        const double u = SingleSpacing(t);
        const double room = t > 0 ? std::ldexp(u, 24) - s - u - t : -std::ldexp(u, 23) - u - s - t;
        const double steps = std::floor(std::fmin(room, limit - t) / d);
        if (!(steps >= 1)) {
            t = t1;
            continue;
        }
        t = static_cast<float>(t + steps * d);
    }
    return t;
}

} // namespace float_steps_detail

// Runs v := v + step (single precision) from t and returns the last value not
// past `limit` in the direction of the step: the value a step-by-step loop
// holds when its next value would pass the limit. `stuck` tells that the
// values stopped moving (a step below their spacing) before that; the value
// returned is then the one they stopped at.
inline float AdvanceSteps(float t, float step, double limit, bool& stuck)
{
    stuck = false;
    if (!std::isfinite(t) || !std::isfinite(step) || step == 0 || std::isnan(limit)) {
        stuck = step == 0;
        return t;
    }
    // Rounding to nearest is symmetric, so a negative step mirrors a positive one.
    if (step > 0)
        return float_steps_detail::AdvanceRising(t, step, limit, stuck);
    return -float_steps_detail::AdvanceRising(-t, -step, -limit, stuck);
}

} // namespace lanqing
