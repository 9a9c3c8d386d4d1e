/*
 * Drives the mechanics figure tools, numbered 35 to 49, through simulated drags and checks the
 * canvas pixels that result. Rows of the first table pair a tool, a press point, a release point
 * and an optional picker number with pixels that must be dark, pixels that must stay white, an ink
 * box and a description, and ExpectDrawn checks each row. The second table holds drags that must
 * leave the canvas all white. Further tests rebuild whole pictures by drawing every chain link
 * with Canvas::Ellipse or every spring period with DrawSmoothLine and compare them pixel by pixel.
 * The last tests drive an Editor to check that the user's colour reaches the figures and that the
 * pen settings survive them.
 */
#include "figure_drag_support.h"
#include "raster/smooth_pen.h"

#include <algorithm>
#include <cmath>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// clang-format off
const DragCase kMechanics[] = {
    {35, {100, 50}, {220, 110}, nullptr, {{100, 50}, {220, 80}, {135, 95}, {200, 110}},
     {{120, 95}, {160, 95}}, Box(100, 50, 220, 110), "cart: body in the upper half, two wheels"},
    {36, {100, 50}, {220, 130}, nullptr, {{100, 50}, {220, 70}, {130, 130}, {190, 130}, {130, 71}},
     {{160, 100}}, Box(100, 50, 220, 130), "table: top a quarter deep, legs on the pointer's row"},
    {36, {220, 130}, {100, 50}, nullptr, {{100, 110}, {220, 130}, {190, 50}, {130, 50}},
     {{160, 80}}, Box(100, 50, 220, 130), "table dragged up-left stands upside down"},
    {37, {100, 50}, {220, 90}, nullptr, {{100, 50}, {219, 50}, {220, 50}, {180, 90}, {140, 90}},
     {{100, 90}, {220, 90}}, Box(100, 50, 220, 90), "boat: deck on top, sides at 45 degrees"},
    {38, {100, 50}, {140, 150}, nullptr, {{100, 50}, {140, 60}, {100, 70}, {140, 160}, {100, 170}},
     {}, Box(100, 50, 140, 170), "upright spring, one period past the pointer"},
    {38, {200, 140}, {100, 100}, nullptr, {{200, 140}, {190, 100}, {100, 140}, {90, 100}, {80, 140}},
     {}, Box(80, 100, 200, 140), "spring dragged to the left"},
    {39, {100, 100}, {200, 150}, nullptr, {{101, 100}, {195, 100}, {150, 145}, {200, 150}},
     {{150, 100}, {120, 100}}, Box(100, 100, 200, 150), "groove dipping down from the start row"},
    {39, {100, 150}, {200, 100}, nullptr, {{101, 150}, {150, 105}, {150, 100}, {200, 100}},
     {{150, 150}, {120, 150}}, Box(100, 100, 200, 150), "groove of an upward drag dips upward"},
    {40, {100, 50}, {200, 150}, nullptr,
     {{100, 50}, {105, 50}, {100, 149}, {199, 150}, {200, 140}, {200, 145}},
     {{120, 50}, {200, 120}}, Box(100, 50, 200, 150), "track: flat top, ramp, end side"},
    {40, {200, 150}, {100, 50}, nullptr,
     {{200, 50}, {195, 50}, {190, 50}, {200, 149}, {101, 150}, {100, 140}, {100, 145}},
     {{180, 50}, {100, 120}}, Box(100, 50, 200, 150), "track dragged up-left ramps down to the left"},
    {41, {100, 80}, {200, 140}, nullptr,
     {{150, 80}, {150, 140}, {100, 110}, {200, 110}, {230, 110}, {70, 110}},
     {{150, 110}, {110, 110}}, Box(70, 80, 230, 140), "conveyor: belts on the box's top and bottom"},
    {42, {100, 50}, {180, 110}, "5",
     {{100, 50}, {180, 110}, {106, 42}, {186, 102}, {103, 46}, {183, 106}, {108, 46}},
     {{140, 75}}, Box(98, 41, 188, 111), "inclined conveyor: second belt ten pixels up-right"},
    {42, {180, 110}, {100, 50}, "5",
     {{100, 50}, {180, 110}, {106, 42}, {186, 102}, {103, 46}, {183, 106}, {108, 46}},
     {{140, 75}}, Box(98, 41, 188, 111), "inclined conveyor dragged back: the same belts"},
    {43, {100, 50}, {150, 100}, nullptr, {{200, 50}, {151, 50}, {150, 50}, {100, 100}, {149, 100},
     {150, 100}}, {{150, 75}}, Box(100, 50, 200, 100), "level plane, far edge shifted right"},
    {43, {150, 100}, {100, 50}, nullptr, {{50, 100}, {100, 100}, {150, 50}, {100, 50}},
     {{100, 75}}, Box(50, 50, 150, 100), "level plane dragged up-left"},
    {44, {100, 50}, {150, 100}, nullptr, {{100, 50}, {100, 100}, {150, 150}, {150, 100}},
     {{125, 100}}, Box(100, 50, 150, 150), "upright plane, far edge shifted down"},
    {46, {100, 40}, {160, 100}, nullptr,
     {{100, 70}, {160, 100}, {130, 65}, {120, 50}, {130, 40}, {140, 50}, {130, 60}},
     {{123, 57}, {130, 85}}, Box(100, 40, 160, 100), "hooked weight, hook open at the lower left"},
    {47, {100, 40}, {160, 100}, nullptr,
     {{130, 60}, {130, 70}, {145, 85}, {140, 50}, {130, 40}, {133, 50}},
     {{119, 74}, {136, 50}}, Box(115, 40, 145, 100), "pulley wheel on top, hook open at the upper left"},
    {48, {100, 40}, {140, 120}, nullptr, {{100, 40}, {140, 40}, {140, 100}, {100, 100}, {120, 120}},
     {{120, 110}}, Box(100, 40, 140, 120), "upright bullet pointing down"},
    {48, {220, 120}, {100, 80}, nullptr, {{220, 120}, {130, 80}, {130, 120}, {100, 100}},
     {{110, 90}}, Box(100, 80, 220, 120), "lying bullet pointing left"},
    {49, {100, 40}, {130, 140}, nullptr, {{100, 55}, {100, 145}}, {{107, 85}},
     Box(100, 40, 114, 159), "upright chain: 4 links 15 wide and 30 long"},
};

// Drags too thin in one direction, or a picker count that leaves no room for a period, for which
// the tool must draw nothing. The dark, white and ink fields stay empty because only the tool, the
// two points, the picker and why are read.
const DragCase kNothing[] = {
    {35, {100, 100}, {104, 150}, nullptr, {}, {}, {}, "cart only 4 across"},
    {35, {100, 100}, {150, 96}, nullptr, {}, {}, {}, "cart only 4 down"},
    {37, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "boat without width"},
    {37, {100, 100}, {50, 100}, nullptr, {}, {}, {}, "boat without height"},
    {38, {100, 100}, {150, 110}, "50", {}, {}, {}, "spring with as many periods as pixels"},
    {40, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "track without height"},
    {42, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "inclined conveyor lying flat"},
    {42, {100, 100}, {100, 40}, nullptr, {}, {}, {}, "inclined conveyor standing upright"},
    {46, {100, 100}, {102, 150}, nullptr, {}, {}, {}, "weight 2 across"},
    {46, {100, 100}, {150, 95}, nullptr, {}, {}, {}, "weight 5 down"},
    {47, {100, 100}, {98, 150}, nullptr, {}, {}, {}, "pulley 2 across"},
    {47, {100, 100}, {150, 105}, nullptr, {}, {}, {}, "pulley 5 down"},
    {48, {100, 100}, {101, 150}, nullptr, {}, {}, {}, "bullet 1 across"},
    {48, {100, 100}, {150, 99}, nullptr, {}, {}, {}, "bullet 1 down"},
    {49, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "chain without width"},
    {49, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "chain without height"},
};
// clang-format on

} // namespace

TEST(MechanicsFigures, DrawTheirCornersAndEnds)
{
    for (const DragCase& c : kMechanics)
        ExpectDrawn(c);
}

TEST(MechanicsFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    for (const DragCase& c : kNothing)
        EXPECT_TRUE(IsAllWhite(DrawFigure(c.tool, c.from, c.to, c.picker))) << c.why;
}

TEST(MechanicsFigures, BoxFiguresLookTheSameFromEveryCorner)
{
    // Each tool draws the same box, 100..220 by 40..100, from all four corner orders and must give
    // identical pixels. The table's rows for the table, groove and track tools show those figures
    // turning over with the drag's direction, so they are not in this list.
    for (int tool : {35, 37, 46, 47, 49}) {
        const QImage downRight = DrawFigure(tool, {100, 40}, {220, 100});
        // Without this guard, two blank images would pass the equality checks below.
        EXPECT_FALSE(IsAllWhite(downRight)) << tool;
        EXPECT_TRUE(SamePixels(downRight, DrawFigure(tool, {220, 100}, {100, 40}))) << tool;
        EXPECT_TRUE(SamePixels(downRight, DrawFigure(tool, {220, 40}, {100, 100}))) << tool;
        EXPECT_TRUE(SamePixels(downRight, DrawFigure(tool, {100, 100}, {220, 40}))) << tool;
    }
}

TEST(ZigzagSpring, WholeNumberOfPeriodsGetsOneMore)
{
    // The drag is 100 wide and asks for 5 periods, so each period is 20 wide. Peaks sit at StartX
    // + 10 + 20k on the pointer's row 140, which gives 110, 130 and so on up to 210. The sixth
    // peak, at 210, belongs to a period beyond the fifth.
    const QImage image = DrawFigure(38, {100, 100}, {200, 140}, "5");
    for (int peak = 110; peak <= 210; peak += 20)
        EXPECT_EQ(PixelAt(image, peak, 140), kBlack) << "peak at " << peak;
    // The extra period returns to the start row at 100 + 6 * 20 = 220.
    EXPECT_EQ(PixelAt(image, 220, 100), kBlack) << "the sixth period ends at StartX + 120";
    // One column past 220 allows for the smooth pen's spread; a seventh period would reach much
    // further.
    EXPECT_LE(InkBounds(image).right(), 221);

    // A drag only 3 wide still draws. Compare the nothing table, where 50 periods squeezed into 50
    // pixels draw nothing.
    const QImage narrow = DrawFigure(38, {100, 50}, {103, 200}, "5");
    EXPECT_FALSE(IsAllWhite(narrow)) << "a tall drag draws however narrow it is";
}

TEST(Chain, LinksTouchAndTheLastReachesPastTheDrag)
{
    for (const auto& [from, to] :
         {std::pair<Pt, Pt>{{100, 100}, {200, 130}}, std::pair<Pt, Pt>{{200, 130}, {100, 100}}}) {
        // A drag 100 wide and 30 high makes links 30 long and 15 high. The loop runs while k <=
        // 100 / 30 = 3.33, which gives 4 links, so the last one ends at 100 + 4 * 30 = 220. That
        // puts the ink box at columns 100..219 and rows 100..114, whichever way the drag runs.
        const QImage image = DrawFigure(49, from, to);
        EXPECT_EQ(InkBounds(image), Box(100, 100, 219, 114)) << "4 links, the last to L + 120";
        // Neighbouring links meet at L + 30k, on the middle row 100 + 15 / 2, rounded to 107.
        for (int joint : {130, 160, 190})
            EXPECT_TRUE(Dark(image, {joint, 107})) << "links touch at " << joint;
    }
}

// Thin links, and links running far past the canvas: the picture is the one
// every link drawn in turn gives.
TEST(Chain, ThinLinksLookAsIfEveryLinkWereDrawn)
{
    struct Case
    {
        Pt from, to;
        int lineStyle;
    };
    // The fractional end coordinates make the link length non-integral, so each edge goes through
    // RoundHalfEven. The second case starts and ends far off the canvas, and the third is
    // vertical.
    const Case cases[] = {
        {{10, 100}, {590, 103.3f}, 4},
        {{-300, 50}, {900, 54.7f}, 4},
        {{100, 5}, {103.4f, 215}, 5},
    };
    for (const Case& c : cases) {
        const QImage image = DrawFigure(49, c.from, c.to, nullptr, c.lineStyle);
        Canvas expected;
        // Line style 6 gives width 4, style 5 gives 2 and anything else gives 1.
        expected.DrawWidth = c.lineStyle == 6 ? 4 : c.lineStyle == 5 ? 2 : 1;
        const double l = std::min(c.from.x, c.to.x), t = std::min(c.from.y, c.to.y);
        const double w = std::fabs(c.to.x - c.from.x), h = std::fabs(c.to.y - c.from.y);
        // For a wide drag, each link is h long and h/2 high, and k runs through floor(w / h)
        // inclusive. In the first case that is 580 / 3.3 = 175.8, so there are 176 links and the
        // last runs past the release point.
        if (w > h) {
            for (int k = 0; k <= w / h; ++k)
                expected.Ellipse(RoundHalfEven(l + k * h), RoundHalfEven(t),
                                 RoundHalfEven(l + (k + 1) * h), RoundHalfEven(t + h / 2));
        } else {
            // For a tall drag, links are w long and w/2 wide. In the third case, 210 / 3.4 = 61.8,
            // which gives 62 links.
            for (int k = 0; k <= h / w; ++k)
                expected.Ellipse(RoundHalfEven(l), RoundHalfEven(t + k * w),
                                 RoundHalfEven(l + w / 2), RoundHalfEven(t + (k + 1) * w));
        }
        EXPECT_FALSE(IsAllWhite(image)) << c.from.x << "," << c.from.y;
        EXPECT_TRUE(SamePixels(image, expected.Image())) << c.from.x << "," << c.from.y;
    }
}

// A spring dragged in from far off the canvas: the periods outside it are not
// drawn, yet the picture is the one every period drawn in turn gives.
TEST(ZigzagSpring, PeriodsOffTheCanvasChangeNothing)
{
    for (const auto& [from, to] :
         {std::pair<Pt, Pt>{{-700, 40}, {900, 180}}, std::pair<Pt, Pt>{{900, 180}, {-700, 40}}}) {
        // Picker 150 asks for 150 periods, and line style 5 goes with the 2-pixel pen set just
        // below.
        const QImage image = DrawFigure(38, from, to, "150", 5);
        Canvas expected;
        DrawingState pen;
        pen.PenWidth = 2;
        // The width of 1600 over 150 periods gives a period of 10.667 and a half of 5.333. The
        // value is computed in double, narrowed to float, and x then advances in float, so the
        // reference accumulates float rounding over all 150 periods.
        const float half = static_cast<float>(static_cast<double>(to.x - from.x) / 150 / 2);
        const float step = 2 * half;
        // When the drag runs right to left, step is negative and the loop counts down to to.x.
        // Each period is drawn as two strokes: out to the pointer's row at mid, then back to the
        // start row at next.
        for (float x = from.x; step > 0 ? x <= to.x : x >= to.x; x += step) {
            const float mid = static_cast<float>(static_cast<double>(x) + half);
            const float next = static_cast<float>(static_cast<double>(x) + 2.0 * half);
            DrawSmoothLine(expected, pen, x, from.y, mid, to.y);
            DrawSmoothLine(expected, pen, mid, to.y, next, from.y);
        }
        // A match shows that leaving out the periods beyond the canvas gives the same in-canvas
        // pixels as drawing all of them.
        EXPECT_TRUE(SamePixels(image, expected.Image())) << from.x;
    }
}

TEST(MechanicsFigures, DegenerateSidesDrawOnlyWhatIsLeft)
{
    // With no width, the track collapses to its start side: one column at x 100, with at least 99
    // dark pixels along rows 50..150.
    const QImage track = DrawFigure(40, {100, 50}, {100, 150});
    EXPECT_EQ(InkBounds(track).left(), 100) << "only the start side";
    EXPECT_EQ(InkBounds(track).right(), 100);
    EXPECT_GE(CountNonWhite(track), 99);

    // With no height, the belts and axles all land on row 100, and the ink spans exactly the
    // drag's columns.
    const QImage conveyor = DrawFigure(41, {100, 100}, {200, 100});
    EXPECT_EQ(InkBounds(conveyor), Box(100, 100, 200, 100)) << "belts and axles on one row";
    EXPECT_EQ(PixelAt(conveyor, 100, 100), kBlack);
    EXPECT_EQ(PixelAt(conveyor, 200, 100), kBlack);
}

TEST(PolygonsAndMechanics, CanvasAndSmoothPartsTakeTheUserColour)
{
    constexpr Colour kRed = 0x000000FF;
    struct Case
    {
        int tool;
        Pt from, to;
        // Both lists get the same red check; neither is optional.
        std::vector<QPoint> canvas, smooth; // parts drawn either way
    };
    const Case cases[] = {
        {26, {100, 50}, {200, 150}, {}, {{100, 50}, {200, 50}, {150, 150}}},
        {32, {200, 100}, {230, 140}, {{200, 100}}, {{250, 100}, {225, 100}}},
        {35, {100, 50}, {220, 110}, {{100, 50}, {220, 80}}, {{135, 95}, {215, 95}}},
        {36, {100, 50}, {220, 130}, {{100, 50}, {130, 130}}, {}},
        {37, {100, 50}, {220, 90}, {{150, 50}, {160, 90}}, {{220, 50}, {140, 90}}},
        {41, {100, 80}, {200, 140}, {{150, 80}, {150, 140}, {100, 110}}, {{230, 110}, {70, 110}}},
        {49, {100, 100}, {200, 130}, {{100, 107}, {130, 107}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case keeps one tool's colour and settings from reaching the
        // next.
        Editor editor;
        editor.PickColour(kRed);
        editor.ChooseTool(c.tool);
        editor.Drag(c.from, c.to);
        for (const QPoint& p : c.canvas)
            EXPECT_EQ(PixelAt(editor.CanvasImage(), p.x(), p.y()), kRed) << c.tool;
        for (const QPoint& p : c.smooth)
            EXPECT_EQ(PixelAt(editor.CanvasImage(), p.x(), p.y()), kRed) << c.tool;
    }
}

// Huge, tiny and fractional numbers in the picker and drags that collapse,
// run far off the canvas or make a sliver: every figure returns and leaves
// the pen as the user set it.
TEST(PolygonsAndMechanics, OddNumbersAndWildDragsNeitherHangNorTouchThePen)
{
    const char* numbers[] = {"1e308", "1e-50", "0.3"};
    // The drags are a click, a drag that runs far off the canvas, a sliver 0.001 high across the
    // width, and a corner-to-origin diagonal.
    const std::pair<Pt, Pt> drags[] = {
        {{300, 110}, {300, 110}},
        {{300, 110}, {-2500, 2400}},
        {{0, 100}, {600, 100.001f}},
        {{599, 219}, {0, 0}},
    };
    // Tools 26 through 49, each with 3 numbers and 4 drags, make 288 separate editors.
    for (int tool = 26; tool <= 49; ++tool) {
        for (const char* number : numbers) {
            for (const auto& [from, to] : drags) {
                Editor editor;
                editor.ChooseTool(tool);
                editor.TypePicker(PickerBox::SP, QString::fromLatin1(number));
                editor.ChooseLineStyle(5);
                editor.ChooseFillStyle(7);
                // Returning from Drag at all serves as the check against hanging. The expectations
                // below are the pen that the chosen line and fill styles set, which each figure
                // must hand back unchanged.
                editor.Drag(from, to);
                const Canvas& c = editor.ws().canvas;
                const DrawingState& s = editor.ws().state;
                EXPECT_EQ(c.DrawWidth, 2) << tool;
                EXPECT_EQ(c.DrawStyle, 0) << tool;
                EXPECT_EQ(c.FillStyle, 6) << tool;
                EXPECT_EQ(c.ForeColor, kBlack) << tool;
                EXPECT_EQ(s.PenWidth, 2) << tool;
                EXPECT_EQ(s.PenStyle, 0) << tool;
            }
        }
    }
}
