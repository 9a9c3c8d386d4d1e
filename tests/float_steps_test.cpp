#include "raster/float_steps.h"
#include "raster/smooth_pen.h"
#include "raster_reference.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// The loop taken step by step, as a sampling loop runs it; false when it
// takes more than `budget` steps.
bool Walk(float from, float step, float edge, float& result, int budget = 2'000'000)
{
    float v = from;
    for (int taken = 0; step > 0 ? v < edge : v > edge; ++taken) {
        const float next = v + step;
        if (next == v || taken == budget) {
            result = std::nanf("");
            return taken < budget;
        }
        v = next;
    }
    result = v;
    return true;
}

void ExpectSameValue(float from, float step, float edge)
{
    float walked = 0;
    if (!Walk(from, step, edge, walked))
        return;
    const float leapt = FirstLoopValueReaching(from, step, edge);
    if (std::isnan(walked))
        EXPECT_TRUE(std::isnan(leapt)) << from << " by " << step << " to " << edge;
    else
        EXPECT_EQ(leapt, walked) << from << " by " << step << " to " << edge;
}

} // namespace

// Starts far from the edge on either side, steps of the kernel's spacings and
// odd ones, stretches where a step is exactly half a spacing of the loop value
// (ties), and loops that stop moving before the edge.
TEST(FirstLoopValueReaching, LandsOnTheValueTheStepsReach)
{
    const float spacings[] = {1, 2, 3, 4, 0.7f, 1.3f, 3.75f, 15.5f};
    const float edges[] = {-2, 601, 2161};
    for (float step : spacings) {
        for (float edge : edges) {
            // Steps of 15.5 tie where single precision is spaced by 1 (from
            // 2^23 on), steps of 3.75 where it is spaced by 0.5 (from 2^22).
            for (float from : {-1e6f, -3e5f - 0.37f, -9e4f + 0.125f, -8388613.0f, -4194307.5f,
                               -33554431.0f, -1e8f, 12345.678f}) {
                ExpectSameValue(from, step, edge);
                ExpectSameValue(-from + edge + 601, -step, edge);
            }
        }
    }
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> exponent(0, 6.3f), fraction(0.5f, 5);
    for (int i = 0; i < 200; ++i) {
        const float distance = std::pow(10.0f, exponent(random));
        const float step = fraction(random);
        const float edge = i % 2 ? -2.0f : 601.0f;
        ExpectSameValue(edge - distance, step, edge);
        ExpectSameValue(edge + distance, -step, edge);
        ExpectSameValue(distance, step, 2 * distance + 3 * step); // rising through coarser spacings
    }
}

TEST(FirstLoopValueReaching, LeavesValuesAtOrPastTheEdgeAndOddStepsAlone)
{
    EXPECT_EQ(FirstLoopValueReaching(5, 1, -2), 5);
    EXPECT_EQ(FirstLoopValueReaching(-2, 1, -2), -2);
    EXPECT_EQ(FirstLoopValueReaching(-7, 0, -2), -7);
    EXPECT_EQ(FirstLoopValueReaching(-7, std::nanf(""), -2), -7);
    EXPECT_TRUE(std::isnan(FirstLoopValueReaching(-3e8f, 1, -2))) << "1 is below its precision";
    EXPECT_TRUE(std::isnan(FirstLoopValueReaching(-INFINITY, 1, -2)));
}

// A line that comes from far outside the bitmap shows the same samples on it
// as the line walked step by step: here every sample lands on a whole pixel.
TEST(DrawSmoothLine, ComingFromFarOutsideShowsTheSameSamples)
{
    Canvas canvas(200, 120);
    DrawingState state;
    DrawSmoothLine(canvas, state, -1e6f, 40, 150, 40);
    DrawSmoothLine(canvas, state, 190, 9e5f, 190, 10);
    EXPECT_EQ(InkBounds(canvas.Image()), QRect(QPoint(0, 10), QPoint(190, 119)));
    for (int x = 0; x <= 150; ++x)
        ASSERT_EQ(Grey(canvas.Image(), x, 40), 0) << x;
    for (int y = 10; y < 120; ++y)
        ASSERT_EQ(Grey(canvas.Image(), 190, y), 0) << y;
    EXPECT_EQ(CountNonWhite(canvas.Image()), 151 + 110);
}

namespace {

// The kernel's arc walked step by step, every sample plotted (on the dashes
// of a dashed pen, whose samples lie as close as a solid pen's).
void WalkedArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float r, float a0,
               float a1, float aspect)
{
    const float r1 = static_cast<float>(static_cast<double>(r) + 1 - 1.0);
    const reference::EllipseLength length(static_cast<double>(aspect) * r1, r1, a0, 1,
                                          static_cast<double>(a1) - a0);
    auto on = [&](float t) {
        const double d = std::fabs(static_cast<double>(t) - a0);
        const double along =
            aspect == 1 ? d * 0.0174532922 * std::fabs(static_cast<double>(r1)) : length.At(d);
        return !reference::Dashed(state) || reference::OnDash(state.PenStyle, along);
    };
    for (int i = 1; i <= state.PenWidth; ++i) {
        r = static_cast<float>(static_cast<double>(r) + 1 - std::sqrt(static_cast<double>(i)));
        const float step = static_cast<float>(60 * SmoothSpacing(state.PenStyle)) / r;
        for (float t = a0; step >= 0 ? t <= a1 : t >= a1;) {
            const double angle = static_cast<double>(t) * 0.0174532922;
            if (on(t))
                PlotSmoothPoint(
                    canvas, state,
                    static_cast<float>(cx + static_cast<double>(aspect) * r * std::cos(angle)),
                    static_cast<float>(cy + r * std::sin(angle)));
            const float next = t + step;
            if (next == t)
                break;
            t = next;
        }
    }
}

} // namespace

// Circles and ellipses far larger than the canvas that cross it: the kernel
// leaps over the parts of the arc off the bitmap, the picture is the one
// every sample walked in turn gives.
TEST(DrawSmoothArc, HugeArcsThroughTheCanvasShowTheSameSamples)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 24; ++i) {
        DrawingState state;
        state.PenWidth = static_cast<std::int16_t>(i % 3 == 0 ? 4 : i % 3 == 1 ? 2 : 1);
        state.PenStyle = static_cast<std::int16_t>(i % 4);
        const float r = 3000 + 40000 * unit(random);
        const float aspect = i % 2 ? 1.0f : 0.3f + unit(random);
        const double phi = 6.283 * unit(random);
        const float cx = static_cast<float>(120 * unit(random) - aspect * r * std::cos(phi));
        const float cy = static_cast<float>(80 * unit(random) - r * std::sin(phi));
        const float a0 = i % 5 ? 0.0f : -90 + 60 * unit(random);
        const float a1 = i % 5 ? 360.0f : 90 + 200 * unit(random);
        Canvas walked(200, 120), drawn(200, 120);
        WalkedArc(walked, state, cx, cy, r, a0, a1, aspect);
        float radius = r;
        if (aspect == 1)
            DrawSmoothArc(drawn, state, cx, cy, radius, a0, a1);
        else
            DrawSmoothEllipseArc(drawn, state, cx, cy, radius, a0, a1, false, aspect);
        EXPECT_FALSE(IsAllWhite(walked.Image()) && a0 == 0) << i;
        EXPECT_TRUE(SamePixels(walked.Image(), drawn.Image())) << i;
    }
    // Circles that only graze the left or the top edge of the bitmap.
    for (float reach : {-0.99f, -0.5f, 0.2f, 1.7f}) {
        for (float r : {5000.0f, 31000.0f}) {
            DrawingState state;
            Canvas walked(200, 120), drawn(200, 120);
            WalkedArc(walked, state, reach - r, 60, r, 0, 360, 1);
            WalkedArc(walked, state, 100, reach - r, r, 0, 360, 1);
            float radius = r;
            DrawSmoothArc(drawn, state, reach - r, 60, radius, 0, 360);
            radius = r;
            DrawSmoothArc(drawn, state, 100, reach - r, radius, 0, 360);
            EXPECT_FALSE(IsAllWhite(walked.Image())) << reach;
            EXPECT_TRUE(SamePixels(walked.Image(), drawn.Image())) << reach << " " << r;
        }
    }
}

namespace {

// The smooth arc as the kernel defines it, every sample in turn.
void ReferenceArc(Canvas& canvas, const DrawingState& state, float cx, float cy, float r, float a0,
                  float a1, float aspect)
{
    double along = 0;
    if (aspect == 1)
        reference::DrawSmoothArc(canvas, state, cx, cy, r, a0, a1, along);
    else
        reference::DrawSmoothEllipseArc(canvas, state, cx, cy, r, a0, a1, true, aspect, along);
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
