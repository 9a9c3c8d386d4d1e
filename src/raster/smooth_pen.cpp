#include "raster/smooth_pen.h"

#include "raster/canvas_watch.h"
#include "raster/float_runs.h"
#include "raster/smooth_arc.h"
#include "raster/smooth_dash.h"
#include "raster/smooth_plotter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace lanqing {

namespace {

using smooth_dash::ArcDash;
using smooth_dash::ArcLength;
using smooth_dash::EllipseLength;
using smooth_dash::LineDash;
using smooth_dash::Pattern;
using smooth_dash::Solid;

int RoundChannel(double v)
{
    if (!(v > -1e9 && v < 1e9))
        return 0;
    return NearestEven(v);
}

// Where the samples of a line pass lie across its main axis.
struct LineAcross
{
    float from, otherStart;
    double m, root;
    int mainSize;
    bool rising;
};

// count samples of a pass from v on, each the previous one plus the step;
// false once the main coordinate has left the bitmap in the direction of
// travel. Works on a copy of the sampler held in registers.
template <class Isa, bool XMajor, class Dash>
bool LineRun(Sampler& sampler, float v, float step, std::int64_t count, const LineAcross a,
             const Dash& dash)
{
    Sampler s = sampler;
    const float stop = a.rising ? a.mainSize + 1.0f : -2.0f;
    bool more = true;
    for (std::int64_t j = 0; j < count; ++j, v += step) {
        if (a.rising ? v > stop : v < stop) {
            more = false;
            break;
        }
        if (!dash.On(v))
            continue;
        const float w =
            static_cast<float>(static_cast<double>(v - a.from) * a.m + a.otherStart + 1 - a.root);
        if constexpr (XMajor)
            s.Plot<Isa>(v, w);
        else
            s.Plot<Isa>(w, v);
    }
    sampler = s;
    return more;
}

// One pass of a line along its main axis, from `from` to `to`; the other
// coordinate follows the slope m from `otherStart`, shifted across the line
// by 1 - root (root = sqrt of the pass number).
// Samples whose main coordinate lies before the bitmap in the direction of
// travel write nothing: whole runs of them are passed over without taking
// their steps. Once the main coordinate has left the bitmap in the direction
// of travel no later sample can touch it, and the pass ends there.
template <class Isa, bool XMajor, class Dash>
void LinePass(Sampler& sampler, float from, float to, float step, float otherStart, double m,
              double root, int mainSize, const Dash& dash)
{
    const bool rising = step > 0;
    auto before = [&](float v) { return rising ? v < -1.0f : v >= static_cast<float>(mainSize); };
    WalkFloatLoop(from, to, step, [&](const FloatRun& run) {
        std::int64_t j = 0;
        if (run.count > 1 && before(run.first)) {
            const double bound = rising ? -1.0 : mainSize;
            const double estimate = std::ceil((bound - run.first) / run.inc);
            j = static_cast<std::int64_t>(std::clamp(estimate, 0.0, double(run.count)));
            while (j > 0 && !before(run.At(j - 1)))
                --j;
            while (j < run.count && before(run.At(j)))
                ++j;
        }
        bool more = true;
        Isa::Run([&] {
            more = LineRun<Isa, XMajor>(sampler, run.At(j), step, run.count - j,
                                        {from, otherStart, m, root, mainSize, rising}, dash);
        });
        return more;
    });
}

// Whether a curve whose samples all lie between rMin and rMax from (cx, cy)
// can touch a pixel of the bitmap. A pass that cannot is skipped: it would
// write nothing, however many samples it takes.
bool RingMeetsCanvas(const Canvas& canvas, double cx, double cy, double rMin, double rMax)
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

// The axes of a circle (aspect 1) or of an ellipse whose radius is its
// horizontal or vertical semi-axis.
struct ArcShape
{
    double aspect;
    bool ellipse, horizontal;

    ArcAxes Axes(float cx, float cy, float radius) const
    {
        if (!ellipse)
            return {cx, cy, radius, radius};
        const double scaled = aspect * radius;
        return horizontal ? ArcAxes{cx, cy, radius, scaled} : ArcAxes{cx, cy, scaled, radius};
    }
};

// On a canvas k times finer a solid or dashed pen samples k times as often,
// so that its k-pixel squares join into a line instead of a staircase of
// touching corners; a sparse pen keeps its dots where they were, only finer.
template <class Isa> float FineStep(const Canvas& canvas, const DrawingState& state, float step)
{
    if constexpr (std::is_same_v<Isa, ScaledSquare>) {
        if (smooth_dash::Spacing(state.PenStyle) == 1)
            return step / static_cast<float>(canvas.Scale());
    }
    return step;
}

// The end of a finely sampled walk: half a fine step on, so that the drift of
// the many small steps cannot lose the sample at the end itself.
template <class Isa> float FineEnd(const Canvas& canvas, float end, float step)
{
    if constexpr (std::is_same_v<Isa, ScaledSquare>) {
        if (canvas.Scale() > 1)
            return end + step / 2;
    }
    return end;
}

// The arc's angles run from a0 toward a1 in the direction of the first
// pass's step; its path length is taken on the first pass's curve, so that
// the dashes of every pass start and end at the same angles.
struct ArcCourse
{
    double dir, span;
    float r1;

    ArcCourse(float a0, float a1, float firstStep, float firstRadius)
        : dir(firstStep >= 0 ? 1 : -1),
          span(dir > 0 ? static_cast<double>(a1) - a0 : static_cast<double>(a0) - a1),
          r1(firstRadius)
    {
    }
};

template <class Isa, class Dash>
void ArcPassesWith(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                   float a0, float a1, const ArcShape& shape, const Dash& dash)
{
    Plotter plot(canvas, canvas.ForeColor);
    const std::int16_t numerator =
        static_cast<std::int16_t>(60 * smooth_dash::Spacing(state.PenStyle));
    for (int i = 1; i <= state.PenWidth; ++i) {
        r = static_cast<float>(static_cast<double>(r) + 1 - std::sqrt(static_cast<double>(i)));
        const float step = FineStep<Isa>(canvas, state, static_cast<float>(numerator) / r);
        const float radius = r;
        const double a = std::fabs(static_cast<double>(radius));
        const double b = std::fabs(shape.aspect * radius);
        if (!RingMeetsCanvas(canvas, cx, cy, std::min(a, b), std::max(a, b)))
            continue;
        ArcPass<Isa, Dash>(plot.State(), shape.Axes(cx, cy, radius), dash)
            .Sample(a0, FineEnd<Isa>(canvas, a1, step), step);
    }
}

// The phase moves on by the arc's length from a0 to a1.
void MoveOn(DashPhase& phase, double start, const ArcCourse& course, const ArcLength& length)
{
    if (!(course.span > 0) || !std::isfinite(course.span))
        return;
    const double l = length.To(course.span);
    if (std::isfinite(l))
        phase.along = start + l;
}

// A dashed pen's arc starts its pattern at the phase and moves it on.
template <class Isa>
void ArcPasses(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r, float a0,
               float a1, const ArcShape& shape, DashPhase& phase)
{
    if (!smooth_dash::Dashed(state.PenStyle))
        return ArcPassesWith<Isa>(canvas, state, cx, cy, r, a0, a1, shape, Solid{});
    const float r1 = static_cast<float>(static_cast<double>(r) + 1 - 1.0);
    const std::int16_t numerator =
        static_cast<std::int16_t>(60 * smooth_dash::Spacing(state.PenStyle));
    const ArcCourse course(a0, a1, static_cast<float>(numerator) / r1, r1);
    std::optional<EllipseLength> table;
    if (shape.ellipse) {
        const ArcAxes axes = shape.Axes(0, 0, r1);
        table.emplace(axes.kx, axes.ky, a0, course.dir, course.span);
    }
    const ArcLength length{a0, std::fabs(static_cast<double>(r1)), table ? &*table : nullptr};
    const double start = phase.along;
    ArcPassesWith<Isa>(canvas, state, cx, cy, r, a0, a1, shape,
                       ArcDash{Pattern(state.PenStyle), start, length});
    MoveOn(phase, start, course, length);
}

template <class Isa, bool XMajor, class Dash>
void LinePassesAlong(Canvas& canvas, const DrawingState& state, float from, float to, float step,
                     float otherStart, double m, int mainSize, const Dash& dash)
{
    Plotter plot(canvas, canvas.ForeColor);
    for (int i = 1; i <= state.PenWidth; ++i) {
        const double root = std::sqrt(static_cast<double>(i));
        LinePass<Isa, XMajor>(plot.State(), from, FineEnd<Isa>(canvas, to, step), step, otherStart,
                              m, root, mainSize, dash);
    }
}

// The passes lie 1 - sqrt(i) across the line: above an x-major line, left
// of a y-major one.
template <class Isa, bool XMajor>
void LineAlong(Canvas& canvas, const DrawingState& state, float from, float to, float otherFrom,
               float otherTo, double stretch, double start)
{
    const float main = std::fabs(to - from);
    const double m = static_cast<double>(otherTo - otherFrom) / static_cast<double>(to - from);
    const double spacing = smooth_dash::Spacing(state.PenStyle);
    const float step = FineStep<Isa>(
        canvas, state, static_cast<float>(static_cast<double>(to - from) * spacing / main));
    const int mainSize = XMajor ? canvas.Width() : canvas.Height();
    if (smooth_dash::Dashed(state.PenStyle))
        LinePassesAlong<Isa, XMajor>(canvas, state, from, to, step, otherFrom, m, mainSize,
                                     LineDash{Pattern(state.PenStyle), start, stretch, from});
    else
        LinePassesAlong<Isa, XMajor>(canvas, state, from, to, step, otherFrom, m, mainSize,
                                     Solid{});
}

template <class Isa>
void LinePasses(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2, float y2,
                DashPhase& phase)
{
    const float adx = std::fabs(x2 - x1);
    const float ady = std::fabs(y2 - y1);
    const double length =
        std::sqrt(static_cast<double>(adx) * adx + static_cast<double>(ady) * ady);
    const double start = phase.along;
    if (adx > 0 && adx >= ady)
        LineAlong<Isa, true>(canvas, state, x1, x2, y1, y2, length / adx, start);
    else
        LineAlong<Isa, false>(canvas, state, y1, y2, x1, x2, length / ady, start);
    if (smooth_dash::Dashed(state.PenStyle))
        phase.along = start + length;
}

// The samplers for the baseline and, where the processor has it, for AVX2;
// flattened so that the instruction set reaches every inlined sample.
#if defined(__SSE2__)
using Baseline = Sse2;
#else
using Baseline = Portable;
#endif

[[gnu::flatten]] void BaselineLine(Canvas& canvas, const DrawingState& state, float x1, float y1,
                                   float x2, float y2, DashPhase& phase)
{
    LinePasses<Baseline>(canvas, state, x1, y1, x2, y2, phase);
}

[[gnu::flatten]] void BaselineArc(Canvas& canvas, const DrawingState& state, float cx, float cy,
                                  float& r, float a0, float a1, const ArcShape& shape,
                                  DashPhase& phase)
{
    ArcPasses<Baseline>(canvas, state, cx, cy, r, a0, a1, shape, phase);
}

#if defined(LANQING_HAS_AVX2_KERNEL)
bool HasAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

[[gnu::target("avx2"), gnu::flatten]] void Avx2Line(Canvas& canvas, const DrawingState& state,
                                                    float x1, float y1, float x2, float y2,
                                                    DashPhase& phase)
{
    LinePasses<Avx2>(canvas, state, x1, y1, x2, y2, phase);
}

[[gnu::target("avx2"), gnu::flatten]] void Avx2Arc(Canvas& canvas, const DrawingState& state,
                                                   float cx, float cy, float& r, float a0, float a1,
                                                   const ArcShape& shape, DashPhase& phase)
{
    ArcPasses<Avx2>(canvas, state, cx, cy, r, a0, a1, shape, phase);
}
#endif

// A smooth operation with the smooth pen of `state` and where its dashes stood.
CanvasOp SmoothOp(const Canvas& canvas, const DrawingState& state, CanvasOp::Kind kind,
                  const DashPhase& phase)
{
    CanvasOp op = OpWithPen(canvas, kind, canvas.ForeColor);
    op.penWidth = state.PenWidth;
    op.penStyle = state.PenStyle;
    op.dashAlong = phase.along;
    return op;
}

void SmoothArcPasses(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                     float a0, float a1, const ArcShape& shape, DashPhase* phase)
{
    if (state.PenWidth < 1)
        return;
    DashPhase own;
    DashPhase& p = phase ? *phase : own;
    const Canvas::Report report(canvas, [&] {
        CanvasOp op = SmoothOp(
            canvas, state,
            shape.ellipse ? CanvasOp::Kind::SmoothEllipseArc : CanvasOp::Kind::SmoothArc, p);
        op.a = {cx, cy};
        op.r = r;
        op.a0 = a0;
        op.a1 = a1;
        op.aspect = static_cast<float>(shape.aspect);
        op.horizontal = shape.horizontal;
        return op;
    });
    if (canvas.Scale() > 1)
        return ArcPasses<ScaledSquare>(canvas, state, cx, cy, r, a0, a1, shape, p);
#if defined(LANQING_HAS_AVX2_KERNEL)
    if (HasAvx2())
        return Avx2Arc(canvas, state, cx, cy, r, a0, a1, shape, p);
#endif
    BaselineArc(canvas, state, cx, cy, r, a0, a1, shape, p);
}

} // namespace

void SplitColor(std::int32_t c, std::int32_t& red, std::int32_t& green, std::int32_t& blue)
{
    if (c == 0)
        return;
    red = c & 255;
    green = (c / 256) & 255;
    blue = c / 65536;
}

Colour BlendColor(Colour background, Colour pen, float& w)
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

void PlotSmoothPoint(Canvas& canvas, const DrawingState& state, float x, float y)
{
    const Canvas::Report report(canvas, [&] {
        CanvasOp op = SmoothOp(canvas, state, CanvasOp::Kind::SmoothPoint, DashPhase{});
        op.a = {x, y};
        return op;
    });
    Plotter plot(canvas, canvas.ForeColor);
    if (canvas.Scale() > 1)
        plot.State().Plot<ScaledSquare>(x, y);
    else
        plot.State().Plot<Baseline>(x, y);
}

void DrawSmoothLine(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2,
                    float y2, DashPhase* phase)
{
    const float adx = std::fabs(x2 - x1);
    const float ady = std::fabs(y2 - y1);
    if (state.PenWidth < 1 || !(adx > 0 || ady > 0) || !std::isfinite(adx) || !std::isfinite(ady))
        return;
    DashPhase own;
    DashPhase& p = phase ? *phase : own;
    const Canvas::Report report(canvas, [&] {
        CanvasOp op = SmoothOp(canvas, state, CanvasOp::Kind::SmoothLine, p);
        op.a = {x1, y1};
        op.b = {x2, y2};
        return op;
    });
    if (canvas.Scale() > 1)
        return LinePasses<ScaledSquare>(canvas, state, x1, y1, x2, y2, p);
#if defined(LANQING_HAS_AVX2_KERNEL)
    if (HasAvx2())
        return Avx2Line(canvas, state, x1, y1, x2, y2, p);
#endif
    BaselineLine(canvas, state, x1, y1, x2, y2, p);
}

void DrawSmoothArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                   float a0, float a1, DashPhase* phase)
{
    SmoothArcPasses(canvas, state, cx, cy, r, a0, a1, ArcShape{1.0, false, false}, phase);
}

void DrawSmoothEllipseArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                          float a0, float a1, bool radiusIsHorizontal, float aspect,
                          DashPhase* phase)
{
    SmoothArcPasses(canvas, state, cx, cy, r, a0, a1, ArcShape{aspect, true, radiusIsHorizontal},
                    phase);
}

int SmoothSpacing(int penStyle)
{
    return smooth_dash::Spacing(penStyle);
}

std::span<const int> SmoothDashRuns(int penStyle)
{
    if (!smooth_dash::Dashed(penStyle))
        return {};
    const canvas_detail::DashRuns& d = canvas_detail::kDashes[penStyle];
    return {d.runs, static_cast<std::size_t>(d.count)};
}

} // namespace lanqing
