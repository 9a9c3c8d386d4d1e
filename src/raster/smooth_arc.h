#pragma once

// One pass of a smooth arc: the angle loop of the kernel, sampling only where
// a sample can reach the bitmap. A circle or ellipse far larger than the
// canvas costs what its visible part costs, and every pixel comes out as if
// each sample had been taken.

#include "raster/float_runs.h"
#include "raster/smooth_plotter.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

inline constexpr double kDegreesToRadians = 0.0174532922;

// The sample at angle t: (cx + kx cos t, cy + ky sin t), each coordinate
// worked out in double and stored in single. Either coordinate is a monotone
// function of its cosine or sine, which bounds the samples of an angle range.
struct ArcAxes
{
    double cx, cy, kx, ky;

    float X(double c) const { return static_cast<float>(cx + kx * c); }
    float Y(double s) const { return static_cast<float>(cy + ky * s); }
};

namespace arc_detail {

// Runs this short are sampled without asking whether they can reach the bitmap.
inline constexpr std::int64_t kChunk = 32;

struct Range
{
    double lo, hi;
    void Take(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Beyond the error of the library's sine and cosine (within an ulp of
    // the true value, taken 2^7 times over).
    void Widen()
    {
        constexpr double kRelative = 0x1p-45, kAbsolute = 0x1p-1000;
        lo -= std::fabs(lo) * kRelative + kAbsolute;
        hi += std::fabs(hi) * kRelative + kAbsolute;
    }
};

// The coordinates of samples whose cosine (or sine) lies in r.
template <typename Coordinate> Range Bounds(Coordinate coordinate, Range r)
{
    const double a = coordinate(r.lo), b = coordinate(r.hi);
    return {std::min(a, b), std::max(a, b)};
}

// Whether a sample at an angle between t0 and t1 degrees can touch the bitmap.
// The sample angles lie between those of the ends (the conversion to radians
// is monotone); their cosines and sines between those of the ends and of any
// right angle in between, which is looked for generously.
inline bool MayReach(const ArcAxes& axes, int width, int height, float t0, float t1)
{
    constexpr double kHalfPi = 1.5707963267948966;
    const double lo = static_cast<double>(std::min(t0, t1)) * kDegreesToRadians;
    const double hi = static_cast<double>(std::max(t0, t1)) * kDegreesToRadians;
    Range c{std::cos(lo), std::cos(lo)}, s{std::sin(lo), std::sin(lo)};
    c.Take(std::cos(hi));
    s.Take(std::sin(hi));
    const double q0 = lo / kHalfPi, q1 = hi / kHalfPi;
    const double slack = 1e-9 * (1 + std::fabs(q0) + std::fabs(q1));
    const double k0 = std::ceil(q0 - slack), k1 = std::floor(q1 + slack);
    if (!(k1 - k0 < 3)) {
        c = s = Range{-1, 1};
    } else {
        for (double k = k0; k <= k1; ++k) {
            const double quarter = k - 4 * std::floor(k / 4); // 0 right, 1 down, 2 left, 3 up
            if (quarter == 0)
                c.Take(1);
            else if (quarter == 1)
                s.Take(1);
            else if (quarter == 2)
                c.Take(-1);
            else
                s.Take(-1);
        }
    }
    c.Widen();
    s.Widen();
    const Range x = Bounds([&](double v) { return axes.X(v); }, c);
    const Range y = Bounds([&](double v) { return axes.Y(v); }, s);
    return !(x.hi < -1 || x.lo >= width || y.hi < -1 || y.lo >= height);
}

} // namespace arc_detail

// Samples t = a0, a0 + step, ... (degrees) while t has not passed a1,
// drawing those that fall on a dash (Dash::On(t); smooth_dash.h).
template <class Isa, class Dash> class ArcPass
{
  public:
    ArcPass(Sampler& sampler, const ArcAxes& axes, const Dash& dash)
        : sampler_(sampler), axes_(axes), dash_(dash)
    {
        using arc_detail::Bounds;
        const auto x = Bounds([&](double v) { return axes_.X(v); }, {-1, 1});
        const auto y = Bounds([&](double v) { return axes_.Y(v); }, {-1, 1});
        clipped_ = !(x.lo >= -1 && x.hi < sampler_.width && y.lo >= -1 && y.hi < sampler_.height);
    }

    void Sample(float a0, float a1, float step)
    {
        WalkFloatLoop(a0, a1, step, [this](const FloatRun& run) {
            if (clipped_ && run.count > arc_detail::kChunk)
                Visit(run, 0, run.count);
            else
                SampleRange(run, 0, run.count);
            return true;
        });
    }

  private:
    // Halves a run until its parts either cannot reach the bitmap or are short.
    void Visit(const FloatRun& run, std::int64_t lo, std::int64_t hi)
    {
        if (!arc_detail::MayReach(axes_, sampler_.width, sampler_.height, run.At(lo),
                                  run.At(hi - 1)))
            return;
        if (hi - lo <= arc_detail::kChunk) {
            SampleRange(run, lo, hi);
            return;
        }
        const std::int64_t mid = lo + (hi - lo) / 2;
        Visit(run, lo, mid);
        Visit(run, mid, hi);
    }

    // The sines and cosines of a run's angles, which differ by one fixed
    // angle, come from turning the previous pair by that angle; the library
    // gives them afresh every kFresh samples and wherever the turned pair,
    // within its error bound, could put the sample into another float.
    void SampleRange(const FloatRun& run, std::int64_t lo, std::int64_t hi)
    {
        Isa::Run([&] { SampleTurning(run, lo, hi); });
    }

    void SampleTurning(const FloatRun& run, std::int64_t lo, std::int64_t hi)
    {
        constexpr int kFresh = 16;
        Sampler s = sampler_;
        const double delta = run.inc * kDegreesToRadians;
        if (hi - lo < 4 || !(std::fabs(delta) <= 0.5)) {
            for (std::int64_t j = lo; j < hi; ++j)
                SampleExactly(s, run.At(j));
            sampler_ = s;
            return;
        }
        const double turnC = std::cos(delta), turnS = std::sin(delta);
        // Error of the turned pair against the library's: within an ulp
        // for each of the at most kFresh turns and for the rounding of the
        // angles (relative to their size), taken four times over.
        const double theta = std::max(std::fabs(static_cast<double>(run.At(lo))),
                                      std::fabs(static_cast<double>(run.At(hi - 1)))) *
                             kDegreesToRadians;
        const double error = 0x1p-44 * (1 + theta);
        double c = 0, sine = 0;
        for (std::int64_t j = lo; j < hi; ++j) {
            if ((j - lo) % kFresh == 0) {
                SampleExactly(s, run.At(j), &c, &sine);
                continue;
            }
            const double turnedC = c * turnC - sine * turnS;
            sine = sine * turnC + c * turnS;
            c = turnedC;
            if (!dash_.On(run.At(j)))
                continue;
            const float x = axes_.X(c - error), y = axes_.Y(sine - error);
            if (x == axes_.X(c + error) && y == axes_.Y(sine + error))
                s.Plot<Isa>(x, y);
            else
                SampleExactly(s, run.At(j), &c, &sine);
        }
        sampler_ = s;
    }

    void SampleExactly(Sampler& s, float t, double* cosine = nullptr, double* sine = nullptr)
    {
        const double angle = static_cast<double>(t) * kDegreesToRadians;
        const double c = std::cos(angle), si = std::sin(angle);
        if (dash_.On(t))
            s.Plot<Isa>(axes_.X(c), axes_.Y(si));
        if (cosine) {
            *cosine = c;
            *sine = si;
        }
    }

    Sampler& sampler_;
    ArcAxes axes_;
    Dash dash_;
    bool clipped_; // part of the curve's box lies off the bitmap
};

} // namespace lanqing
