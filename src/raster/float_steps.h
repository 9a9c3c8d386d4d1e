#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace lanqing {

namespace detail {

// |v| lies in [2^(e - 1), 2^e).
inline int BinaryExponent(float v)
{
    int e = 0;
    std::frexp(v, &e);
    return e;
}

// FirstLoopValueReaching for a rising loop (step > 0).
//
// Where single-precision numbers are evenly spaced by u (|x| between 2^k and
// 2^(k + 1)), a sum v + step that stays there rounds to v plus a multiple of
// u: the same multiple on every step, since rounding half to even leaves an
// even multiple of u behind, from which a tie always goes the same way. So
// once one step has been taken inside such a stretch, the rest of it is
// crossed in one leap; the steps into and out of it are taken one by one.
inline float RisingLoopValueReaching(float v, float step, float edge)
{
    const double s = step;
    while (v < edge) {
        const float prev = v;
        v = v + step;
        if (v == prev)
            return std::numeric_limits<float>::quiet_NaN();
        if (!(v < edge) || v == 0 || (prev < 0) != (v < 0) ||
            BinaryExponent(prev) != BinaryExponent(v))
            continue;
        const float probe = v + step;
        if (probe == v)
            return std::numeric_limits<float>::quiet_NaN();
        const double inc = static_cast<double>(probe) - v;
        const double low = std::ldexp(1.0, BinaryExponent(v) - 1);
        const double top = v < 0 ? -low : 2 * low; // the last sum that keeps the spacing
        // Steps j = 0 ... n - 1 keep their sums v + j inc + step within the
        // stretch, and v + n inc stays below the edge. The quotients round,
        // so n is settled with sums that are exact in double precision.
        double n = std::min(std::floor((top - s - v) / inc) + 1, std::ceil((edge - v) / inc) - 1);
        while (n > 0 && !(v + (n - 1) * inc + s <= top))
            --n;
        while (n > 0 && !(v + n * inc < edge))
            --n;
        if (n > 1)
            v = static_cast<float>(v + n * inc);
    }
    return v;
}

} // namespace detail

// The first value of the single-precision loop v = from, from + step, ...
// (each sum rounded to single precision) that is not before `edge` in the
// direction of the step, or NaN when the loop stops moving before it gets
// there. It is found without taking every step, in time that does not grow
// with the number of steps: a sampling loop that starts far outside the
// bitmap jumps to where its samples begin to count, to the same values.
inline float FirstLoopValueReaching(float from, float step, float edge)
{
    if (!(step != 0) || std::isnan(from) || std::isnan(edge))
        return from;
    if (step > 0)
        return detail::RisingLoopValueReaching(from, step, edge);
    // Rounding half to even is symmetric, so a falling loop is a rising one
    // mirrored.
    return -detail::RisingLoopValueReaching(-from, -step, -edge);
}

} // namespace lanqing
