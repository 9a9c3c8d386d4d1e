/*
 * Unit tests of the Canvas drawing calls, each working on a fresh canvas and checking pixels, ink
 * bounds or damage through the test_support helpers. They cover rounding, boxes and fills, line
 * styles and widths, arcs, circles and ellipses, points, flood fill, text, resizing and damage.
 */
#include "raster/canvas.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {
// Colours hold red in the low byte, green in the next byte and blue in the third.
constexpr Colour kRed = 0x000000FF;
constexpr Colour kGreen = 0x0000FF00;
} // namespace

TEST(CanvasRounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    // Only exact halves go to the even neighbour; 2.51 rounds to 3 as usual.
    EXPECT_EQ(RoundHalfEven(2.51), 3);
    // Huge and NaN inputs must land far left of the bitmap so that clipping drops them.
    EXPECT_LT(RoundHalfEven(-1e30), -1000000) << "far values stay far outside the bitmap";
    EXPECT_LT(RoundHalfEven(NAN), -1000000);
}

TEST(CanvasBox, CoversBothCornerPixelsWhicheverWayItIsGiven)
{
    Canvas forward(100, 80), backward(100, 80);
    // BoxBy adds (29, 19) to (10, 10) and reaches (39, 29), the same corners Box gets in reverse
    // order.
    forward.BoxBy({10, 10}, {29, 19});
    backward.Box({39, 29}, {10, 10});
    EXPECT_TRUE(SamePixels(forward.Image(), backward.Image()));
    EXPECT_EQ(InkBounds(forward.Image()), QRect(10, 10, 30, 20)) << "by (w-1, h-1) covers w x h";
    // The 30 by 20 outline is two full rows of 30 plus two columns of 18 between them: 96 pixels.
    EXPECT_EQ(CountNonWhite(forward.Image()), 2 * 30 + 2 * 18);
}

TEST(CanvasBox, FillsItsInsideWithThePatternAndFillColour)
{
    Canvas c(100, 80);
    c.FillStyle = 6;
    c.FillColor = kGreen;
    c.Box({10, 10}, {50, 50});
    const QImage& img = c.Image();
    const int inside = CountNonWhite(img, QRect(11, 11, 39, 39));
    EXPECT_GT(inside, 39 * 39 / 8) << "a cross hatch fills part of the inside";
    EXPECT_LT(inside, 39 * 39 / 2);
    for (int y = 11; y < 50; ++y)
        for (int x = 11; x < 50; ++x) {
            const Colour p = PixelAt(img, x, y);
            ASSERT_TRUE(p == kWhite || p == kGreen) << x << "," << y;
        }
    EXPECT_EQ(PixelAt(img, 10, 30), kBlack) << "the outline keeps ForeColor";
}

TEST(CanvasBox, FilledBoxIsSolidInTheLineColourWhateverTheFill)
{
    Canvas c(100, 80);
    c.FillStyle = 6;
    c.FillColor = kGreen;
    // By (5, 5) spans 20 to 25 each way, 36 pixels, all in the given red; the fill settings play
    // no part.
    c.FilledBoxBy({20, 20}, {5, 5}, kRed);
    EXPECT_EQ(CountNonWhite(c.Image()), 36);
    EXPECT_EQ(PixelAt(c.Image(), 22, 23), kRed);
    EXPECT_EQ(InkBounds(c.Image()), QRect(20, 20, 6, 6));
}

TEST(CanvasLine, WideLinesAreSolidWhateverTheStyle)
{
    Canvas dashed(200, 40);
    dashed.DrawWidth = 2;
    dashed.DrawStyle = 1;
    dashed.Line({10, 20}, {190, 20});
    for (int x = 12; x < 188; ++x)
        ASSERT_NE(PixelAt(dashed.Image(), x, 20), kWhite) << "gap at " << x;
}

TEST(CanvasLine, StylesOfThinLinesLeaveGaps)
{
    for (int style : {1, 2, 3}) {
        Canvas c(200, 40);
        c.DrawStyle = style;
        // The span holds about 180 pixels. With the reference runs, style 1 inks three quarters of
        // them and styles 2 and 3 about half, well within the bounds.
        c.Line({10, 20}, {190, 20});
        const int ink = CountNonWhite(c.Image());
        EXPECT_GT(ink, 40) << "style " << style;
        EXPECT_LT(ink, 170) << "style " << style;
    }
}

TEST(CanvasLine, UsesTheGivenColourAndMovesTheCurrentPoint)
{
    Canvas c(100, 60);
    c.Line({10, 10}, {40, 10}, kRed);
    EXPECT_EQ(PixelAt(c.Image(), 20, 10), kRed);
    // The line leaves the current point at (40, 10), so the continuation runs down to (40, 30) in
    // ForeColor.
    c.ContinueBy({0, 20});
    EXPECT_EQ(PixelAt(c.Image(), 40, 20), kBlack) << "continue starts at the last end point";
    EXPECT_EQ(c.Current.y, 30);
}

TEST(CanvasLine, HugeAndInvalidCoordinatesAreClipped)
{
    Canvas c(100, 60);
    // Each call must return. The first line still covers row 30 across the whole width, which the
    // two checks see.
    c.Line({-1e9f, 30}, {1e9f, 30});
    c.Line({NAN, 0}, {50, 50});
    c.DrawWidth = 4;
    c.Line({-1e12f, -1e12f}, {1e12f, 1e12f});
    c.Box({-5e8f, -5e8f}, {5e8f, 5e8f});
    c.Circle({50, 30}, 1e9f);
    c.Arc({50, 30}, 1e12f, 0, 3);
    EXPECT_EQ(PixelAt(c.Image(), 50, 30), kBlack);
    EXPECT_EQ(PixelAt(c.Image(), 0, 30), kBlack);
}

TEST(CanvasArc, ZeroToPiIsTheUpperHalf)
{
    Canvas upper(120, 120), lower(120, 120);
    // Angles run anticlockwise from the right, so 0 to pi lies at and above row 60 and reaches up
    // to row 20 at radius 40.
    upper.Arc({60, 60}, 40, 0, 3.14159265f);
    lower.Arc({60, 60}, 40, 3.14159265f, 6.2831853f);
    const QRect up = InkBounds(upper.Image());
    const QRect down = InkBounds(lower.Image());
    EXPECT_LE(up.bottom(), 61);
    EXPECT_LE(up.top(), 21);
    EXPECT_GE(down.top(), 59);
    EXPECT_GE(down.bottom(), 99);
}

// The device arc of a wide ellipse runs between the points where the rays
// toward its start and end points meet the ellipse: two steep rays just either
// side of straight up cut a short arc off its top.
TEST(CanvasArc, DeviceArcEndsWhereTheRaysMeetTheEllipse)
{
    Canvas c(400, 200);
    // The box (100, 50)-(300, 150) has centre (200, 100). The rays toward (210, 0) and (190, 0)
    // are steep, so the arc stays within about 6 pixels of x 200, near the top row 50.
    c.ArcDevice(100, 50, 300, 150, 210, 0, 190, 0);
    const QRect ink = InkBounds(c.Image());
    EXPECT_GE(ink.left(), 194);
    EXPECT_LE(ink.right(), 206);
    EXPECT_LE(ink.bottom(), 52);
    Canvas reversed(400, 200);
    reversed.ArcDevice(300, 150, 100, 50, 210, 0, 190, 0);
    EXPECT_TRUE(SamePixels(c.Image(), reversed.Image())) << "corners in either order";
}

TEST(CanvasArc, BothAnglesNegativeMakeAFilledSector)
{
    Canvas c(120, 120);
    c.FillStyle = 0;
    c.FillColor = kRed;
    // Negative angles give the sector from 0.5 to 1.5 radians, filled with FillColor. (80, 45) is
    // 25 pixels out at about 0.64 radians, inside the sector; (40, 75) lies below and to the left.
    c.Arc({60, 60}, 40, -0.5f, -1.5f);
    EXPECT_EQ(PixelAt(c.Image(), 80, 45), kRed) << "inside the sector up and to the right";
    EXPECT_EQ(PixelAt(c.Image(), 40, 75), kWhite);
}

TEST(CanvasCircle, ContinueStartsAtTheCentre)
{
    Canvas c(200, 160);
    c.Circle({100, 80}, 20);
    c.ContinueBy({10, 0});
    // Circle leaves the current point at the centre, so the line runs from (100, 80) to (110, 80).
    EXPECT_EQ(PixelAt(c.Image(), 105, 80), kBlack);
    EXPECT_EQ(PixelAt(c.Image(), 100, 80), kBlack);
}

TEST(CanvasEllipse, AspectPicksTheLongerSemiAxis)
{
    Canvas flat(200, 160), tall(200, 160);
    // Aspect 0.5 keeps 40 across and halves it upright, giving 81 by 41; aspect 2 makes the
    // upright semi-axis 40, giving 41 by 81.
    flat.EllipseAspect({100, 80}, 40, 0.5f);
    tall.EllipseAspect({100, 80}, 40, 2.0f);
    const QRect f = InkBounds(flat.Image()), t = InkBounds(tall.Image());
    EXPECT_NEAR(f.width(), 81, 2);
    EXPECT_NEAR(f.height(), 41, 2);
    EXPECT_NEAR(t.width(), 41, 2);
    EXPECT_NEAR(t.height(), 81, 2);
}

TEST(CanvasPoint, WidePointsAreRoundDotsOfTheirWidth)
{
    for (int width : {1, 2, 4}) {
        Canvas c(60, 60);
        c.DrawWidth = width;
        c.Point({30, 30});
        EXPECT_EQ(InkBounds(c.Image()).width(), width);
        EXPECT_EQ(InkBounds(c.Image()).height(), width);
    }
}

TEST(CanvasFloodFill, PaintsTheConnectedRegionOfExactlyThatColour)
{
    Canvas c(100, 80);
    c.Box({10, 10}, {50, 40});
    c.Line({30, 0}, {30, 79}); // splits the box and the outside
    c.FillStyle = 0;
    c.FillColor = kRed;
    // The last argument is the colour filled over: the connected white pixels around (20, 20), the
    // inside of the box left of x 30, turn red, bounded by the outline and the line.
    c.ExtFloodFill(20, 20, kWhite);
    EXPECT_EQ(PixelAt(c.Image(), 11, 11), kRed);
    EXPECT_EQ(PixelAt(c.Image(), 29, 39), kRed);
    EXPECT_EQ(PixelAt(c.Image(), 31, 20), kWhite) << "beyond the dividing line";
    EXPECT_EQ(PixelAt(c.Image(), 5, 5), kWhite) << "outside the box";
    EXPECT_EQ(PixelAt(c.Image(), 10, 20), kBlack);
}

TEST(CanvasFloodFill, DoesNothingWhenTransparentOffCanvasOrOnAnotherColour)
{
    Canvas c(100, 80);
    c.Box({10, 10}, {50, 40});
    const QImage before = c.Image().copy();
    c.FillStyle = 1;
    // FillStyle 1 fills nothing, a seed off the canvas is refused, and a seed on white asked to
    // fill over red does nothing.
    c.ExtFloodFill(20, 20, kWhite);
    c.FillStyle = 0;
    c.ExtFloodFill(-3, 20, kWhite);
    c.ExtFloodFill(20, 20, kRed);
    EXPECT_TRUE(SamePixels(before, c.Image()));
}

TEST(CanvasFloodFill, HatchedFillOfItsOwnColourEnds)
{
    Canvas c(3840, 400);
    c.FillStyle = 7;
    c.FillColor = kWhite; // the pattern paints the very colour it fills
    // Every pixel stays of the filled colour here, yet the fill must still end, and it leaves the
    // canvas white for the next fill.
    c.ExtFloodFill(5, 5, kWhite);
    c.FillColor = kRed;
    c.FillStyle = 3;
    c.ExtFloodFill(5, 5, kWhite);
    EXPECT_EQ(PixelAt(c.Image(), 4, 5), kRed) << "vertical lines every 8 pixels";
    EXPECT_EQ(PixelAt(c.Image(), 5, 5), kWhite);
}

TEST(CanvasText, WritesGlyphsInTheCellBelowAndRightOfTheAnchor)
{
    Canvas c(200, 80);
    c.ForeColor = kRed;
    c.FillStyle = 0;
    c.FilledBox({0, 0}, {199, 79}, kGreen);
    // Count 7 covers the whole string: four ASCII characters plus the two bytes counted for the
    // Celsius sign make 6.
    c.TextOutA(50, 20, QStringLiteral("F=ma℃"), 7);
    int red = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const Colour p = PixelAt(c.Image(), x, y);
            if (p != kGreen) {
                ++red;
                // Neither green nor red has a blue byte, so any blend of the two keeps 0 there.
                ASSERT_EQ(p & 0xFF0000, 0u)
                    << "glyph pixels mix ForeColor into the background only";
            }
            if (x < 50 || y < 20) {
                ASSERT_EQ(p, kGreen) << "nothing above or left of the anchor";
            }
        }
    EXPECT_GT(red, 20) << "the glyphs are in ForeColor over a transparent background";
}

TEST(CanvasText, CountsTwoBytesForEveryCharacterOutsideAscii)
{
    Canvas whole(300, 60), cut(300, 60);
    whole.TextOutA(10, 10, QStringLiteral("30α"), 4);
    // "30α" counts 4 bytes, so a count of 3 stops after the digits.
    cut.TextOutA(10, 10, QStringLiteral("30α"), 3);
    EXPECT_GT(InkBounds(whole.Image()).right(), InkBounds(cut.Image()).right())
        << "three bytes leave out the two-byte alpha";
}

TEST(CanvasSize, ResizeKeepsWhatItCoversAndWhitensTheRest)
{
    Canvas c(100, 80);
    c.FilledBox({90, 70}, {99, 79});
    // Growing taller keeps rows up to 79 and whitens the new rows from 80 on. Narrowing to 95 cuts
    // off columns 95 to 99.
    c.Resize(95, 120);
    EXPECT_EQ(c.Width(), 95);
    EXPECT_EQ(PixelAt(c.Image(), 94, 79), kBlack);
    EXPECT_EQ(PixelAt(c.Image(), 94, 80), kWhite);
    c.Resize(10, 3);
    EXPECT_EQ(c.Width(), 50) << "never below 50 x 50";
    EXPECT_EQ(c.Height(), 50);
}

TEST(CanvasSize, ReplaceWithKeepsTheCanvasSize)
{
    Canvas c(100, 80);
    QImage big(300, 20, QImage::Format_RGB32);
    big.fill(Qt::black);
    // Only the 100 by 20 overlap is taken from the wider but shorter picture; rows from 20 down
    // stay white.
    c.ReplaceWith(big);
    EXPECT_EQ(c.Width(), 100);
    EXPECT_EQ(PixelAt(c.Image(), 99, 19), kBlack);
    EXPECT_EQ(PixelAt(c.Image(), 99, 20), kWhite);
}

TEST(CanvasDamage, CoversEveryWrittenPixel)
{
    Canvas c(300, 200);
    const QImage before = c.Image().copy();
    c.ResetDamage();
    c.Line({10, 10}, {120, 60});
    c.DrawWidth = 4;
    c.Circle({200, 100}, 30);
    c.Point({250, 20});
    c.DrawWidth = 1;
    c.TextOutA(20, 150, QStringLiteral("αβγ Hello"), 20);
    const QRect damage = c.Damage();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (c.Image().pixel(x, y) != before.pixel(x, y)) {
                ASSERT_TRUE(damage.contains(x, y)) << x << "," << y;
            }
}
