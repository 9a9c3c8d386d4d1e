#include "raster/float_steps.h"
#include "raster/smooth_pen.h"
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
