#include "raster/float_steps.h"
#include "raster/smooth_pen.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// The loop the helpers stand in for: v, v + step, ... in single precision,
// ending once the step no longer moves v.
struct Walked
{
    float last;
    bool stuck;
};

Walked WalkTo(float t, float step, double limit)
{
    for (long n = 0; n < 100000000; ++n) {
        const float next = t + step;
        if (next == t)
            return {t, true};
        if (step > 0 ? next > limit : next < limit)
            return {t, false};
        t = next;
    }
    return {t, false};
}

struct AdvanceCase
{
    float from, step;
    double limit;
};

// Steps that round up, down and to even on ties, runs that cross binades and
// zero, and runs that stop moving.
constexpr AdvanceCase kAdvance[] = {
    {0, 0.0018f, 360}, {-90, 0.0017999f, 270},  {1000.5f, 3, 3.1e7},   {3.3e7f, -3, -100},
    {2e7f, 2, 4e7},    {16777200, 1, 16777300}, {4000, 1.2e-4f, 4400}, {5, 1e-7f, 6},
    {0.1f, 0.1f, 1e5}, {-1e6f, 0.3f, 2e5},      {300, -0.00017f, -15}, {1e9f, -3, 0},
};

} // namespace

TEST(FloatSteps, AdvanceLandsWhereTheStepByStepLoopStops)
{
    for (const AdvanceCase& c : kAdvance) {
        const Walked expected = WalkTo(c.from, c.step, c.limit);
        bool stuck = false;
        const float got = AdvanceSteps(c.from, c.step, c.limit, stuck);
        EXPECT_EQ(got, expected.last) << c.from << " by " << c.step << " to " << c.limit;
        EXPECT_EQ(stuck, expected.stuck) << c.from << " by " << c.step;
    }
}

TEST(FloatSteps, SkipToRangeKeepsTheLoopValues)
{
    struct Case
    {
        float from, step;
        bool skips;
    };
    const Case cases[] = {
        {-1e6f, 2, true}, {-875012.5f, 3, true}, {3e7f, -2, true},    {-3e7f, 3, false},
        {100, 2, false},  {-1e9f, 2, false},     {5000, -0.5f, true}, {-7.25f, 0.1f, false},
    };
    for (const Case& c : cases) {
        const float skipped = SkipToRange(c.from, c.step, -7, 600);
        EXPECT_EQ(skipped != c.from, c.skips) << c.from;
        // The loop from `from` passes through `skipped`, and no value between
        // them lies in the range.
        float v = c.from;
        for (long n = 0; n < 40000000 && v != skipped; ++n) {
            ASSERT_FALSE(v >= -7 && v <= 600) << c.from;
            v += c.step;
        }
        EXPECT_EQ(v, skipped) << c.from;
        if (c.skips) {
            EXPECT_TRUE(c.step > 0 ? skipped < -7 : skipped > 600) << c.from;
        }
    }
}

namespace {

// The smooth arc as the kernel defines it, every sample in turn.
void ReferenceArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float r, float a0,
                  float a1, float aspect)
{
    for (int i = 1; i <= state.PenWidth; ++i) {
        r = static_cast<float>(static_cast<double>(r) + 1 - std::sqrt(static_cast<double>(i)));
        const float step =
            static_cast<float>(static_cast<std::int16_t>(60 * (state.PenStyle + 1))) / r;
        for (float t = a0; t <= a1;) {
            const double angle = static_cast<double>(t) * 0.0174532922;
            PlotSmoothPoint(
                canvas, state, static_cast<float>(cx + r * std::cos(angle)),
                static_cast<float>(cy + static_cast<double>(aspect) * r * std::sin(angle)));
            const float next = t + step;
            if (next == t)
                break;
            t = next;
        }
    }
}

struct ArcCase
{
    float cx, cy, r, a0, a1, aspect;
    int width, style;
    const char* why;
};

// Arcs that pass through the canvas from far away, where the kernel passes
// over the samples that cannot reach it.
const ArcCase kFarArcs[] = {
    {300, 1110, 1000, 0, 360, 1, 4, 0, "circle dipping into the canvas from below"},
    {300, 30110, 30000, 0, 360, 1, 2, 0, "knob of a huge electroscope"},
    {-200000, 110, 200300, -90, 180, 1, 1, 1, "dotted arc from far left"},
    {300, -5000, 20000, 0, 360, 0.25f, 4, 3, "flat ellipse through the canvas"},
    {300, 110 - 300000, 300000, 4000, 4400, 1, 1, 0,
     "angles so large that the loop stops moving past 4096"},
    {300, 110, 50, 0, 360, 1, 4, 0, "small circle on the canvas"},
};

} // namespace

TEST(SmoothArc, FarSamplesPassedOverLeaveTheSamePixels)
{
    for (const ArcCase& c : kFarArcs) {
        DrawingState state;
        state.PenWidth = static_cast<std::int16_t>(c.width);
        state.PenStyle = static_cast<std::int16_t>(c.style);
        Canvas expected, got;
        ReferenceArc(expected, state, c.cx, c.cy, c.r, c.a0, c.a1, c.aspect);
        float r = c.r;
        if (c.aspect == 1)
            DrawSmoothArc(got, state, c.cx, c.cy, r, c.a0, c.a1);
        else
            DrawSmoothEllipseArc(got, state, c.cx, c.cy, r, c.a0, c.a1, true, c.aspect);
        EXPECT_FALSE(IsAllWhite(expected.Image())) << c.why;
        EXPECT_TRUE(SamePixels(got.Image(), expected.Image())) << c.why;
    }
}

TEST(SmoothLine, StartFarBeforeTheCanvasLeavesTheSamePixels)
{
    DrawingState state;
    state.PenWidth = 2;
    Canvas expected, got;
    const float x1 = -3e6f, y1 = -20, x2 = 500, y2 = 200;
    const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
    for (int i = 1; i <= 2; ++i)
        for (float x = x1; x <= x2; x += 1)
            PlotSmoothPoint(expected, state, x,
                            static_cast<float>(static_cast<double>(x - x1) * m + y1 + 1 -
                                               std::sqrt(static_cast<double>(i))));
    DrawSmoothLine(got, state, x1, y1, x2, y2);
    EXPECT_FALSE(IsAllWhite(expected.Image()));
    EXPECT_TRUE(SamePixels(got.Image(), expected.Image()));
}
