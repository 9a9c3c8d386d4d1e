#include "raster/smooth_pen.h"

#include "raster/float_runs.h"
#include "raster/smooth_arc.h"
#include "raster/smooth_plotter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace lanqing {

namespace {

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
template <class Isa, bool XMajor>
bool LineRun(Sampler& sampler, float v, float step, std::int64_t count, const LineAcross a)
{
    Sampler s = sampler;
    const float stop = a.rising ? a.mainSize + 1.0f : -2.0f;
    bool more = true;
    for (std::int64_t j = 0; j < count; ++j, v += step) {
        if (a.rising ? v > stop : v < stop) {
            more = false;
            break;
        }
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
template <class Isa, bool XMajor>
void LinePass(Sampler& sampler, float from, float to, float step, float otherStart, double m,
              double root, int mainSize)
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
                                        {from, otherStart, m, root, mainSize, rising});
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

// On a canvas k times finer a solid pen samples k times as often, so that its
// k-pixel squares join into a line instead of a staircase of touching
// corners; a dotted pen keeps its dots where they were, only finer.
template <class Isa> float FineStep(const Canvas& canvas, const DrawingState& state, float step)
{
    if constexpr (std::is_same_v<Isa, ScaledSquare>) {
        if (state.PenStyle == 0)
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

template <class Isa>
void ArcPasses(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r, float a0,
               float a1, const ArcShape& shape)
{
    Plotter plot(canvas, state.PenColor);
    for (int i = 1; i <= state.PenWidth; ++i) {
        r = static_cast<float>(static_cast<double>(r) + 1 - std::sqrt(static_cast<double>(i)));
        const std::int16_t numerator = static_cast<std::int16_t>(60 * (state.PenStyle + 1));
        const float step = FineStep<Isa>(canvas, state, static_cast<float>(numerator) / r);
        const float radius = r;
        const double a = std::fabs(static_cast<double>(radius));
        const double b = std::fabs(shape.aspect * radius);
        if (!RingMeetsCanvas(canvas, cx, cy, std::min(a, b), std::max(a, b)))
            continue;
        ArcPass<Isa>(plot.State(), shape.Axes(cx, cy, radius))
            .Sample(a0, FineEnd<Isa>(canvas, a1, step), step);
    }
}

// The passes lie 1 - sqrt(i) across the line: above an x-major line, left
// of a y-major one.
template <class Isa>
void LinePasses(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2, float y2)
{
    const float adx = std::fabs(x2 - x1);
    const float ady = std::fabs(y2 - y1);
    const double spacing = state.PenStyle + 1;
    Plotter plot(canvas, state.PenColor);
    if (adx > 0 && adx >= ady) {
        const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
        for (int i = 1; i <= state.PenWidth; ++i) {
            const float step = FineStep<Isa>(
                canvas, state, static_cast<float>(static_cast<double>(x2 - x1) * spacing / adx));
            const double root = std::sqrt(static_cast<double>(i));
            LinePass<Isa, true>(plot.State(), x1, FineEnd<Isa>(canvas, x2, step), step, y1, m, root,
                                canvas.Width());
        }
    } else {
        const double m = static_cast<double>(x2 - x1) / static_cast<double>(y2 - y1);
        for (int i = 1; i <= state.PenWidth; ++i) {
            const float step = FineStep<Isa>(
                canvas, state, static_cast<float>(static_cast<double>(y2 - y1) * spacing / ady));
            const double root = std::sqrt(static_cast<double>(i));
            LinePass<Isa, false>(plot.State(), y1, FineEnd<Isa>(canvas, y2, step), step, x1, m,
                                 root, canvas.Height());
        }
    }
}

// The samplers for the baseline and, where the processor has it, for AVX2;
// flattened so that the instruction set reaches every inlined sample.
#if defined(__SSE2__)
using Baseline = Sse2;
#else
using Baseline = Portable;
#endif

[[gnu::flatten]] void BaselineLine(Canvas& canvas, const DrawingState& state, float x1, float y1,
                                   float x2, float y2)
{
    LinePasses<Baseline>(canvas, state, x1, y1, x2, y2);
}

[[gnu::flatten]] void BaselineArc(Canvas& canvas, const DrawingState& state, float cx, float cy,
                                  float& r, float a0, float a1, const ArcShape& shape)
{
    ArcPasses<Baseline>(canvas, state, cx, cy, r, a0, a1, shape);
}

#if defined(LANQING_HAS_AVX2_KERNEL)
bool HasAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

[[gnu::target("avx2"), gnu::flatten]] void Avx2Line(Canvas& canvas, const DrawingState& state,
                                                    float x1, float y1, float x2, float y2)
{
    LinePasses<Avx2>(canvas, state, x1, y1, x2, y2);
}

[[gnu::target("avx2"), gnu::flatten]] void Avx2Arc(Canvas& canvas, const DrawingState& state,
                                                   float cx, float cy, float& r, float a0, float a1,
                                                   const ArcShape& shape)
{
    ArcPasses<Avx2>(canvas, state, cx, cy, r, a0, a1, shape);
}
#endif

void SmoothArcPasses(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                     float a0, float a1, const ArcShape& shape)
{
    if (state.PenWidth < 1)
        return;
    if (canvas.Scale() > 1)
        return ArcPasses<ScaledSquare>(canvas, state, cx, cy, r, a0, a1, shape);
#if defined(LANQING_HAS_AVX2_KERNEL)
    if (HasAvx2())
        return Avx2Arc(canvas, state, cx, cy, r, a0, a1, shape);
#endif
    BaselineArc(canvas, state, cx, cy, r, a0, a1, shape);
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
    Plotter plot(canvas, state.PenColor);
    if (canvas.Scale() > 1)
        plot.State().Plot<ScaledSquare>(x, y);
    else
        plot.State().Plot<Baseline>(x, y);
}

void DrawSmoothLine(Canvas& canvas, const DrawingState& state, float x1, float y1, float x2,
                    float y2)
{
    const float adx = std::fabs(x2 - x1);
    const float ady = std::fabs(y2 - y1);
    if (state.PenWidth < 1 || !(adx > 0 || ady > 0) || !std::isfinite(adx) || !std::isfinite(ady))
        return;
    if (canvas.Scale() > 1)
        return LinePasses<ScaledSquare>(canvas, state, x1, y1, x2, y2);
#if defined(LANQING_HAS_AVX2_KERNEL)
    if (HasAvx2())
        return Avx2Line(canvas, state, x1, y1, x2, y2);
#endif
    BaselineLine(canvas, state, x1, y1, x2, y2);
}

void DrawSmoothArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                   float a0, float a1)
{
    SmoothArcPasses(canvas, state, cx, cy, r, a0, a1, ArcShape{1.0, false, false});
}

void DrawSmoothEllipseArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float& r,
                          float a0, float a1, bool radiusIsHorizontal, float aspect)
{
    SmoothArcPasses(canvas, state, cx, cy, r, a0, a1, ArcShape{aspect, true, radiusIsHorizontal});
}

} // namespace lanqing
