#pragma once

// The values of a single-precision sampling loop, handed out as runs of equal
// increments, so that a sampler can skip a run (or a part of it) whose
// samples cannot reach the bitmap without taking its steps one by one.
//
// The loop is v = from, then v := v + step in single precision, while v has
// not passed `to` (v <= to for a step of zero or more, v >= to otherwise); it
// ends once a step no longer moves v. Within one binade [2^e, 2^(e+1)) the
// sum v + step is rounded to the same grid of 2^(e-23), so the increment it
// yields is the same for every v there: step rounded to that grid, with a tie
// going to the even neighbour. A tie depends on whether v is even on the grid,
// but every rounded sum is even, so after one step inside the binade the
// increment stays fixed until a sum leaves the binade.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace lanqing {

// count values first + j * inc, j = 0 .. count - 1, each exactly a float.
struct FloatRun
{
    float first;
    double inc;
    std::int64_t count;

    float At(std::int64_t j) const
    {
        if (j == 0)
            return first; // keeps the sign of a zero
        return static_cast<float>(static_cast<double>(first) + static_cast<double>(j) * inc);
    }
};

namespace float_runs {

inline int Exponent(float v)
{
    return static_cast<int>((std::bit_cast<std::uint32_t>(v) >> 23) & 0xFF);
}

inline bool Normal(float v)
{
    const int e = Exponent(v);
    return e != 0 && e != 0xFF;
}

inline bool SameBinade(float a, float b)
{
    return Exponent(a) == Exponent(b) && std::signbit(a) == std::signbit(b);
}

// 2^e for the binade of v.
inline double BinadeLow(float v)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(Exponent(v) - 127 + 1023) << 52);
}

// How many values v, v + inc, ... come before a sum leaves v's binade grid:
// each of them is followed by a step rounded on that grid. The sums below are
// exact in double: v and step share their binade's scale to within 2^-24 (a
// smaller step would not move v). At least 0; an estimate by division is
// corrected by exact checks, erring toward fewer.
inline std::int64_t RegularSteps(float v, float step, double inc)
{
    const double a = std::fabs(static_cast<double>(v));
    const double s = std::fabs(static_cast<double>(step));
    const double d = std::fabs(inc);
    const double low = BinadeLow(v), high = 2 * low;
    if ((v > 0) == (step > 0)) { // away from zero: a + j d + s < high
        const double room = high - s - a;
        if (!(room > 0))
            return 0;
        double j = std::ceil(room / d) - 1;
        while (j >= 0 && !(a + j * d + s < high))
            --j;
        return static_cast<std::int64_t>(j) + 1;
    }
    // toward zero: a - j d - s >= low, the sum staying in the binade
    const double room = a - s - low;
    if (room < 0)
        return 0;
    double j = std::floor(room / d);
    while (j >= 0 && !(a - j * d - s >= low))
        --j;
    return static_cast<std::int64_t>(j) + 1;
}

} // namespace float_runs

// Hands the loop's values to visit(const FloatRun&) in order; visit returns
// false to end the loop early.
template <typename Visit> void WalkFloatLoop(float from, float to, float step, Visit visit)
{
    using namespace float_runs;
    if (!std::isfinite(from) || std::isnan(to) || std::isnan(step))
        return;
    const bool rising = step >= 0;
    auto within = [&](float v) { return rising ? v <= to : v >= to; };
    float v = from;
    bool settled = false; // v came from a step inside its own binade
    while (within(v)) {
        const float next = v + step;
        if (next == v) {
            visit(FloatRun{v, 0, 1});
            return;
        }
        if (settled && Normal(v) && std::isfinite(step)) {
            FloatRun run{v, static_cast<double>(next) - static_cast<double>(v), 0};
            run.count = RegularSteps(v, step, run.inc);
            if (run.count > 1 && std::isfinite(to)) {
                const double left = (static_cast<double>(to) - v) / run.inc;
                if (left + 1 < static_cast<double>(run.count))
                    run.count = static_cast<std::int64_t>(std::max(left, 0.0)) + 1;
                while (run.count > 0 && !within(run.At(run.count - 1)))
                    --run.count;
            }
            if (run.count > 1) {
                if (!visit(run))
                    return;
                const float last = run.At(run.count - 1);
                v = run.At(run.count);
                settled = SameBinade(last, v);
                continue;
            }
        }
        if (!visit(FloatRun{v, 0, 1}))
            return;
        settled = SameBinade(v, next);
        v = next;
    }
}

} // namespace lanqing
