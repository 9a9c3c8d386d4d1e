#include "figure_drag_support.h"
#include "figures/families.h"
#include "raster/float_walk.h"

#include <string>
#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A tool with the texts typed into the picker's three boxes (SP the count or
// exponent or base, SZ the vertical shift, CS the horizontal shift) and a
// button of the line-style bar.
struct Picked
{
    int tool;
    const char* sp = nullptr;
    const char* sz = nullptr;
    const char* cs = nullptr;
    int lineStyle = 0;
};

Editor& Prepare(Editor& editor, const Picked& s)
{
    editor.ChooseTool(s.tool);
    if (s.sp)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(s.sp));
    if (s.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromLatin1(s.sz));
    if (s.cs)
        editor.TypePicker(PickerBox::CS, QString::fromLatin1(s.cs));
    if (s.lineStyle)
        editor.ChooseLineStyle(s.lineStyle);
    return editor;
}

QImage Draw(const Picked& s, Pt from, Pt to)
{
    Editor editor;
    Prepare(editor, s).Drag(from, to);
    return editor.CanvasImage().copy();
}

struct CurveCase
{
    Picked setup;
    Pt from, to;
    QRect ink; // exactly
    std::vector<QPoint> dark, white;
    const char* why;
};

// clang-format off
const CurveCase kCurves[] = {
    {{102}, {100, 50}, {200, 150}, Box(100, 50, 201, 152), {{100, 50}, {150, 75}, {200, 150}},
     {{150, 100}}, "half parabola from the vertex at S through E, one step past it"},
    {{102}, {200, 150}, {100, 50}, Box(100, 50, 201, 150), {{200, 150}, {150, 125}, {101, 51}},
     {{150, 100}}, "dragged back: vertex at S, through E; the first piece reaches one step right of S"},
    {{103}, {100, 50}, {200, 150}, Box(100, 50, 202, 151), {{100, 50}, {125, 100}, {200, 150}},
     {{150, 100}}, "the same with the axes exchanged"},
    {{104}, {100, 50}, {200, 150}, Box(100, 50, 204, 151), {{100, 100}, {200, 50}, {200, 150}},
     {{150, 100}}, "whole parabola from the start column's middle through both pointer corners"},
    {{105}, {100, 50}, {200, 150}, Box(100, 50, 201, 154), {{150, 50}, {100, 150}, {200, 150}},
     {{150, 100}}, "whole parabola from the start row's middle through both lower corners"},
    {{106}, {100, 50}, {200, 70}, Box(108, 59, 201, 162), {{108, 161}, {150, 70}, {200, 60}},
     {{107, 161}, {150, 100}},
     "first piece (S + 8, S + 111.1)-(S + 9, S + 100), last (S + 100, S + 9.9)-(S + 101, S + 9.8)"},
    {{106}, {300, 50}, {310, 150}, Box(188, 58, 291, 151), {{189, 58}, {280, 100}, {290, 150}},
     {{310, 100}}, "an upright drag runs down, left of the start"},
    {{108}, {100, 50}, {150, 150}, Box(50, 50, 150, 150), {{100, 50}, {150, 62}, {50, 87}, {100, 150}},
     {{50, 62}}, "two periods down the drag, first swing toward the pointer's column"},
    {{108}, {100, 150}, {150, 50}, Box(50, 50, 150, 150), {{100, 50}, {50, 62}, {150, 87}, {100, 150}},
     {{150, 62}}, "dragged up, the phase runs backward: first swing away"},
    {{107}, {100, 50}, {120, 150}, Box(88, 50, 112, 150), {{110, 50}}, {{100, 100}},
     "upright coil round the start column, |DX| / 2 in radius"},
    {{117}, {300, 110}, {380, 110}, Box(258, 48, 380, 134), {{380, 110}, {300, 50}, {260, 110}}, {{340, 110}},
     "one turn from S: rightward, down, left, up, out to the drag length"},
    {{117, "2"}, {300, 110}, {380, 110}, Box(239, 39, 380, 161), {{340, 110}, {380, 110}}, {{360, 110}},
     "two turns cross the start row at half and at the whole drag length"},
    {{117}, {300, 50}, {300, 130}, Box(238, 8, 324, 130), {{300, 130}, {320, 50}, {300, 10}}, {{300, 90}},
     "taller than wide: downward, right, up, left"},
};
// clang-format on

} // namespace

TEST(CurveFigures, DrawWhereTheDragPutsThem)
{
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(std::to_string(c.setup.tool) + ": " + c.why);
        const QImage image = Draw(c.setup, c.from, c.to);
        EXPECT_EQ(InkBounds(image), c.ink);
        for (const QPoint& p : c.dark)
            EXPECT_TRUE(Dark(image, p)) << "dark at " << p.x() << "," << p.y();
        for (const QPoint& p : c.white)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kWhite) << "white at " << p.x() << "," << p.y();
    }
}

TEST(CurveFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    struct Case
    {
        Picked setup;
        Pt from, to;
        const char* why;
    };
    const Case cases[] = {
        {{102}, {100, 100}, {100, 150}, "half parabola without width"},
        {{103}, {100, 100}, {150, 100}, "half parabola without height"},
        {{104}, {100, 100}, {101.5f, 150}, "parabola narrower than 2"},
        {{105}, {100, 100}, {150, 98.5f}, "parabola shorter than 2"},
        {{106}, {100, 100}, {150, 100.5f}, "hyperbola less than a pixel high"},
        {{107}, {100, 100}, {104, 150}, "helix narrower than 5"},
        {{108}, {100, 100}, {150, 100}, "vertical wave without height"},
        {{117}, {100, 100}, {102, 102}, "spiral shorter than 3"},
        {{118}, {100, 100}, {104, 150}, "power graph narrower than 5: not even the axes"},
        {{119}, {100, 100}, {150, 104}, "exponential graph shorter than 5"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsAllWhite(Draw(c.setup, c.from, c.to))) << c.setup.tool << ": " << c.why;
}

// A dashed or dotted pen turns the curves into smooth points every second
// step: on whole columns, so the columns between stay white.
// A dashed pen dashes the curves along their path, the pattern running on
// from piece to piece: a flat half parabola by columns, a slim upright wave
// by rows.
TEST(CurveFigures, DashedPenStylesDashTheCurves)
{
    const QImage solid = Draw({102}, {100, 50}, {300, 70});
    const QImage wave = Draw({108}, {100, 10}, {108, 210});
    for (int lineStyle : {1, 2, 3}) {
        const QImage dashed =
            Draw({102, nullptr, nullptr, nullptr, lineStyle}, {100, 50}, {300, 70});
        EXPECT_TRUE(InkWithin(dashed, solid)) << lineStyle;
        ExpectDashRuns(ColumnRuns(dashed, 100, 300), lineStyle);
        const QImage dashedWave =
            Draw({108, nullptr, nullptr, nullptr, lineStyle}, {100, 10}, {108, 210});
        EXPECT_TRUE(InkWithin(dashedWave, wave)) << lineStyle;
        ExpectDashRuns(ColumnRuns(dashedWave, 10, 210, true), lineStyle);
    }
}

// The graphs are drawn into the axes of tool 16: where the curve stays off
// the axes, the picture is tool 16's plus the curve.
TEST(FunctionGraphs, PowerGraphs)
{
    struct Case
    {
        Picked setup;
        std::vector<QPoint> dark, white;
        const char* why;
    };
    // Drag box 200 x 200 round (200, 110): u = (x - 200) / 10, cut at |v| < 100.
    const Case cases[] = {
        {{118},
         {{200, 110}, {150, 85}, {250, 85}, {102, 14}},
         {{150, 135}, {100, 10}},
         "n = 2: vertex at the centre, opening up, cut half the drag height up"},
        {{118, "2.5"},
         {{250, 54}, {200, 110}},
         {{150, 85}, {150, 135}},
         "n = 2.5: no value left of the vertex, those points are left out"},
        {{118, "3", "-20", "40"},
         {{240, 130}, {260, 130 - 8}, {220, 138}},
         {{240, 100}},
         "n = 3, vertex shifted 40 right and 20 down"},
        {{118, "1", "30", "20"},
         {{260, 70}, {180, 150}, {220, 95}},
         {{140, 170}, {221, 95}},
         "n = 1: the line of slope 1 through (mx + a, my); the first piece joins the origin"},
        {{118, "1e308", "20"},
         {{205, 90}, {195, 90}},
         {{215, 90}, {185, 90}},
         "n at the single limit: zero inside |u| < 1, cut outside"},
    };
    const QImage axes = Draw({16}, {100, 10}, {300, 210});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QImage image = Draw(c.setup, {100, 10}, {300, 210});
        for (const QPoint& p : c.dark)
            EXPECT_TRUE(Dark(image, p)) << "dark at " << p.x() << "," << p.y();
        for (const QPoint& p : c.white)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kWhite) << "white at " << p.x() << "," << p.y();
        for (int y = 10; y <= 210; y += 40)
            EXPECT_EQ(PixelAt(image, 200, y), PixelAt(axes, 200, y)) << "the y axis at " << y;
    }
}

TEST(FunctionGraphs, ExponentialGraphs)
{
    const Pt from{100, 10}, to{300, 210};
    const QImage axes = Draw({16}, from, to);
    EXPECT_TRUE(SamePixels(Draw({119, "1"}, from, to), axes))
        << "C = 1: a constant two pixels above the box, never drawn";
    EXPECT_TRUE(SamePixels(Draw({119, "0.5"}, from, to), axes))
        << "C < 1 falls from above the box toward its right edge: nothing inside";

    const QImage below = Draw({119, "1", "-10"}, from, to);
    EXPECT_EQ(CountNonWhite(below, QRect(0, 18, 600, 1)), 201) << "b = -10: row top + 8";
    EXPECT_EQ(InkBounds(below), InkBounds(axes));

    const QImage rising = Draw({119}, from, to);
    EXPECT_TRUE(Dark(rising, {299, 10})) << "C = 2 reaches the top at the right edge";
    EXPECT_TRUE(Dark(rising, {200, 107})) << "C^(-0.5 W / q) of the half height above oy - 2";
    EXPECT_EQ(PixelAt(rising, 150, 60), kWhite);

    // Both powers overflow for a huge base; their quotient, the base to the
    // power (x - right) / q, is zero left of the right edge and one on it.
    const QImage huge = Draw({119, "1e308"}, from, to);
    EXPECT_TRUE(Dark(huge, {150, 108})) << "y = oy - 2 across the box";
    EXPECT_GE(CountNonWhite(huge, QRect(299, 10, 2, 90)), 90) << "the last piece rises to the top";
}

// Counts, exponents, bases and shifts typed into the picker: every figure
// returns at once, leaves the pen as it was, and the counts beyond the caps
// draw what the cap draws.
TEST(CurveFigures, PickerNumbersNeitherHangNorTouchThePen)
{
    const char* texts[] = {"0", "-5", "1e9", "1e308", "-1e308", "inf", "nan", "3x", "1e-50", "0.3"};
    const std::pair<Pt, Pt> drags[] = {
        {{300, 110}, {380, 180}},
        {{300, 110}, {-2500, 2400}},
        {{590, 5}, {1e6f, 2e6f}},
        {{10, 210}, {1e9f, -1e9f}},
    };
    for (int tool : {107, 108, 117, 118, 119}) {
        for (const char* text : texts) {
            for (const auto& [from, to] : drags) {
                Editor editor;
                Prepare(editor, {tool, text, text, text, 5});
                editor.ChooseFillStyle(7);
                editor.Drag(from, to);
                const Canvas& c = editor.ws().canvas;
                const DrawingState& s = editor.ws().state;
                EXPECT_EQ(c.DrawWidth, 2) << tool << " " << text;
                EXPECT_EQ(c.DrawStyle, 0) << tool << " " << text;
                EXPECT_EQ(c.FillStyle, 6) << tool << " " << text;
                EXPECT_EQ(s.PenWidth, 2) << tool << " " << text;
                EXPECT_EQ(s.PenStyle, 0) << tool << " " << text;
            }
        }
    }
    struct Capped
    {
        int tool;
        const char* beyond;
        const char* cap;
        Pt from, to;
    };
    const Capped capped[] = {
        {108, "1e9", "50", {100, 10}, {200, 210}},
        {117, "1e308", "50", {300, 110}, {500, 150}},
        {107, "1e308", "10000", {100, 10}, {120, 210}},
    };
    for (const Capped& c : capped)
        EXPECT_TRUE(
            SamePixels(Draw({c.tool, c.beyond}, c.from, c.to), Draw({c.tool, c.cap}, c.from, c.to)))
            << c.tool;
}

// Curves running off the canvas: what shows on it is what the same drag shows
// on a canvas large enough to hold much more of the curve, so the parts left
// out as unable to reach the bitmap are only those.
TEST(CurveFigures, PartsBeyondTheCanvasAreSkippedWithoutLoss)
{
    struct Case
    {
        Picked setup;
        Pt from, to;
    };
    const Case cases[] = {
        {{102}, {10, 10}, {2000, 1500}},
        {{102}, {590, 200}, {-1500, -1200}},
        {{103}, {10, 10}, {1500, 2000}},
        {{104}, {300, 10}, {-200, 1200}},
        {{105}, {10, 200}, {1800, -1000}},
        {{105, nullptr, nullptr, nullptr, 2}, {10, 200}, {1800, -1000}},
        {{106}, {5, 10}, {2500, 100}},
        {{106}, {590, 5}, {600, 3000}},
        {{107}, {300, 10}, {330, 3000}},
        {{107}, {10, 100}, {3000, 140}},
        {{107}, {300, 10}, {1300, 3000}},
        {{107, "3"}, {10, 100}, {3000, 1500}},
        {{107, "40", nullptr, nullptr, 6}, {590, 200}, {-900, -2500}},
        {{108}, {300, 10}, {350, 2000}},
        {{108}, {300, 10}, {2000, 215}},
        {{117}, {300, 110}, {2000, 500}},
        {{118, "2", "0", "1700"}, {590, 100}, {-3000, 140}},
        {{118, "2", "0", "-400"}, {10, 20}, {590, 200}},
        {{118, "1", "-700", "400"}, {10, 20}, {590, 200}},
        {{118, "1", "160", "-590"}, {300, 10}, {2000, 210}},
        {{119}, {10, 10}, {3000, 430}},
        {{119, "3", "-100", "-2000"}, {590, 10}, {-3000, 215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup.tool);
        const QImage small = Draw(c.setup, c.from, c.to);
        Editor editor;
        editor.ResizeCanvas(1600, 1000);
        Prepare(editor, c.setup).Drag(c.from, c.to);
        EXPECT_FALSE(IsAllWhite(small));
        EXPECT_TRUE(SamePixels(small, editor.CanvasImage().copy(0, 0, 600, 220)));
    }
}

// The jump along a single-precision walk lands on the value the walk itself
// reaches first at or beyond the target, or where it stalls.
TEST(FloatWalk, JumpsLandWhereSteppingLands)
{
    struct Case
    {
        float from, step;
        double target;
    };
    const Case cases[] = {
        {0, 0.2f, 1e5},     {0, 0.2f, 3e6},    {0, 0.2f, 5e6},
        {0.3f, 0.2f, 0.31}, {1000.5f, 1, 1e6}, {0, 0.1f, 12345.6},
        {7, 3, 2e7},        {0, 0.2f, -1},     {262143.9f, 0.2f, 262144.3},
        {5, 0.75f, 9e6},
    };
    for (const Case& c : cases) {
        float stepped = c.from;
        while (stepped < c.target) {
            const float next = stepped + c.step;
            if (next == stepped)
                break;
            stepped = next;
        }
        EXPECT_EQ(WalkForward(c.from, c.step, c.target), stepped)
            << c.from << " + " << c.step << " to " << c.target;
    }
}
