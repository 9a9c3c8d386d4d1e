#pragma once

// Jumps along single-precision loops: to the value a loop reaches step by step,
// and past the angles at which a curve stays off the bitmap.

#include <algorithm>
#include <cmath>
#include <limits>

namespace lanqing {

// The first value at or beyond `target` of the single-precision walk from v in
// steps of `step` (> 0), or the value where the walk stalls: the values the
// walk v, v + step, v + 2 step, ... takes, found without taking every step.
// Inside one binade the step always rounds to the same increment (unless it
// lies exactly halfway between two neighbours there, where the walk is
// stepped), so a run of steps whose sums all stay inside the binade is one
// multiplication.
inline float WalkForward(float v, float step, double target)
{
    while (v < target) {
        const float next = v + step;
        if (next == v)
            return v;
        // The binade the run stays in: the one of next while the walk moves
        // away from zero, the one of v while it moves toward it.
        const bool outward = v >= 0;
        const bool inward = next <= 0;
        int e = 0;
        std::frexp(outward ? next : v, &e);
        const double bottom = std::ldexp(1.0, e - 1), top = std::ldexp(1.0, e);
        const double unit = std::ldexp(1.0, e - 24);
        const double increment = static_cast<double>(next) - v;
        const bool steady = std::fmod(static_cast<double>(step), unit) != unit / 2;
        double room = -1;
        if (steady && outward && v >= bottom)
            room = std::floor((top - unit - v) / increment) - 1;
        else if (steady && inward)
            room = std::floor((-bottom - step - v) / increment);
        const double k = std::min(room, std::ceil((target - v) / increment));
        if (k >= 2) {
            v = static_cast<float>(v + k * increment);
            continue;
        }
        v = next;
    }
    return v;
}

// Distance from a single value to the next one away from zero.
inline double SingleUnit(double v)
{
    const float a = std::fabs(static_cast<float>(v));
    return static_cast<double>(std::nextafter(a, std::numeric_limits<float>::infinity())) - a;
}

// The angles theta (radians) at which cos(theta + phase) lies within
// [lo, hi]: on every turn the two arcs |psi| in [acos(hi), acos(lo)], psi
// being theta + phase reduced into (-pi, pi]. A curve point at
// centre + radius * cos(theta + phase) stays within a band of the bitmap
// exactly there; the arcs get a little slack for the rounding of the angles.
class CosineBand
{
  public:
    CosineBand(double phase, double lo, double hi) : phase_(phase)
    {
        none_ = !(lo <= hi) || lo > 1 || hi < -1;
        all_ = !none_ && lo <= -1 && hi >= 1;
        low_ = std::max(0.0, std::acos(std::clamp(hi, -1.0, 1.0)) - 1e-7);
        high_ = std::min(kPi, std::acos(std::clamp(lo, -1.0, 1.0)) + 1e-7);
    }
    // The band of a point centre + radius * cos(theta + phase) within
    // [from, to].
    static CosineBand Within(double phase, double centre, double radius, double from, double to)
    {
        if (radius == 0)
            return CosineBand(phase, centre >= from && centre <= to ? -1 : 2, 1);
        const double a = (from - centre) / radius, b = (to - centre) / radius;
        return CosineBand(phase, std::min(a, b), std::max(a, b));
    }

    bool Never() const { return none_; }

    // Where theta lies: outside the band, how much further it must turn to
    // enter it (ahead > 0); inside, how much further it may turn and stay in
    // (ahead 0, left >= 0).
    struct Place
    {
        double ahead, left;
    };
    Place At(double theta) const
    {
        constexpr double kForever = std::numeric_limits<double>::infinity();
        if (all_)
            return {0, kForever};
        const double psi = std::remainder(theta + phase_, 2 * kPi);
        const double m = std::fabs(psi);
        if (m >= low_ && m <= high_)
            return {0, psi >= 0 ? high_ - psi : -low_ - psi};
        if (psi >= 0)
            return {m < low_ ? low_ - psi : 2 * kPi - high_ - psi, 0};
        return {m > high_ ? -high_ - psi : low_ - psi, 0};
    }

  private:
    static constexpr double kPi = 3.141592653589793;
    double phase_, low_ = 0, high_ = kPi;
    bool none_ = false, all_ = true;
};

} // namespace lanqing
