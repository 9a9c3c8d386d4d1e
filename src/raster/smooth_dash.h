#pragma once

// The dash pattern of the smooth pen. A dashed pen (styles 1 to 3) takes its
// samples as densely as a solid one and draws those whose length of path
// from the figure's start falls on a dash of the canvas lines' pattern; a
// sample's path length comes from its loop value alone, so the passes of a
// wide pen break at the same places and skipped samples cost nothing.

#include "raster/canvas_detail.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lanqing::smooth_dash {

inline constexpr double kDegreesToRadians = 0.0174532922;

inline bool Dashed(int penStyle)
{
    return penStyle >= 1 && penStyle <= 3;
}

// How many times farther apart than a solid pen's the samples lie: the
// sparse sampling is kept for styles the line-style bar never gives.
inline int Spacing(int penStyle)
{
    return Dashed(penStyle) ? 1 : penStyle + 1;
}

// On at p in [0, a) and in [b, c) of each period.
class Pattern
{
  public:
    explicit Pattern(int penStyle)
    {
        const canvas_detail::DashRuns& d = canvas_detail::kDashes[Dashed(penStyle) ? penStyle : 0];
        double runs[4] = {0, 0, 0, 0};
        for (int i = 0; i < d.count; ++i)
            runs[i] = d.runs[i];
        a_ = runs[0];
        b_ = runs[0] + runs[1];
        c_ = runs[0] + runs[1] + runs[2];
        period_ = runs[0] + runs[1] + runs[2] + runs[3];
    }

    bool On(double along) const
    {
        const double p = std::fmod(along, period_);
        return p < a_ || (p >= b_ && p < c_);
    }

  private:
    double a_, b_, c_, period_;
};

// A solid pen: every sample is drawn.
struct Solid
{
    static constexpr bool On(float) { return true; }
};

// The samples of a line by their main coordinate v: the path runs
// `stretch` pixels for every pixel along the main axis.
struct LineDash
{
    Pattern pattern;
    double start, stretch;
    float from;

    bool On(float v) const
    {
        return pattern.On(start + std::fabs(static_cast<double>(v - from)) * stretch);
    }
};

// Path length along an ellipse of semi-axes kx, ky from angle a0 on, in the
// direction dir (+1 or -1): chords between whole degrees from a0, straight
// in between, and a whole turn's length for every 360 degrees. Nodes are
// made as far as an arc of `span` degrees needs them.
class EllipseLength
{
  public:
    EllipseLength(double kx, double ky, float a0, double dir, double span)
    {
        const int nodes = !(span > 0)  ? 1
                          : span < 359 ? static_cast<int>(std::floor(span)) + 1
                                       : 360;
        sums_.reserve(static_cast<std::size_t>(nodes) + 1);
        double px = kx * std::cos(static_cast<double>(a0) * kDegreesToRadians);
        double py = ky * std::sin(static_cast<double>(a0) * kDegreesToRadians);
        sums_.push_back(0);
        for (int i = 1; i <= nodes; ++i) {
            const double angle = (static_cast<double>(a0) + dir * i) * kDegreesToRadians;
            const double x = kx * std::cos(angle), y = ky * std::sin(angle);
            sums_.push_back(sums_.back() + std::sqrt((x - px) * (x - px) + (y - py) * (y - py)));
            px = x;
            py = y;
        }
    }

    double At(double degrees) const
    {
        const int last = static_cast<int>(sums_.size()) - 1;
        const double turns = std::floor(degrees / 360);
        const double rest = degrees - 360 * turns;
        const double node = rest > 0 ? std::min(std::floor(rest), last - 1.0) : 0;
        const int j = static_cast<int>(node);
        return turns * sums_[last] + sums_[j] + (rest - node) * (sums_[j + 1] - sums_[j]);
    }

  private:
    std::vector<double> sums_;
};

// Path length of an arc from a0 to the angle t, on the first pass's curve
// (radius r1): exact on a circle, by EllipseLength on an ellipse.
struct ArcLength
{
    float a0;
    double absR1;
    const EllipseLength* ellipse; // nullptr for a circle

    double To(double degrees) const
    {
        return ellipse ? ellipse->At(degrees) : degrees * kDegreesToRadians * absR1;
    }
};

struct ArcDash
{
    Pattern pattern;
    double start;
    ArcLength length;

    bool On(float t) const
    {
        return pattern.On(start + length.To(std::fabs(static_cast<double>(t) - length.a0)));
    }
};

} // namespace lanqing::smooth_dash
