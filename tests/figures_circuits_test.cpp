/*
 * Checks the circuit-symbol tools 52 to 66, 71 and 72 by dragging them in an Editor and inspecting
 * the canvas pixels. Each kSymbols case lists pixels that must be dark, pixels that must stay
 * white and the box the ink must fill; ExpectDrawn checks all three. Each kNothing case is a drag
 * that must leave the canvas white. The remaining tests compare ring marks against a reference
 * drawn with DrawSmoothArc on a bare Canvas, and measure plate thickness, corner symmetry and
 * colour. They also count transformer half-loops with InkRuns and check that width, style, fill
 * and colour read back as the user set them after every drag.
 */
#include "figure_drag_support.h"
#include "figures/figure_arithmetic.h"
#include "raster/smooth_pen.h"

#include <cmath>
#include <span>
#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// clang-format off
const DragCase kSymbols[] = {
    {52, {100, 100}, {130, 140}, nullptr,
     {{50, 100}, {150, 100}, {100, 50}, {100, 150}, {100, 100}, {65, 65}, {134, 134}, {65, 135},
      {134, 66}},
     {{100, 120}, {120, 100}}, Box(50, 50, 150, 150), "lamp: an X whose ends lie on the ring"},
    {55, {300, 100}, {330, 140}, nullptr,
     {{250, 100}, {267, 100}, {332, 100}, {300, 67}, {300, 132}},
     {{262, 100}, {300, 62}, {320, 120}}, Box(250, 50, 350, 150), "plus sign, arms of 2r/3"},
    {56, {300, 100}, {330, 140}, nullptr, {{267, 100}, {332, 100}},
     {{262, 100}, {300, 80}, {300, 120}}, Box(250, 50, 350, 150), "minus sign"},
    {57, {300, 100}, {336, 148}, nullptr, {{300, 60}, {270, 130}, {330, 130}, {285, 100}, {315, 100}},
     {{300, 90}, {300, 130}}, Box(240, 40, 360, 160), "letter A in a ring of radius 60"},
    {58, {300, 100}, {336, 148}, nullptr, {{300, 140}, {270, 70}, {330, 70}},
     {{300, 100}, {300, 70}}, Box(240, 40, 360, 160), "letter V in a ring of radius 60"},
    {53, {100, 50}, {220, 110}, nullptr,
     {{100, 50}, {219, 50}, {130, 70}, {190, 70}, {100, 90}, {219, 90}, {160, 110}},
     {{100, 70}, {220, 110}, {160, 80}}, Box(100, 50, 220, 111), "level source: long, short, long, short"},
    {53, {100, 50}, {160, 170}, nullptr,
     {{100, 50}, {100, 169}, {120, 110}, {140, 50}, {140, 169}, {160, 110}},
     {{120, 60}, {160, 60}, {130, 110}}, Box(100, 50, 161, 169), "upright source: plates side by side"},
    {54, {100, 50}, {220, 90}, nullptr, {{100, 50}, {219, 50}, {100, 90}, {219, 90}},
     {{220, 50}, {220, 90}, {99, 90}, {160, 70}}, Box(100, 50, 219, 90),
     "capacitor: the second plate starts a pixel short of EX, so both cover the same columns"},
    {54, {220, 50}, {100, 90}, nullptr, {{101, 50}, {220, 50}, {101, 90}, {220, 90}},
     {{100, 50}, {100, 90}, {221, 90}}, Box(101, 50, 220, 90),
     "capacitor dragged left: second plate from EX + 1 toward SX + 1"},
    {54, {100, 50}, {130, 170}, nullptr, {{100, 50}, {100, 169}, {130, 50}, {130, 169}},
     {{100, 170}, {130, 170}, {130, 49}}, Box(100, 50, 130, 169), "upright capacitor"},
    {59, {100, 50}, {160, 90}, nullptr,
     {{100, 50}, {159, 50}, {115, 70}, {144, 70}, {120, 90}, {139, 90}},
     {{114, 70}, {145, 70}, {119, 90}, {140, 90}}, Box(100, 50, 159, 90), "ground: three bars"},
    {60, {100, 50}, {220, 90}, nullptr, {{220, 50}, {100, 70}, {98, 70}, {102, 70}, {222, 70}},
     {{160, 70}, {220, 90}}, Box(98, 50, 222, 72), "level switch: blade up to the far corner"},
    {60, {100, 50}, {140, 170}, nullptr, {{100, 170}, {120, 50}, {122, 50}, {122, 170}},
     {{140, 170}, {100, 50}}, Box(100, 48, 122, 172), "upright switch"},
    {62, {100, 50}, {220, 90}, nullptr, {{100, 70}, {220, 60}, {222, 50}, {222, 90}},
     {{220, 70}, {160, 50}}, Box(98, 48, 222, 92), "two-way switch: blade stops short"},
    {62, {100, 50}, {140, 170}, nullptr, {{120, 50}, {110, 170}, {98, 170}, {142, 170}},
     {{100, 50}, {140, 50}}, Box(98, 48, 142, 172), "upright two-way switch"},
    {63, {100, 50}, {220, 90}, nullptr, {{100, 50}, {220, 40}, {100, 90}, {220, 80}, {222, 90}},
     {{220, 65}}, Box(98, 40, 222, 92), "double switch: the first blade leaves the box"},
    {63, {100, 50}, {140, 170}, nullptr, {{100, 50}, {90, 170}, {140, 50}, {130, 170}},
     {{120, 110}}, Box(90, 48, 142, 172), "upright double switch"},
    {61, {100, 50}, {140, 170}, nullptr,
     {{100, 50}, {100, 169}, {100, 110}, {140, 50}, {140, 170}, {140, 110}},
     {{120, 110}, {120, 60}}, Box(100, 50, 140, 170), "upright diode pointing at the bar"},
    {61, {100, 50}, {220, 90}, nullptr,
     {{100, 50}, {219, 50}, {160, 50}, {100, 90}, {160, 90}, {220, 90}},
     {{160, 70}, {110, 60}}, Box(100, 50, 220, 90), "level diode pointing at the bar"},
    {64, {100, 50}, {164, 170}, nullptr,
     {{100, 80}, {116, 140}, {148, 80}, {164, 140}, {108, 50}, {156, 50}, {108, 170}, {155, 170},
      {108, 65}, {156, 155}},
     {{100, 50}, {164, 170}, {132, 110}, {108, 110}}, Box(100, 50, 164, 170),
     "upright parallel resistors"},
    {64, {100, 50}, {220, 114}, nullptr,
     {{130, 50}, {190, 66}, {130, 114}, {190, 98}, {100, 58}, {100, 106}, {100, 82}, {220, 58},
      {220, 105}, {219, 106}},
     {{100, 50}, {220, 114}, {160, 82}}, Box(100, 50, 220, 114), "lying parallel resistors"},
    {65, {100, 50}, {140, 170}, nullptr, {{100, 50}, {140, 90}, {100, 130}, {140, 170}, {120, 110}},
     {{100, 110}, {120, 70}}, Box(100, 50, 140, 170), "upright series resistors"},
    {65, {100, 50}, {220, 90}, nullptr, {{100, 50}, {140, 90}, {160, 70}, {180, 50}, {220, 90}},
     {{160, 50}, {120, 70}}, Box(100, 50, 220, 90), "lying series resistors"},
    {66, {100, 50}, {164, 178}, nullptr,
     {{148, 50}, {164, 146}, {156, 178}, {100, 178}, {100, 98}, {148, 98}, {138, 96}, {138, 100}},
     {{156, 100}, {120, 120}, {138, 94}}, Box(100, 50, 164, 178), "upright rheostat"},
    {66, {164, 178}, {100, 50}, nullptr,
     {{116, 82}, {100, 178}, {108, 50}, {164, 50}, {164, 130}, {116, 130}, {126, 128}, {126, 132}},
     {{108, 130}, {140, 100}}, Box(100, 50, 164, 178), "rheostat dragged up-left: arrow still at the box"},
    {66, {100, 50}, {228, 114}, nullptr,
     {{100, 98}, {196, 114}, {228, 106}, {228, 50}, {148, 50}, {148, 98}, {146, 88}, {150, 88}},
     {{120, 70}, {144, 88}}, Box(100, 50, 228, 114), "lying rheostat"},
    {71, {100, 50}, {200, 150}, nullptr, {{100, 50}, {199, 50}, {200, 100}, {200, 149}},
     {{100, 150}, {150, 100}, {200, 150}}, Box(100, 50, 200, 149), "wire: level leg first"},
    {71, {100, 50}, {100, 150}, nullptr, {{100, 50}, {100, 149}}, {}, Box(100, 50, 100, 149),
     "wire dragged straight down: only the upright leg"},
    {72, {100, 20}, {200, 200}, nullptr,
     {{100, 20}, {139, 20}, {140, 37}, {150, 20}, {150, 199}, {160, 37}, {200, 200}, {102, 200}},
     {{120, 110}, {180, 110}}, Box(98, 18, 202, 202), "transformer: core, leads and terminals"},
};

// Every drag here is at most a few pixels across one axis, for example the level switch from
// (100,100) to (200,104) is only 4 high; the expected sets and box are empty because only
// IsAllWhite is checked.
const DragCase kNothing[] = {
    {53, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "source without width"},
    {53, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "source without height"},
    {60, {100, 100}, {200, 104}, nullptr, {}, {}, {}, "level switch only 4 high"},
    {60, {100, 100}, {96, 200}, nullptr, {}, {}, {}, "upright switch only 4 wide"},
    {61, {100, 100}, {200, 102}, nullptr, {}, {}, {}, "diode only 2 high"},
    {61, {100, 100}, {98, 200}, nullptr, {}, {}, {}, "diode only 2 wide"},
    {62, {100, 100}, {200, 96}, nullptr, {}, {}, {}, "two-way switch only 4 high"},
    {62, {100, 100}, {104, 200}, nullptr, {}, {}, {}, "upright two-way switch only 4 wide"},
    {63, {100, 100}, {200, 105}, nullptr, {}, {}, {}, "double switch only 5 high"},
    {63, {100, 100}, {95, 200}, nullptr, {}, {}, {}, "upright double switch only 5 wide"},
    {64, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "parallel resistors without width"},
    {64, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "parallel resistors without height"},
    {65, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "series resistors without width"},
    {65, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "series resistors without height"},
    {66, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "rheostat without width"},
    {66, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "rheostat without height"},
    {72, {100, 20}, {109, 200}, nullptr, {}, {}, {}, "transformer 9 wide"},
    {72, {200, 200}, {100, 191}, nullptr, {}, {}, {}, "transformer 9 high"},
};
// clang-format on

// Rows of [y0, y1] that hold ink between columns x0 and x1, counted as runs:
// one run per bump of a winding whose tips reach into the columns.
int InkRuns(const QImage& image, int x0, int x1, int y0, int y1)
{
    // A run starts at each row that has ink after a row without it, so dark rows 40 to 42, a white
    // row 43 and a dark row 44 give two runs.
    int runs = 0;
    bool inRun = false;
    for (int y = y0; y <= y1; ++y) {
        bool dark = false;
        for (int x = x0; x <= x1; ++x)
            dark = dark || PixelAt(image, x, y) != kWhite;
        // Only a white-to-dark change adds a run, so a half-loop several rows thick is counted
        // once.
        runs += dark && !inRun;
        inRun = dark;
    }
    return runs;
}

// Picks tool 72 before typing the primary (SP) and secondary (SZ) counts, then sets an optional
// line style and drags; the returned copy() stays valid after the local editor is destroyed.
QImage DrawTransformer(Pt from, Pt to, const QString& sp, const QString& sz, int lineStyle = 0)
{
    Editor editor;
    editor.ChooseTool(72);
    editor.TypePicker(PickerBox::SP, sp);
    editor.TypePicker(PickerBox::SZ, sz);
    if (lineStyle)
        editor.ChooseLineStyle(lineStyle);
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

} // namespace

// Each symbol case is checked for its dark pixels, white pixels and ink box in one ExpectDrawn
// call.
TEST(CircuitFigures, DrawTheirPlatesContactsAndEnds)
{
    for (const DragCase& c : kSymbols)
        ExpectDrawn(c);
}

// The case's picker text is passed on, so any picker-dependent case is drawn with it.
TEST(CircuitFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    for (const DragCase& c : kNothing)
        EXPECT_TRUE(IsAllWhite(DrawFigure(c.tool, c.from, c.to, c.picker))) << c.why;
}

// With the pointer still on the press point there is no ring, yet the mark
// inside is drawn at that tiny size.
TEST(CircuitFigures, CentredSymbolsWithoutRingKeepTheirTinyMark)
{
    // A one-pixel drag gives a ring radius of about 1, which draws no ring, only the inner mark.
    for (int tool : {52, 55, 56, 57, 58}) {
        const QImage image = DrawFigure(tool, {100, 100}, {101, 100});
        EXPECT_FALSE(IsAllWhite(image)) << tool;
        // The mark must stay within two pixels of the press point (100,100).
        EXPECT_TRUE(Box(98, 98, 102, 102).contains(InkBounds(image))) << tool;
    }
}

// The marks inside the ring take the radius the kernel hands back: with a
// wide pen they are drawn smaller than the drag length (by 2.14626 pixels at
// the 4-pixel pen), so they stop short of the outermost pass.
TEST(CircuitFigures, MarksInsideAWideRingShrinkWithItsInnermostPass)
{
    // radius is the innermost ring radius the kernel is expected to return for this pen width.
    struct Case
    {
        int tool;
        int lineStyle, width;
        float radius;
    };
    const Case cases[] = {
        {56, 6, 4, 60 - 2.14626f},
        {56, 5, 2, 60 - 0.41421f},
        {52, 6, 4, 60 - 2.14626f},
        {52, 4, 1, 60},
    };
    for (const Case& c : cases) {
        // The drag from (300,110) to (336,158) has dx 36 and dy 48, so its length and the
        // requested radius are 60.
        const QImage image = DrawFigure(c.tool, {300, 110}, {336, 158}, nullptr, c.lineStyle);
        Canvas expected;
        expected.DrawWidth = c.width;
        DrawingState pen;
        pen.PenWidth = static_cast<std::int16_t>(c.width);
        // ring starts at the drag length and is passed by reference; DrawSmoothArc writes back the
        // radius of its innermost pass, which the next check compares against the expected shrink.
        float ring = 60;
        DrawSmoothArc(expected, pen, 300, 110, ring, 0, 360);
        EXPECT_NEAR(ring, c.radius, 1e-4);
        // k is half of 1.414, so for r = 60 the X's ends start at 300 - 42.42 and run 84.84 pixels
        // on each axis, landing on the ring at 45 degrees.
        const double r = c.radius, k = 1.414 / 2;
        if (c.tool == 56) {
            // The minus bar starts 2r/3 left of the centre and runs 4r/3 to the right, so it is
            // centred on the ring.
            expected.LineBy(P(300 - 2 * r / 3, 110), P(4 * r / 3, 0));
        } else {
            expected.LineBy(P(300 - k * r, 110 - k * r), P(1.414 * r, 1.414 * r));
            expected.LineBy(P(300 - k * r, 110 + k * r), P(1.414 * r, -1.414 * r));
        }
        EXPECT_TRUE(SamePixels(image, expected.Image())) << c.tool << " width " << c.width;
    }
}

// The short plates take twice the user's width; the width is the user's again
// afterwards, for every width of the style bar.
TEST(SourceSymbol, ShortPlatesAreTwiceAsThickAndThePenComesBack)
{
    struct Case
    {
        int lineStyle, width;
    };
    // Line styles 4, 5 and 6 give widths 1, 2 and 4.
    for (const Case& c : {Case{4, 1}, Case{5, 2}, Case{6, 4}}) {
        Editor editor;
        editor.ChooseLineStyle(c.lineStyle);
        editor.ChooseTool(53);
        editor.Drag({100, 40}, {220, 130});
        const QImage& image = editor.CanvasImage();
        // Counts the dark pixels in column x between rows y0 and y1, which is the stroke thickness
        // of a level plate crossing that column.
        const auto thickness = [&](int x, int y0, int y1) {
            int dark = 0;
            for (int y = y0; y <= y1; ++y)
                dark += Dark(image, {x, y});
            return dark;
        };
        // The drag starts at y = 40, so the first, long plate lies inside rows 30 to 50 at the
        // user's width.
        EXPECT_EQ(thickness(160, 30, 50), c.width) << "long plate, width " << c.width;
        EXPECT_EQ(thickness(160, 60, 80), 2 * c.width) << "short plate, width " << c.width;
        EXPECT_EQ(thickness(160, 120, 140), 2 * c.width) << "last plate, width " << c.width;
        // Both the canvas width and the drawing state's pen width must be back at the user's width
        // once the doubled plates are drawn.
        EXPECT_EQ(editor.ws().canvas.DrawWidth, c.width);
        EXPECT_EQ(editor.ws().state.PenWidth, c.width);
    }
}

TEST(CircuitFigures, BoxFiguresLookTheSameFromEveryCorner)
{
    // Ground (59) and transformer (72) must give the same pixels whichever corner of the box from
    // (100,40) to (220,200) the drag starts from.
    for (int tool : {59, 72}) {
        const QImage downRight = DrawFigure(tool, {100, 40}, {220, 200});
        // A white image would match itself from every corner, so a non-empty picture is required
        // first.
        EXPECT_FALSE(IsAllWhite(downRight)) << tool;
        EXPECT_TRUE(SamePixels(downRight, DrawFigure(tool, {220, 200}, {100, 40}))) << tool;
        EXPECT_TRUE(SamePixels(downRight, DrawFigure(tool, {220, 40}, {100, 200}))) << tool;
        EXPECT_TRUE(SamePixels(downRight, DrawFigure(tool, {100, 200}, {220, 40}))) << tool;
    }
}

TEST(CircuitFigures, CanvasAndSmoothPartsTakeTheUserColour)
{
    constexpr Colour kRed = 0x000000FF;
    struct Case
    {
        int tool;
        Pt from, to;
        // Both lists are checked the same way; they only record which drawing path lays down each
        // pixel.
        std::vector<QPoint> canvas, smooth; // parts drawn either way
    };
    const Case cases[] = {
        {52, {100, 100}, {130, 140}, {{100, 100}, {65, 65}}, {{50, 100}, {150, 100}}},
        {57, {300, 100}, {336, 148}, {}, {{300, 60}, {285, 100}, {360, 100}}},
        {60, {100, 50}, {220, 90}, {}, {{220, 50}, {102, 70}, {222, 70}}},
        {62, {100, 50}, {220, 90}, {{222, 50}, {222, 90}}, {{220, 60}}},
        {61, {100, 50}, {140, 170}, {{100, 50}, {140, 110}}, {{100, 110}}},
        {66, {100, 50}, {164, 178}, {{148, 50}, {100, 178}}, {{138, 96}, {148, 98}}},
        {72, {100, 20}, {200, 200}, {{100, 20}, {150, 110}}, {}},
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.PickColour(kRed);
        editor.ChooseTool(c.tool);
        editor.Drag(c.from, c.to);
        // Every listed pixel must be exactly the picked red, with no blending towards another
        // colour.
        for (const QPoint& p : c.canvas)
            EXPECT_EQ(PixelAt(editor.CanvasImage(), p.x(), p.y()), kRed) << c.tool;
        for (const QPoint& p : c.smooth)
            EXPECT_EQ(PixelAt(editor.CanvasImage(), p.x(), p.y()), kRed) << c.tool;
    }
}

// The primary's half circles bulge right from x = 180 toward the core at
// x = 200, the secondary's half ellipses left from x = 220, both 72 / N1
// deep; the rows where their tips reach count the half-loops.
TEST(TransformerSymbol, WindingsHaveTheirPickedTurns)
{
    struct Case
    {
        const char *sp, *sz;
        int primary, secondary;
        // For N1 = 10, 72 / 10 = 7.2 gives a tip column of 187.
        int primaryTip; // 180 + 72 / N1, rounded down
        const char* why;
    };
    const Case cases[] = {
        {"10", "5", 10, 5, 187, "the start counts"},
        {"6", "8", 6, 8, 192, "more turns on the secondary"},
        {"4", "1", 4, 1, 198, "a single secondary half-loop"},
        {"11", "4", 10, 4, 186, "single-precision steps carry the eleventh centre past the end"},
        {"0", "-3", 5, 5, 194, "the picker turns counts that are not positive into 5"},
    };
    for (const Case& c : cases) {
        const QImage image = DrawTransformer({100, 20}, {300, 200}, QString::fromLatin1(c.sp),
                                             QString::fromLatin1(c.sz));
        // The secondary tips mirror the primary tips about the core at x = 200, so 187 becomes
        // 213.
        const int secondaryTip = 400 - c.primaryTip;
        // Two columns are scanned so that a tip falling between 186 and 187 after rounding is
        // still seen; rows 38 to 182 stay clear of the leads' ends.
        EXPECT_EQ(InkRuns(image, c.primaryTip - 1, c.primaryTip, 38, 182), c.primary) << c.why;
        EXPECT_EQ(InkRuns(image, secondaryTip, secondaryTip + 1, 38, 182), c.secondary) << c.why;
        // Column 199 sits just left of the core, so any ink there would mean a half-loop overlaps
        // it.
        for (int y = 38; y <= 182; ++y)
            EXPECT_EQ(PixelAt(image, 199, y), kWhite) << c.why << ": no half-loop reaches the core";
    }
}

// Counts far beyond what a winding can show are held at a turn per four rows
// of the tallest canvas: the windings fill their stretch of the leads; a count
// so small that one turn is endlessly tall leaves both windings out.
TEST(TransformerSymbol, ExtremeCountsStayBoundedAndDrawable)
{
    // Each string is typed into both pickers; the checks need the winding lines at x = 180 and x =
    // 220, the core at x = 200, and white at x = 190 between the primary and the core.
    for (const char* count : {"1e9", "1e308", "4096", "99999"}) {
        const QImage image = DrawTransformer({100, 20}, {300, 200}, QString::fromLatin1(count),
                                             QString::fromLatin1(count));
        EXPECT_TRUE(Dark(image, {180, 110})) << count;
        EXPECT_TRUE(Dark(image, {220, 110})) << count;
        EXPECT_TRUE(Dark(image, {200, 110})) << "core, " << count;
        EXPECT_EQ(PixelAt(image, 190, 110), kWhite) << count;
    }
    // On a drag 40000 pixels tall the held windings still show their loops.
    const Pt top{100, -20000}, bottom{300, 20000};
    // Counts of 1e308 and 1e9 draw the same pixels as 4096, while 4095 on either winding draws
    // different ones, so each winding is held at exactly 4096.
    const QImage capped = DrawTransformer(top, bottom, "4096", "4096");
    EXPECT_TRUE(SamePixels(capped, DrawTransformer(top, bottom, "1e308", "1e9")));
    EXPECT_FALSE(SamePixels(capped, DrawTransformer(top, bottom, "4095", "4096")));
    EXPECT_FALSE(SamePixels(capped, DrawTransformer(top, bottom, "4096", "4095")));
    // A primary count of 1e-300 must leave both winding areas empty, although the secondary count
    // of 5 is ordinary, while the core is still drawn.
    const QImage endless = DrawTransformer({100, 20}, {300, 200}, "1e-300", "5");
    EXPECT_EQ(CountNonWhite(endless, Box(101, 39, 199, 181)), 0) << "no primary half-loop";
    EXPECT_EQ(CountNonWhite(endless, Box(201, 39, 299, 181)), 0) << "no secondary half-loop";
    EXPECT_TRUE(Dark(endless, {200, 110})) << "the core stays";
}

// Drags that collapse, run far off the canvas or make a sliver, and for the
// transformer huge, tiny and odd counts: every figure returns and leaves the
// pen as the user set it.
TEST(CircuitFigures, OddCountsAndWildDragsNeitherHangNorTouchThePen)
{
    // The drags include a click without movement, a move far off the canvas in each direction, a
    // drag 0.001 pixels tall, and a vertical sliver half a pixel wide and 1e9 tall.
    const std::pair<Pt, Pt> drags[] = {
        {{300, 110}, {300, 110}},    {{300, 110}, {-2500, 2400}}, {{0, 100}, {600, 100.001f}},
        {{599, 219}, {0, 0}},        {{300, 110}, {1e6f, -1e6f}}, {{-1e9f, 100}, {1e9f, 120}},
        {{100, -1e6f}, {140, 1e6f}}, {{300, 10}, {300.5f, 1e9f}},
    };
    // The counts cover huge, tiny, fractional, zero, negative, infinite, not-a-number and
    // non-numeric picker text.
    const char* counts[] = {"1e308", "1e9", "1e-300", "0.3", "0", "-5", "inf", "nan", "abc"};
    // A single null entry gives every tool other than 72 one pass without typing into the pickers.
    const char* startCount[] = {nullptr};
    const int tools[] = {52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 71, 72};
    for (int tool : tools) {
        // Only the transformer iterates over the odd counts.
        for (const char* count :
             tool == 72 ? std::span<const char*>(counts) : std::span<const char*>(startCount)) {
            for (const auto& [from, to] : drags) {
                Editor editor;
                editor.ChooseTool(tool);
                if (count) {
                    editor.TypePicker(PickerBox::SP, QString::fromLatin1(count));
                    editor.TypePicker(PickerBox::SZ, QString::fromLatin1(count));
                }
                editor.ChooseLineStyle(5);
                editor.ChooseFillStyle(7);
                editor.Drag(from, to);
                const Canvas& c = editor.ws().canvas;
                const DrawingState& s = editor.ws().state;
                // Line style 5 and fill choice 7 read back as width 2, style 0 and fill 6 in the
                // canvas and state, and the figure must leave these values and the black colour
                // unchanged.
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
