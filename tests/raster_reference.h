#pragma once

// The smooth kernel and the flood fill as they were before their speed-ups,
// kept here as the reference the present ones must match pixel for pixel.
// Since then the kernel blends toward the canvas's foreground colour instead
// of black, and a dashed pen (styles 1-3) draws its samples only on the
// dashes; both are added here from their own definitions, step by plain step.

#include "raster/canvas.h"
#include "state/drawing_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lanqing::reference {

inline bool PatternOn(const std::uint8_t* pattern, int x, int y)
{
    return (pattern[y & 7] >> (7 - (x & 7))) & 1;
}

inline Colour BlendColor(Colour background, Colour pen, float& w);

inline constexpr double kDegreesToRadians = 0.0174532922;

inline int RoundChannel(double v)
{
    if (!(v > -1e9 && v < 1e9))
        return 0;
    return static_cast<int>(std::nearbyint(v));
}

// Samples of one kernel call. The pixel reads and writes go straight to the
// bitmap; the touched area is gathered here and handed to the canvas once.
class Plotter
{
  public:
    Plotter(Canvas& canvas, Colour pen)
        : canvas_(canvas), width_(canvas.Width()), height_(canvas.Height()), pen_(pen)
    {
    }
    ~Plotter()
    {
        if (minX_ <= maxX_)
            canvas_.AddDamage(QRect(QPoint(minX_, minY_), QPoint(maxX_, maxY_)));
    }
    Plotter(const Plotter&) = delete;
    Plotter& operator=(const Plotter&) = delete;

    void Plot(float x, float y)
    {
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        // Samples with no pixel of the four inside the bitmap change nothing.
        if (!(fx >= -1.0f && fy >= -1.0f && fx < static_cast<float>(width_) &&
              fy < static_cast<float>(height_)))
            return;
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const double dx = x, dy = y, dix = ix, diy = iy;

        float weight[4] = {
            static_cast<float>((dix - dx + 1) * (diy - dy + 1)),
            static_cast<float>((diy - dy + 1) * (dx - (dix + 1) + 1)),
            static_cast<float>((dix - dx + 1) * (dy - (diy + 1) + 1)),
            static_cast<float>((dx - (dix + 1) + 1) * (dy - (diy + 1) + 1)),
        };
        const int px[4] = {ix, ix + 1, ix, ix + 1};
        const int py[4] = {iy, iy, iy + 1, iy + 1};

        // All four reads come before the first write.
        Colour old[4];
        for (int k = 0; k < 4; ++k)
            old[k] = Inside(px[k], py[k]) ? Canvas::FromRgb(canvas_.ConstScanLine(py[k])[px[k]])
                                          : kInvalidColour;
        for (int k = 0; k < 4; ++k) {
            const Colour blended = BlendColor(old[k], pen_, weight[k]);
            if (!Inside(px[k], py[k]))
                continue;
            canvas_.ScanLine(py[k])[px[k]] = Canvas::ToRgb(blended);
        }
        minX_ = std::min(minX_, std::max(ix, 0));
        minY_ = std::min(minY_, std::max(iy, 0));
        maxX_ = std::max(maxX_, std::min(ix + 1, width_ - 1));
        maxY_ = std::max(maxY_, std::min(iy + 1, height_ - 1));
    }

  private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Canvas& canvas_;
    int width_;
    int height_;
    Colour pen_;
    int minX_ = INT_MAX, minY_ = INT_MAX, maxX_ = INT_MIN, maxY_ = INT_MIN;
};

// One sampling loop with the end and step fixed at its start: runs while the
// loop value has not passed the end, and stops once the step no longer moves
// it or the body says that no later sample can touch the bitmap.
template <typename Body> void SampleLoop(float from, float to, float step, Body body)
{
    if (!std::isfinite(from) || std::isnan(to) || std::isnan(step))
        return;
    for (float v = from; step >= 0 ? v <= to : v >= to;) {
        if (!body(v))
            return;
        const float next = v + step;
        if (next == v)
            break;
        v = next;
    }
}

// One pass of a line along its main axis, from `from` to `to`; the other
// coordinate follows the slope m from `otherStart`, shifted across the line
// by 1 - root (root = sqrt of the pass number).
// Once the main coordinate has left the bitmap in the direction of travel no
// later sample can touch it, and the pass ends there.
template <typename PlotAt>
void LinePass(float from, float to, float step, float otherStart, double m, double root,
              int mainSize, PlotAt plotAt)
{
    SampleLoop(from, to, step, [&](float v) {
        if (step > 0 ? v > mainSize + 1.0f : v < -2.0f)
            return false;
        const float w =
            static_cast<float>(static_cast<double>(v - from) * m + otherStart + 1 - root);
        plotAt(v, w);
        return true;
    });
}

// Whether a curve whose samples all lie between rMin and rMax from (cx, cy)
// can touch a pixel of the bitmap. A pass that cannot is skipped: it would
// write nothing, however many samples it takes.
inline bool RingMeetsCanvas(const Canvas& canvas, double cx, double cy, double rMin, double rMax)
{
    const double left = -2, top = -2, right = canvas.Width() + 2, bottom = canvas.Height() + 2;
    const double nx = std::clamp(cx, left, right) - cx;
    const double ny = std::clamp(cy, top, bottom) - cy;
    const double nearest = std::sqrt(nx * nx + ny * ny);
    const double fx = std::max(std::fabs(cx - left), std::fabs(cx - right));
    const double fy = std::max(std::fabs(cy - top), std::fabs(cy - bottom));
    const double farthest = std::sqrt(fx * fx + fy * fy);
    return !(rMax < nearest || rMin > farthest);
}

// Dash styles 1, 2 and 3 in canvas pixels along the path: 18 on, 6 off;
// 3 on, 3 off; 9 on, 6 off, 3 on, 6 off.
inline bool Dashed(const DrawingState& state)
{
    return state.PenStyle >= 1 && state.PenStyle <= 3;
}

inline bool OnDash(int style, double along)
{
    static constexpr double kRuns[4][4] = {{0, 0, 0, 0}, {18, 6, 0, 0}, {3, 3, 0, 0}, {9, 6, 3, 6}};
    const double* run = kRuns[style];
    const double p = std::fmod(along, run[0] + run[1] + run[2] + run[3]);
    return p < run[0] || (p >= run[0] + run[1] && p < run[0] + run[1] + run[2]);
}

// A dashed pen samples as densely as a solid one.
inline int Spacing(const DrawingState& state)
{
    return Dashed(state) ? 1 : state.PenStyle + 1;
}

// Path length along an ellipse of semi-axes kx, ky from angle a0 on, in the
// direction dir: chords between whole degrees from a0, straight in between,
// and a whole turn's length for every 360 degrees.
class EllipseLength
{
  public:
    EllipseLength(double kx, double ky, float a0, double dir, double span)
    {
        const int nodes = !(span > 0)  ? 1
                          : span < 359 ? static_cast<int>(std::floor(span)) + 1
                                       : 360;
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

// along: the path length drawn before this call; a dashed pen draws the
// samples whose path length from there falls on a dash, and moves it on by
// the length of its path (a solid pen leaves it).
template <typename PointOf>
void SmoothArcPasses(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                     float a0, float a1, double aspect, bool ellipse, bool horizontal,
                     double& along, PointOf pointOf)
{
    if (state.PenWidth < 1)
        return;
    Plotter plot(canvas, canvas.ForeColor);
    const std::int16_t numerator = static_cast<std::int16_t>(60 * Spacing(state));
    const double start = along;
    float r1 = 0;
    double dir = 1, span = 0;
    std::vector<EllipseLength> table; // made at the first dashed sample of an ellipse
    auto lengthTo = [&](double degrees) {
        if (!ellipse)
            return degrees * kDegreesToRadians * std::fabs(static_cast<double>(r1));
        if (table.empty()) {
            const double k1 = aspect * r1;
            table.emplace_back(horizontal ? r1 : k1, horizontal ? k1 : r1, a0, dir, span);
        }
        return table.front().At(degrees);
    };
    for (int i = 1; i <= state.PenWidth; ++i) {
        r = static_cast<float>(static_cast<double>(r) + 1 - std::sqrt(static_cast<double>(i)));
        const float step = static_cast<float>(numerator) / r;
        if (i == 1) {
            r1 = r;
            dir = step >= 0 ? 1 : -1;
            span = dir > 0 ? static_cast<double>(a1) - a0 : static_cast<double>(a0) - a1;
        }
        const float radius = r;
        const double a = std::fabs(static_cast<double>(radius));
        const double b = std::fabs(aspect * radius);
        if (!RingMeetsCanvas(canvas, cx, cy, std::min(a, b), std::max(a, b)))
            continue;
        SampleLoop(a0, a1, step, [&](float t) {
            if (Dashed(state) &&
                !OnDash(state.PenStyle, start + lengthTo(std::fabs(static_cast<double>(t) - a0))))
                return true;
            const double angle = static_cast<double>(t) * kDegreesToRadians;
            const Pt p = pointOf(radius, std::cos(angle), std::sin(angle));
            plot.Plot(p.x, p.y);
            return true;
        });
    }
    if (Dashed(state) && span > 0 && std::isfinite(span)) {
        const double length = lengthTo(span);
        if (std::isfinite(length))
            along = start + length;
    }
}

inline void SplitColor(std::int32_t c, std::int32_t& red, std::int32_t& green, std::int32_t& blue)
{
    if (c == 0)
        return;
    red = c & 255;
    green = (c / 256) & 255;
    blue = c / 65536;
}

inline Colour BlendColor(Colour background, Colour pen, float& w)
{
    std::int32_t rb = 0, gb = 0, bb = 0, rp = 0, gp = 0, bp = 0;
    SplitColor(static_cast<std::int32_t>(background), rb, gb, bb);
    SplitColor(static_cast<std::int32_t>(pen), rp, gp, bp);
    if (w > 1)
        w = 1;
    const double k = w;
    const int red = RoundChannel(rb + k * (rp - rb));
    const int green = RoundChannel(gb + k * (gp - gb));
    const int blue = RoundChannel(bb + k * (bp - bb));
    return static_cast<Colour>(red + 256 * green + 65536 * blue);
}

inline void PlotSmoothPoint(Canvas& canvas, const DrawingState&, float x, float y)
{
    Plotter plot(canvas, canvas.ForeColor);
    plot.Plot(x, y);
}

inline void DrawSmoothLine(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2,
                           float y2, double& along)
{
    const float adx = std::fabs(x2 - x1);
    const float ady = std::fabs(y2 - y1);
    if (state.PenWidth < 1 || !(adx > 0 || ady > 0) || !std::isfinite(adx) || !std::isfinite(ady))
        return;
    const double spacing = Spacing(state);
    const double start = along;
    const double length =
        std::sqrt(static_cast<double>(adx) * adx + static_cast<double>(ady) * ady);
    Plotter plot(canvas, canvas.ForeColor);
    // A sample's path length from the start of the line, from its main coordinate.
    auto drawn = [&](float v, float from, double main) {
        return !Dashed(state) ||
               OnDash(state.PenStyle,
                      start + std::fabs(static_cast<double>(v - from)) * (length / main));
    };
    // The passes lie 1 - sqrt(i) across the line: above an x-major line, left
    // of a y-major one.
    if (adx > 0 && adx >= ady) {
        const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
        for (int i = 1; i <= state.PenWidth; ++i) {
            const float step = static_cast<float>(static_cast<double>(x2 - x1) * spacing / adx);
            const double root = std::sqrt(static_cast<double>(i));
            LinePass(x1, x2, step, y1, m, root, canvas.Width(), [&](float x, float y) {
                if (drawn(x, x1, adx))
                    plot.Plot(x, y);
            });
        }
    } else {
        const double m = static_cast<double>(x2 - x1) / static_cast<double>(y2 - y1);
        for (int i = 1; i <= state.PenWidth; ++i) {
            const float step = static_cast<float>(static_cast<double>(y2 - y1) * spacing / ady);
            const double root = std::sqrt(static_cast<double>(i));
            LinePass(y1, y2, step, x1, m, root, canvas.Height(), [&](float y, float x) {
                if (drawn(y, y1, ady))
                    plot.Plot(x, y);
            });
        }
    }
    if (Dashed(state))
        along = start + length;
}

inline void DrawSmoothArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                          float a0, float a1, double& along)
{
    SmoothArcPasses(
        canvas, state, cx, cy, r, a0, a1, 1.0, false, false, along,
        [&](float radius, double c, double s) {
            return Pt{static_cast<float>(cx + radius * c), static_cast<float>(cy + radius * s)};
        });
}

inline void DrawSmoothEllipseArc(Canvas& canvas, const DrawingState& state, float cx, float cy,
                                 float& r, float a0, float a1, bool radiusIsHorizontal,
                                 float aspect, double& along)
{
    SmoothArcPasses(
        canvas, state, cx, cy, r, a0, a1, aspect, true, radiusIsHorizontal, along,
        [&](float radius, double c, double s) {
            const double k = aspect;
            if (radiusIsHorizontal)
                return Pt{static_cast<float>(cx + radius * c),
                          static_cast<float>(cy + k * radius * s)};
            return Pt{static_cast<float>(cx + k * radius * c), static_cast<float>(cy + radius * s)};
        });
}

inline void ExtFloodFill(Canvas& canvas, int x, int y, Colour colour)
{
    if (canvas.FillStyle == 1 || !canvas.Contains(x, y))
        return;
    const QRgb target = Canvas::ToRgb(colour);
    if (canvas.ConstScanLine(y)[x] != target)
        return;

    // Find the whole region first, then paint it: the fill may leave pixels of
    // the target colour (hatches) or paint the target colour itself.
    const int w = canvas.Width(), h = canvas.Height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
    struct Span
    {
        int y, left, right;
    };
    std::vector<Span> spans;
    std::vector<QPoint> stack{QPoint(x, y)};
    auto inRegion = [&](int px, int py) {
        return !seen[static_cast<std::size_t>(py) * w + px] &&
               canvas.ConstScanLine(py)[px] == target;
    };
    while (!stack.empty()) {
        const QPoint seed = stack.back();
        stack.pop_back();
        if (!inRegion(seed.x(), seed.y()))
            continue;
        int l = seed.x(), r = seed.x();
        const QRgb* line = canvas.ConstScanLine(seed.y());
        std::uint8_t* mark = &seen[static_cast<std::size_t>(seed.y()) * w];
        while (l > 0 && !mark[l - 1] && line[l - 1] == target)
            --l;
        while (r < w - 1 && !mark[r + 1] && line[r + 1] == target)
            ++r;
        std::fill(mark + l, mark + r + 1, 1);
        spans.push_back({seed.y(), l, r});
        for (int ny : {seed.y() - 1, seed.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                const bool in = inRegion(i, ny);
                if (in && !inRun)
                    stack.emplace_back(i, ny);
                inRun = in;
            }
        }
    }

    const std::uint8_t* pattern = Canvas::FillPattern(canvas.FillStyle);
    const QRgb rgb = Canvas::ToRgb(canvas.FillColor);
    QRect bounds;
    for (const Span& s : spans) {
        QRgb* line = canvas.ScanLine(s.y);
        for (int i = s.left; i <= s.right; ++i)
            if (PatternOn(pattern, i, s.y))
                line[i] = rgb;
        bounds = bounds.united(QRect(s.left, s.y, s.right - s.left + 1, 1));
    }
    canvas.AddDamage(bounds);
}

} // namespace lanqing::reference
