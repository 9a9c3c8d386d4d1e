/*
 * Tests the smooth raster kernel layer by layer: colour blending and splitting, a single sample
 * spread over the pixels its fractional position covers, lines sampled one step per unit of their
 * major axis with one offset pass per unit of pen width and dashes measured by path length, and
 * circle and ellipse arcs stepped by angle whose radius shrinks on each pass and is written back.
 * Every test starts from a fresh Kernel, so the canvas is white and the pen draws solid black
 * until a test sets PenWidth or PenStyle. The last two tests replay every sample through
 * PlotSmoothPoint and demand the same pixels for shapes far larger than the canvas.
 */
#include "raster/smooth_pen.h"
#include "raster_reference.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lanqing;
using namespace lanqing::test;

namespace {

struct Kernel
{
    Canvas canvas{200, 120};
    DrawingState state;
};

} // namespace

TEST(BlendColor, BlendsTowardThePenAndRoundsHalfToEven)
{
    // The weights are variables because BlendColor takes the weight by reference and clamps it
    // there. The weight is the pen's share: white at 0.5 gives 255 x 0.5 = 127.5, which rounds to
    // the even 128.
    float half = 0.5f, share = 0.41421f, zero = 0;
    EXPECT_EQ(BlendColor(kWhite, kBlack, half), 0x00808080u) << "127.5 rounds to 128";
    EXPECT_EQ(BlendColor(kWhite, kBlack, share), 0x00959595u) << "255 x 0.58579 = 149.4";
    EXPECT_EQ(BlendColor(0x00102030, kBlack, zero), 0x00102030u);
    float heavy = 1.7f;
    EXPECT_EQ(BlendColor(kWhite, kBlack, heavy), kBlack);
    EXPECT_EQ(heavy, 1.0f) << "a weight above 1 is set to 1 in the caller's variable";
    float quarter = 0.25f;
    // Red is the low byte: it goes from 255 to 255 x 0.75 = 191.25, so 191 (0xBF), while blue
    // rises to 63.75, so 64 (0x40).
    EXPECT_EQ(BlendColor(0x000000FF, 0x00FF0000, quarter), 0x004000BFu)
        << "each channel separately: red 191.25, blue 63.75";
}

TEST(SplitColor, LeavesTheOutputsAloneForBlackAndDoesNotMaskBlue)
{
    std::int32_t r = 7, g = 8, b = 9;
    SplitColor(0, r, g, b);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(g, 8);
    EXPECT_EQ(b, 9);
    SplitColor(0x00A0B0C0, r, g, b);
    // Red comes from the low byte and green from the next; blue is taken by division alone, so any
    // high byte shows up in it.
    EXPECT_EQ(r, 0xC0);
    EXPECT_EQ(g, 0xB0);
    EXPECT_EQ(b, 0xA0);
    SplitColor(0x12A0B0C0, r, g, b);
    EXPECT_EQ(b, 0x12A0) << "blue is the colour divided by 65536, not masked";
}

TEST(PlotSmoothPoint, WholeCoordinatesColourOnePixel)
{
    Kernel k;
    PlotSmoothPoint(k.canvas, k.state, 10, 20);
    const QImage& img = k.canvas.Image();
    EXPECT_EQ(PixelAt(img, 10, 20), kBlack);
    EXPECT_EQ(CountNonWhite(img), 1);
}

TEST(PlotSmoothPoint, HalfCoordinatesShareTheSampleOverFourPixels)
{
    Kernel k;
    // The fractional parts 0.5 and 0.5 give each of the four pixels around the sample a 0.25
    // share.
    PlotSmoothPoint(k.canvas, k.state, 10.5f, 20.5f);
    const QImage& img = k.canvas.Image();
    for (auto [x, y] : {std::pair{10, 20}, {11, 20}, {10, 21}, {11, 21}})
        EXPECT_EQ(PixelAt(img, x, y), 0x00BFBFBFu) << x << "," << y << ": 255 x 0.75 = 191.25";
    EXPECT_EQ(CountNonWhite(img), 4);
}

TEST(PlotSmoothPoint, OverlappingSamplesBlendOnTopOfEachOther)
{
    Kernel k;
    PlotSmoothPoint(k.canvas, k.state, 10.5f, 20);
    PlotSmoothPoint(k.canvas, k.state, 10.5f, 20);
    EXPECT_EQ(Grey(k.canvas.Image(), 10, 20), 64) << "128, then 64: no coverage accumulation";
}

TEST(PlotSmoothPoint, SamplesAtAndBeyondTheEdgeWriteOnlyInsidePixels)
{
    Kernel k;
    // Of the four pixels around (-0.5,-0.5) only (0,0) is on the canvas, and it gets its quarter
    // share; the far-off and NaN samples write nothing.
    PlotSmoothPoint(k.canvas, k.state, -0.5f, -0.5f);
    PlotSmoothPoint(k.canvas, k.state, 199.5f, 119.5f);
    PlotSmoothPoint(k.canvas, k.state, -5000, 1e30f);
    PlotSmoothPoint(k.canvas, k.state, NAN, 3);
    const QImage& img = k.canvas.Image();
    EXPECT_EQ(Grey(img, 0, 0), 191);
    EXPECT_EQ(Grey(img, 199, 119), 191);
    EXPECT_EQ(CountNonWhite(img), 2);
}

TEST(DrawSmoothLine, HalfPixelRowGivesTwoGreyRows)
{
    Kernel k;
    // 21 samples from x = 10 to 30, each split half and half between rows 20 and 21, give 42
    // pixels of 128.
    DrawSmoothLine(k.canvas, k.state, 10, 20.5f, 30, 20.5f);
    const QImage& img = k.canvas.Image();
    for (int x = 10; x <= 30; ++x) {
        EXPECT_EQ(Grey(img, x, 20), 128) << "x = " << x;
        EXPECT_EQ(Grey(img, x, 21), 128) << "x = " << x;
    }
    EXPECT_EQ(CountNonWhite(img), 42);
}

TEST(DrawSmoothLine, SecondPassLiesAboveAnXMajorLine)
{
    Kernel k;
    k.state.PenWidth = 2;
    // Pass i shifts the minor coordinate by 1 - sqrt(i). Pass 1 stays on row 20; pass 2 sits at
    // 19.586, which gives row 19 a 0.414 share (255 x 0.586 = 149.4) and leaves row 20 black.
    DrawSmoothLine(k.canvas, k.state, 10, 20, 30, 20);
    const QImage& img = k.canvas.Image();
    for (int x = 10; x <= 30; ++x) {
        EXPECT_EQ(Grey(img, x, 20), 0) << "x = " << x;
        EXPECT_EQ(Grey(img, x, 19), 149) << "x = " << x;
    }
    EXPECT_EQ(CountNonWhite(img), 42);
}

TEST(DrawSmoothLine, SecondPassLiesLeftOfAYMajorLine)
{
    Kernel k;
    k.state.PenWidth = 2;
    // For a y-major line the same offset moves x, so the second pass lands in column 39.
    DrawSmoothLine(k.canvas, k.state, 40, 10, 40, 30);
    const QImage& img = k.canvas.Image();
    for (int y = 10; y <= 30; ++y) {
        EXPECT_EQ(Grey(img, 40, y), 0);
        EXPECT_EQ(Grey(img, 39, y), 149);
    }
}

// Samples a pixel apart, drawn where the path length from the first end
// falls on a dash: 18 on and 6 off, 3 on and 3 off, 9, 6, 3, 6.
TEST(DrawSmoothLine, DashedStylesDrawTheCanvasPatternByPathLength)
{
    const struct
    {
        int style;
        const char* row; // x = 10 .. 59: '#' black, '.' white
    } kCases[] = {
        {1, "##################......##################......##"},
        {2, "###...###...###...###...###...###...###...###...##"},
        {3, "#########......###......#########......###......##"},
    };
    for (const auto& c : kCases) {
        Kernel k;
        k.state.PenStyle = static_cast<std::int16_t>(c.style);
        DrawSmoothLine(k.canvas, k.state, 10, 20, 59, 20);
        for (int x = 10; x < 60; ++x)
            EXPECT_EQ(Grey(k.canvas.Image(), x, 20), c.row[x - 10] == '#' ? 0 : 255)
                << "style " << c.style << ", x = " << x;
    }
}

// A slanted line measures its dashes along itself: 3-4-5 steps of 5 pixels.
TEST(DrawSmoothLine, SlantedDashesRunAlongTheLine)
{
    Kernel k;
    k.state.PenStyle = 1;
    DrawSmoothLine(k.canvas, k.state, 0, 0, 80, 60);
    for (int x = 0; x <= 80; x += 4) {
        // Each step of 1 in x covers 1.25 along the line. Multiples of 4 put y = 3x/4 on whole
        // pixels, so each checked sample is either fully black or untouched.
        const bool on = std::fmod(x * 1.25, 24.0) < 18;
        EXPECT_EQ(Grey(k.canvas.Image(), x, x * 3 / 4), on ? 0 : 255) << "x = " << x;
    }
}

// The pattern runs on from one line to the next through a phase, and a
// solid line leaves the phase where it was.
TEST(DrawSmoothLine, ThePhaseCarriesThePatternAcrossLines)
{
    Kernel k;
    k.state.PenStyle = 2;
    DashPhase phase;
    // along ends at the path length covered, 4 here, and the next line picks up from it even
    // though it starts somewhere else.
    DrawSmoothLine(k.canvas, k.state, 10, 20, 14, 20, &phase);
    EXPECT_EQ(phase.along, 4);
    DrawSmoothLine(k.canvas, k.state, 14, 30, 24, 30, &phase);
    EXPECT_EQ(phase.along, 14);
    // Path length 4 .. 14: on at 6, 7, 8 and 12, 13, 14.
    for (int x = 14; x <= 24; ++x) {
        const int along = x - 10;
        // At x the path length is 4 + (x - 14) = x - 10; style 2 is on for the first 3 of every 6.
        EXPECT_EQ(Grey(k.canvas.Image(), x, 30), along % 6 < 3 ? 0 : 255) << "x = " << x;
    }
    k.state.PenStyle = 0;
    DrawSmoothLine(k.canvas, k.state, 10, 40, 50, 40, &phase);
    EXPECT_EQ(phase.along, 14);
}

TEST(DrawSmoothLine, YMajorLinePlotsOneSamplePerRow)
{
    Kernel k;
    DrawSmoothLine(k.canvas, k.state, 0, 0, 3, 10);
    const QImage& img = k.canvas.Image();
    for (int y = 0; y <= 10; ++y) {
        // One sample per row at x = 0.3y; pixel ix gets the share 1 - fx, so its grey is about 255
        // x fx, e.g. row 7: x = 2.1, about 26.
        const double x = y * 0.3;
        const int ix = static_cast<int>(std::floor(x));
        const double fx = x - ix;
        EXPECT_NEAR(Grey(img, ix, y), std::round(255 * fx), 1) << "row " << y;
    }
    EXPECT_EQ(InkBounds(img), QRect(QPoint(0, 0), QPoint(3, 10)));
}

TEST(DrawSmoothLine, StopsAtTheLastWholeStepBeforeTheEnd)
{
    Kernel k;
    // Samples fall at 10 through 15; the next step would pass 15.5, so no sample reaches pixel 16.
    DrawSmoothLine(k.canvas, k.state, 10, 20, 15.5f, 20);
    const QImage& img = k.canvas.Image();
    EXPECT_EQ(Grey(img, 15, 20), 0);
    EXPECT_EQ(Grey(img, 16, 20), 255) << "15.5 is not a whole number of steps from 10";
}

TEST(DrawSmoothLine, DrawsNothingWithoutLengthOrWidth)
{
    Kernel k;
    DrawSmoothLine(k.canvas, k.state, 50, 50, 50, 50);
    k.state.PenWidth = 0;
    DrawSmoothLine(k.canvas, k.state, 10, 10, 90, 40);
    EXPECT_TRUE(IsAllWhite(k.canvas.Image()));
}

TEST(DrawSmoothLine, LoopValuesThatStopAdvancingEndTheLine)
{
    Kernel k;
    // At 3e7 a step of 1 is below the loop value's precision: the sampling
    // ends at once instead of running for ever.
    DrawSmoothLine(k.canvas, k.state, -3e7f, 50, 3e7f, 50);
    EXPECT_TRUE(IsAllWhite(k.canvas.Image()));
    DrawSmoothLine(k.canvas, k.state, -1e5f, 50, 1e5f, 50);
    EXPECT_EQ(Grey(k.canvas.Image(), 100, 50), 0) << "the visible part of a long line";
}

TEST(DrawSmoothArc, WritesBackTheRadiusOfTheLastPass)
{
    struct Case
    {
        int width;
        float expected;
    };
    // Pass i shrinks the radius by 1 - sqrt(i): width 2 gives 10 - 0.41421 = 9.58579, and width 4
    // adds 1 - 1.73205 and 1 - 2 for 7.85374.
    for (const Case c : {Case{1, 10.0f}, Case{2, 9.58579f}, Case{4, 7.85374f}}) {
        Kernel k;
        k.state.PenWidth = static_cast<std::int16_t>(c.width);
        float r = 10;
        DrawSmoothArc(k.canvas, k.state, 100, 60, r, 0, 360);
        EXPECT_NEAR(r, c.expected, 1e-5) << "PenWidth " << c.width;
    }
}

TEST(DrawSmoothArc, FullCircleTouchesItsFourExtremes)
{
    Kernel k;
    float r = 40;
    DrawSmoothArc(k.canvas, k.state, 100, 60, r, 0, 360);
    const QImage& img = k.canvas.Image();
    EXPECT_EQ(Grey(img, 140, 60), 0) << "0 degrees, the first sample";
    // Angles are in degrees and y grows downward, so 90 lies below the centre; the other extremes
    // are reached by accumulated steps and only need to be dark.
    EXPECT_LT(Grey(img, 100, 100), 100) << "90 degrees is down";
    EXPECT_LT(Grey(img, 60, 60), 100);
    EXPECT_LT(Grey(img, 100, 20), 100);
    EXPECT_EQ(InkBounds(img), QRect(QPoint(60, 20), QPoint(140, 100)))
        << "a sample on whole coordinates leaves its right and lower neighbours as they were";
}

TEST(DrawSmoothArc, ClockwiseFromZeroToNinetyIsTheLowerRightQuarter)
{
    Kernel k;
    float r = 30;
    DrawSmoothArc(k.canvas, k.state, 100, 50, r, 0, 90);
    const QRect ink = InkBounds(k.canvas.Image());
    EXPECT_GE(ink.left(), 99);
    EXPECT_GE(ink.top(), 50);
}

TEST(DrawSmoothArc, ZeroRadiusPlotsTheCentreAndNegativeRadiusNothing)
{
    Kernel k;
    float r = 0;
    DrawSmoothArc(k.canvas, k.state, 30, 40, r, 0, 360);
    EXPECT_EQ(PixelAt(k.canvas.Image(), 30, 40), kBlack);
    EXPECT_EQ(CountNonWhite(k.canvas.Image()), 1);

    Kernel n;
    float negative = -5;
    DrawSmoothArc(n.canvas, n.state, 30, 40, negative, 0, 360);
    EXPECT_TRUE(IsAllWhite(n.canvas.Image()));
}

TEST(DrawSmoothArc, HugeRadiiEnd)
{
    Kernel k;
    // Steps below the angle's precision must still end the loop, whether the
    // circle passes through the canvas or far round it.
    float through = 1e6f;
    // The centre lies 1e6 to the left, so angle 0 passes through (100,60); steps of 60/radius
    // degrees are 6e-5 here.
    DrawSmoothArc(k.canvas, k.state, 100 - 1e6f, 60, through, -2, 2);
    EXPECT_LT(Grey(k.canvas.Image(), 100, 60), 255);
    float around = 3e7f;
    DrawSmoothArc(k.canvas, k.state, 100, 60, around, 0, 360);
    EXPECT_EQ(around, 3e7f);
}

TEST(DrawSmoothEllipseArc, SemiAxesFollowTheRadiusAndAspect)
{
    Kernel k;
    float r = 50;
    // With the horizontal flag the radius is the semi-axis across and the aspect scales the one
    // down, 50 by 25; without the flag the axes swap to 25 by 50.
    DrawSmoothEllipseArc(k.canvas, k.state, 100, 60, r, 0, 360, true, 0.5f);
    const QImage& img = k.canvas.Image();
    EXPECT_EQ(Grey(img, 150, 60), 0);
    EXPECT_LT(Grey(img, 50, 60), 128);
    EXPECT_LT(Grey(img, 100, 85), 128);
    EXPECT_LT(Grey(img, 100, 35), 128);
    EXPECT_EQ(InkBounds(img), QRect(QPoint(50, 35), QPoint(150, 85)));

    Kernel v;
    float rv = 50;
    DrawSmoothEllipseArc(v.canvas, v.state, 100, 60, rv, 0, 360, false, 0.5f);
    EXPECT_EQ(InkBounds(v.canvas.Image()), QRect(QPoint(75, 10), QPoint(125, 110)));
}

TEST(DrawSmoothEllipseArc, WritesBackTheRadiusLikeTheArc)
{
    Kernel k;
    k.state.PenWidth = 2;
    float r = 10;
    DrawSmoothEllipseArc(k.canvas, k.state, 50, 50, r, 0, 360, false, 0.3f);
    EXPECT_NEAR(r, 9.58579f, 1e-5);
}

// Arcs far larger than the canvas are walked only where they can reach it;
// the picture is the one every sample plotted in turn gives.
TEST(DrawSmoothEllipseArc, HugeArcsDrawWhatEverySampleWould)
{
    struct Case
    {
        float cx, cy, r, a0, a1;
        double fx, fy; // semi-axes across and down, as multiples of the radius
        int width, style;
    };
    const Case cases[] = {
        {100 - 5e4f, 60, 5e4f, 0, 360, 1, 1, 1, 0}, {100, 60 + 3e4f, 3e4f, -180, 0, 1, 1, 4, 0},
        {5e4f, 5, 5e4f, 0, 360, 1, 1.0 / 3, 2, 0},  {100, -2e4f, 2e4f, -90, 90, 0.25, 1, 1, 2},
        {10, 10, 30, 0, 360, 1, 1, 2, 0},           {100, 60, 1e5f, 0, 360, 1, 1e-4, 4, 1},
        {50, 200, 260, 180, 450, 0.5, 1, 2, 3},     {50 - 5e5f, 300, 5e5f, -400, -10, 1, 0.5, 1, 0},
        {1e6f, 60, 1e6f, 170, 190, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        Kernel drawn, expected;
        for (Kernel* k : {&drawn, &expected}) {
            k->state.PenWidth = static_cast<std::int16_t>(c.width);
            k->state.PenStyle = static_cast<std::int16_t>(c.style);
        }
        float r = c.r;
        // Both factors 1 selects DrawSmoothArc; otherwise the factor that is 1 sets the horizontal
        // flag and the other becomes the aspect.
        if (c.fx == 1 && c.fy == 1)
            DrawSmoothArc(drawn.canvas, drawn.state, c.cx, c.cy, r, c.a0, c.a1);
        else
            DrawSmoothEllipseArc(drawn.canvas, drawn.state, c.cx, c.cy, r, c.a0, c.a1, c.fx == 1,
                                 static_cast<float>(c.fx == 1 ? c.fy : c.fx));
        float radius = c.r;
        // The fraction is rounded to float, as the call's aspect is, so 1.0/3 scales the reference
        // by the same value the kernel receives.
        const double fx = c.fx == 1 ? 1 : static_cast<float>(c.fx);
        const double fy = c.fy == 1 ? 1 : static_cast<float>(c.fy);
        // A dashed pen samples as a solid one, on the first pass's dashes.
        const bool circle = c.fx == 1 && c.fy == 1;
        // Dash positions follow the path length from a0: for a circle, the degree offset times the
        // angle factor used for cos and sin, times the starting radius; for an ellipse,
        // reference::EllipseLength at that offset.
        const reference::EllipseLength length(fx * c.r, fy * c.r, c.a0, 1, c.a1 - c.a0);
        auto on = [&](float t) {
            const double d = static_cast<double>(t) - c.a0;
            return c.style == 0 ||
                   reference::OnDash(c.style, circle ? d * 0.0174532922 * c.r : length.At(d));
        };
        for (int i = 1; i <= c.width; ++i) {
            // Each pass shrinks the radius by 1 - sqrt(i) and steps by 60/radius degrees; at
            // radius 5e4 that is 0.0012 degrees.
            radius = static_cast<float>(radius + 1 - std::sqrt(static_cast<double>(i)));
            const float step = 60 / radius;
            for (float t = c.a0; t <= c.a1;) {
                const double angle = static_cast<double>(t) * 0.0174532922;
                if (on(t))
                    PlotSmoothPoint(expected.canvas, expected.state,
                                    static_cast<float>(c.cx + fx * radius * std::cos(angle)),
                                    static_cast<float>(c.cy + fy * radius * std::sin(angle)));
                const float next = t + step;
                if (next == t)
                    break;
                t = next;
            }
        }
        EXPECT_EQ(r, radius) << c.cx << "," << c.cy;
        // A blank reference would let a kernel that drew nothing pass, so every case must put ink
        // on the canvas.
        EXPECT_FALSE(IsAllWhite(expected.canvas.Image())) << c.cx << "," << c.cy;
        EXPECT_TRUE(SamePixels(drawn.canvas.Image(), expected.canvas.Image()))
            << c.cx << "," << c.cy;
    }
}

// Lines coming in from far beyond the canvas start where their samples can
// reach it; the picture is the one every sample plotted in turn gives.
TEST(DrawSmoothLine, LinesFromFarOffDrawWhatEverySampleWould)
{
    struct Case
    {
        float x1, y1, x2, y2;
        int width, style;
    };
    const Case cases[] = {
        {-1e5f, 30.3f, 150, 70.7f, 2, 0}, {1e5f, 10, 50.5f, 100, 4, 1},
        {60.25f, -2e5f, 90, 100, 1, 0},   {20, 3e5f, 180, 5.5f, 2, 2},
        {-3e7f, 60, 100, 60, 1, 0},       {-7e6f, -3e6f, 250, 130, 4, 3},
    };
    for (const Case& c : cases) {
        Kernel drawn, expected;
        for (Kernel* k : {&drawn, &expected}) {
            k->state.PenWidth = static_cast<std::int16_t>(c.width);
            k->state.PenStyle = static_cast<std::int16_t>(c.style);
        }
        DrawSmoothLine(drawn.canvas, drawn.state, c.x1, c.y1, c.x2, c.y2);
        const float adx = std::fabs(c.x2 - c.x1), ady = std::fabs(c.y2 - c.y1);
        // Equal spans count as x-major; samples step by 1 along the major axis, in whichever
        // direction the line runs.
        const bool xMajor = adx >= ady;
        const float from = xMajor ? c.x1 : c.y1, to = xMajor ? c.x2 : c.y2;
        const float other = xMajor ? c.y1 : c.x1;
        const double m = xMajor ? static_cast<double>(c.y2 - c.y1) / (c.x2 - c.x1)
                                : static_cast<double>(c.x2 - c.x1) / (c.y2 - c.y1);
        // A dashed pen samples as a solid one, on the dashes.
        const double stretch =
            std::sqrt(static_cast<double>(adx) * adx + static_cast<double>(ady) * ady) /
            (xMajor ? adx : ady);
        for (int i = 1; i <= c.width; ++i) {
            const float step =
                static_cast<float>(static_cast<double>(to - from) / (xMajor ? adx : ady));
            for (float v = from; step > 0 ? v <= to : v >= to;) {
                // Pass i shifts the minor coordinate by 1 - sqrt(i), up for x-major lines and left
                // for y-major ones.
                const float w = static_cast<float>(static_cast<double>(v - from) * m + other + 1 -
                                                   std::sqrt(static_cast<double>(i)));
                if (c.style == 0 ||
                    reference::OnDash(c.style, std::fabs(static_cast<double>(v - from)) * stretch))
                    PlotSmoothPoint(expected.canvas, expected.state, xMajor ? v : w,
                                    xMajor ? w : v);
                const float next = v + step;
                if (next == v)
                    break;
                v = next;
            }
        }
        EXPECT_TRUE(SamePixels(drawn.canvas.Image(), expected.canvas.Image()))
            << c.x1 << "," << c.y1;
        // Only the -3e7 case starts where a step of 1 is lost, so only it draws nothing.
        EXPECT_EQ(IsAllWhite(expected.canvas.Image()), c.x1 == -3e7f) << c.x1 << "," << c.y1;
    }
}
