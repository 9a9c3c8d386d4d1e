/*
 * Checks the polygon and arc figures, tools 26 to 34 and 45, through a table of vertices, interior
 * points and ink boxes, and through drags too small for each shape, which must leave the canvas
 * white. The circle and ring tests rebuild the expected picture with DrawSmoothArc on a fresh
 * Canvas and compare whole images. The ring test also relies on DrawSmoothArc taking its radius by
 * reference and writing a different value back when the pen is 2 pixels wide.
 */
#include "figure_drag_support.h"
#include "raster/smooth_pen.h"

using namespace lanqing;
using namespace lanqing::test;

namespace {

// clang-format off
const DragCase kPolygonsAndArcs[] = {
    {26, {100, 50}, {200, 150}, nullptr, {{100, 50}, {200, 50}, {150, 150}}, {{150, 100}},
     Box(100, 50, 200, 150), "triangle: base on the start row, apex on the pointer's"},
    {26, {200, 150}, {100, 50}, nullptr, {{200, 150}, {100, 150}, {150, 50}}, {},
     Box(100, 50, 200, 150), "triangle dragged up-left stands on its base"},
    {27, {100, 50}, {200, 150}, nullptr, {{100, 50}, {100, 150}, {200, 100}}, {{150, 100}},
     Box(100, 50, 200, 150), "triangle on its side: base on the start column"},
    {27, {200, 150}, {100, 50}, nullptr, {{200, 150}, {200, 50}, {100, 100}}, {},
     Box(100, 50, 200, 150), "side triangle dragged up-left points left"},
    {28, {100, 40}, {232, 166}, nullptr,
     {{166, 40}, {232, 100}, {205, 166}, {125, 166}, {100, 100}}, {{166, 100}},
     Box(100, 40, 232, 166), "pentagon standing on its base"},
    {28, {232, 166}, {100, 40}, nullptr,
     {{166, 166}, {100, 106}, {127, 40}, {207, 40}, {232, 106}}, {},
     Box(100, 40, 232, 166), "pentagon dragged upward stands on its tip"},
    {29, {100, 40}, {200, 140}, nullptr,
     {{125, 40}, {175, 40}, {200, 90}, {175, 140}, {125, 140}, {100, 90}}, {{150, 90}},
     Box(100, 40, 200, 140), "hexagon with flat top and bottom"},
    {29, {200, 140}, {100, 40}, nullptr,
     {{125, 40}, {175, 40}, {200, 90}, {175, 140}, {125, 140}, {100, 90}}, {},
     Box(100, 40, 200, 140), "hexagon dragged up-left"},
    {45, {100, 40}, {200, 140}, nullptr, {{150, 40}, {200, 90}, {150, 140}, {100, 90}},
     {{150, 90}, {110, 50}}, Box(100, 40, 200, 140), "rhombus on the midpoints of the box"},
    {30, {200, 100}, {230, 140}, nullptr, {{250, 100}, {200, 150}, {150, 100}}, {{200, 60}},
     Box(150, 100, 250, 150), "half arc below: the drag goes mostly down"},
    {30, {200, 100}, {160, 70}, nullptr, {{200, 50}, {150, 100}, {200, 150}}, {{240, 100}},
     Box(150, 50, 200, 150), "half arc on the left: the drag goes mostly left"},
    {31, {200, 100}, {230, 140}, nullptr, {{250, 100}, {200, 150}, {230, 140}}, {},
     Box(200, 100, 250, 150), "quarter arc through the pointer, lower right"},
    {31, {200, 100}, {170, 60}, nullptr, {{150, 100}, {200, 50}, {170, 60}}, {},
     Box(150, 50, 200, 100), "quarter arc through the pointer, upper left"},
    {32, {200, 100}, {230, 140}, nullptr, {{250, 100}, {225, 100}, {200, 100}, {150, 100}},
     {{238, 100}, {212, 100}}, Box(150, 50, 250, 150), "two circles at the start count"},
    {33, {200, 100}, {230, 140}, nullptr, {{250, 100}, {244, 100}, {200, 100}},
     {{247, 100}, {238, 100}}, Box(150, 50, 250, 150), "ring six pixels thick"},
    {34, {200, 40}, {230, 140}, nullptr, {{200, 40}, {234, 140}, {215, 90}, {230, 140}}, {},
     Box(200, 40, 234, 144), "string from the start, bob of radius 4 round the pointer"},
};

// A click, or a drag only 6 pixels across one side, is too little for these shapes. A quarter arc
// also needs both a horizontal and a vertical extent.
const DragCase kNothing[] = {
    {26, {100, 100}, {100, 100}, nullptr, {}, {}, {}, "triangle of a click"},
    {45, {100, 100}, {100, 100}, nullptr, {}, {}, {}, "rhombus of a click"},
    {28, {100, 100}, {106, 160}, nullptr, {}, {}, {}, "pentagon only 6 across"},
    {28, {100, 100}, {40, 94}, nullptr, {}, {}, {}, "pentagon only 6 down, up-left"},
    {29, {100, 100}, {94, 160}, nullptr, {}, {}, {}, "hexagon only 6 across"},
    {29, {100, 100}, {160, 106}, nullptr, {}, {}, {}, "hexagon only 6 down"},
    {31, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "quarter arc, horizontal drag"},
    {31, {100, 100}, {100, 60}, nullptr, {}, {}, {}, "quarter arc, vertical drag"},
};
// clang-format on

} // namespace

TEST(PolygonAndArcFigures, DrawTheirVerticesAndExtremes)
{
    for (const DragCase& c : kPolygonsAndArcs)
        ExpectDrawn(c);
}

TEST(PolygonAndArcFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    for (const DragCase& c : kNothing)
        EXPECT_TRUE(IsAllWhite(DrawFigure(c.tool, c.from, c.to, c.picker))) << c.why;
}

// Circles drawn straight through the kernel at the given radii, in order,
// and the centre mark.
QImage CirclesByHand(std::initializer_list<float> radii, Pt centre)
{
    Canvas canvas;
    DrawingState state;
    // Each r is a copy taken from the list, so any radius DrawSmoothArc writes back is dropped,
    // and every circle keeps its listed radius.
    for (float r : radii)
        DrawSmoothArc(canvas, state, centre.x, centre.y, r, 0, 360);
    canvas.Point(centre);
    return canvas.Image();
}

TEST(ConcentricCircles, ThreeCirclesOfALengthSixtyDrag)
{
    // The drag of (36, 48) has length 60, and picker 3 gives circles of 60 / 1, 60 / 2 and 60 / 3.
    // That puts them at 60, 30 and 20.
    const QImage image = DrawFigure(32, {300, 110}, {336, 158}, "3");
    EXPECT_TRUE(SamePixels(image, CirclesByHand({60, 30, 20}, {300, 110})));
    EXPECT_TRUE(Dark(image, {360, 110}));
    EXPECT_TRUE(Dark(image, {330, 110}));
    EXPECT_TRUE(Dark(image, {320, 110}));
    // A fourth circle would have radius 15 and cross x 315.
    EXPECT_EQ(PixelAt(image, 315, 110), kWhite) << "no fourth circle";
    EXPECT_EQ(PixelAt(image, 300, 110), kBlack) << "centre mark";
}

TEST(Ring, InnerCircleStartsInsideTheRadiusTheOuterArcHandsBack)
{
    // The drag of (30, 40) has length 50. A gap of 6 puts the inner circle at 44, so it crosses at
    // x 344.
    const QImage thin = DrawFigure(33, {300, 110}, {330, 150}, "6");
    EXPECT_TRUE(SamePixels(thin, CirclesByHand({50, 44}, {300, 110})));
    EXPECT_EQ(PixelAt(thin, 344, 110), kBlack);

    // Two pixels wide: the outer arc hands back 49.58579, the radius of its
    // second pass, and the inner circle starts 6 inside that.
    const QImage wide = DrawFigure(33, {300, 110}, {330, 150}, "6", 5);
    // Both candidates are built, and only the one using the handed-back radius, 49.58579 - 6 =
    // 43.58579, may match the figure.
    for (const bool handedBack : {true, false}) {
        Canvas expected;
        expected.DrawWidth = 2;
        DrawingState pen;
        pen.PenWidth = 2;
        float outer = 50;
        DrawSmoothArc(expected, pen, 300, 110, outer, 0, 360);
        EXPECT_NEAR(outer, 49.58579f, 1e-5f);
        float inner = (handedBack ? outer : 50.0f) - 6;
        DrawSmoothArc(expected, pen, 300, 110, inner, 0, 360);
        expected.Point({300, 110});
        EXPECT_EQ(SamePixels(wide, expected.Image()), handedBack);
    }
}

TEST(Ring, GapAsWideAsTheRadiusLeavesOnlyTheOuterCircle)
{
    // A gap of 50 equals the radius, and 80 exceeds it. Either way no inner circle fits, and the
    // centre mark is dropped as well.
    for (const char* gap : {"50", "80"}) {
        const QImage image = DrawFigure(33, {300, 110}, {330, 150}, gap);
        Canvas outer;
        DrawingState state;
        float r = 50;
        DrawSmoothArc(outer, state, 300, 110, r, 0, 360);
        EXPECT_TRUE(SamePixels(image, outer.Image())) << "gap " << gap;
        EXPECT_EQ(PixelAt(image, 300, 110), kWhite) << "no centre mark";
    }
}
