/*
 * Checks the line and shape tools by running a fresh Editor through one drag and reading back its
 * canvas bitmap. Draw sets the colour, the optional line style, the tool and the SP picker text,
 * then drags and returns a copy of the canvas. Most tests are table driven. Each row compares the
 * ink's bounding box exactly and probes chosen pixels for ink or white. Other tests check that
 * degenerate drags leave the canvas white, that figures take the picked colour, that huge or tiny
 * picker numbers are held, and that drawing past the canvas edge matches a crop of a larger
 * canvas.
 */
#include "editor/editor.h"
#include "figure_drag_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Colour handed to PickColour and expected back at probed pixels; the tests only compare it for
// equality.
constexpr Colour kRed = 0x000000FF;

// A tool with its picker texts and line-style button, as a user sets them up.
struct ToolSetup
{
    int tool;
    // Text typed into the SP picker box; null leaves that box untouched.
    const char* sp = nullptr;
    int lineStyle = 0; // 0: the start pen
};

// Each call builds its own Editor, so no tool, pen or picker state carries over between cases.
// Colour and line style are set before the tool is chosen, and the SP text is typed after it. The
// canvas image is copied because the editor is destroyed on return.
QImage Draw(const ToolSetup& s, Pt from, Pt to, Colour colour = kBlack)
{
    Editor editor;
    editor.PickColour(colour);
    if (s.lineStyle)
        editor.ChooseLineStyle(s.lineStyle);
    editor.ChooseTool(s.tool);
    if (s.sp)
        editor.TypePicker(PickerBox::SP, QString::fromUtf8(s.sp));
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

// One row of kShapes. The ink's bounding box must equal bounds exactly, every ink point must be
// non-white and every white point untouched.
struct ShapeCase
{
    ToolSetup setup;
    Pt from, to;
    QRect bounds;
    std::vector<QPoint> ink;   // not white
    std::vector<QPoint> white; // untouched
    const char* why;
};

// Builds a rectangle from inclusive corners, so Span(100, 100, 100, 139) is one column 40 pixels
// high. The corner constructor sets right to x1 rather than x0 plus a width.
QRect Span(int x0, int y0, int x1, int y1)
{
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Canvas lines leave out their last pixel; smooth lines on whole coordinates
// end on a black pixel, half coordinates spread over two.
const ShapeCase kShapes[] = {
    {{5}, {100, 100}, {140, 140}, Span(100, 100, 100, 139), {}, {}, "45 degrees is vertical"},
    {{5}, {100, 100}, {60, 80}, Span(61, 100, 100, 100), {}, {}, "up-left, leaning level"},
    {{6}, {300, 60}, {270, 20}, Span(270, 20, 300, 60), {{270, 20}, {300, 60}}, {}, "any slope"},
    {{7},
     {120, 80},
     {40, 20},
     Span(40, 20, 120, 80),
     {{40, 20}, {120, 80}},
     {{80, 50}},
     "box from an up-left drag, not filled at start"},
    {{8},
     {100, 50},
     {200, 120},
     Span(100, 50, 199, 119),
     {{150, 50}},
     {{100, 50}},
     "rounded corners inside the device box"},
    {{9},
     {300, 110},
     {260, 80},
     Span(250, 72, 350, 148),
     {},
     {{260, 80}},
     "semi-axes 50 and 37.5 around S, not through the pointer"},
    {{9},
     {300, 110},
     {330, 150},
     Span(262, 60, 338, 160),
     {},
     {},
     "upright: vertical semi-axis 50, horizontal 37.5"},
    {{10},
     {100, 100},
     {112, 116},
     Span(80, 80, 120, 120),
     {{100, 100}, {120, 100}},
     {},
     "radius 20 and the centre mark"},
    {{11, "2"},
     {100, 100},
     {200, 140},
     Span(100, 60, 200, 140),
     {{112, 140}, {137, 60}, {162, 140}, {187, 60}},
     {{125, 140}, {150, 60}},
     "two full periods, starting downward"},
    {{12},
     {100, 50},
     {100, 100},
     Span(97, 50, 103, 100),
     {{97, 90}, {103, 90}},
     {},
     "straight down: barbs up to E -/+ 3 across, 10 along"},
    {{12}, {100, 100}, {100, 50}, Span(97, 50, 103, 100), {{97, 60}, {103, 60}}, {}, "straight up"},
    {{12},
     {100, 100},
     {200, 100},
     Span(100, 97, 200, 103),
     {{195, 99}, {195, 101}},
     {{105, 99}},
     "head at the pointer on the right"},
    {{12},
     {200, 100},
     {100, 100},
     Span(100, 97, 200, 103),
     {{105, 99}, {105, 101}},
     {{195, 99}},
     "head at the pointer on the left"},
    {{13},
     {100, 100},
     {160, 110},
     Span(96, 100, 159, 109),
     {{100, 105}, {150, 105}},
     {},
     "floor: hatches down-left every 10 pixels from left + 5"},
    {{13},
     {100, 100},
     {90, 40},
     Span(91, 41, 100, 104),
     {{95, 50}},
     {{95, 45}},
     "wall: hatches from top + 5 toward E, 10 wide"},
    {{19},
     {100, 100},
     {160, 100},
     Span(100, 97, 160, 100),
     {},
     {{130, 98}},
     "level rod: a box 3 high above the line"},
    {{19},
     {100, 100},
     {100, 50},
     Span(100, 50, 103, 100),
     {},
     {},
     "upright rod: a box 3 wide right of the line"},
    {{19},
     {100, 100},
     {200, 200},
     Span(100, 97, 203, 200),
     {{100, 100}, {200, 200}},
     {},
     "diagonal rod: far edge 3 off, up and right"},
    {{19},
     {200, 200},
     {100, 100},
     Span(100, 97, 203, 200),
     {},
     {},
     "dragged back, the far edge keeps its side"},
    {{20},
     {100, 100},
     {150, 100},
     Span(100, 50, 150, 100),
     {{125, 50}},
     {},
     "square above a rightward side"},
    {{20},
     {150, 100},
     {100, 100},
     Span(100, 100, 150, 150),
     {{125, 150}},
     {},
     "square below a leftward side"},
    {{20}, {100, 100}, {100, 140}, Span(100, 100, 140, 140), {}, {}, "upright side: a box"},
    {{20}, {100, 100}, {100, 60}, Span(60, 60, 100, 100), {}, {}, "upright side, upward"},
    {{21},
     {100, 50},
     {200, 150},
     Span(100, 50, 200, 150),
     {{100, 100}, {150, 150}},
     {{150, 60}},
     "right angle below the press point"},
    {{21},
     {200, 150},
     {100, 50},
     Span(100, 50, 200, 150),
     {{200, 100}, {150, 50}},
     {{150, 140}},
     "dragged back, the right angle moves above"},
};

} // namespace

TEST(LinesShapesFigures, DrawWhereTheDragPutsThem)
{
    for (const ShapeCase& c : kShapes) {
        const QImage img = Draw(c.setup, c.from, c.to);
        // The tool number and the why text label each failure, since the loop sets no scoped
        // trace.
        EXPECT_EQ(InkBounds(img), c.bounds) << "tool " << c.setup.tool << ": " << c.why;
        for (QPoint p : c.ink)
            EXPECT_NE(PixelAt(img, p.x(), p.y()), kWhite)
                << "tool " << c.setup.tool << " at " << p.x() << "," << p.y() << ": " << c.why;
        for (QPoint p : c.white)
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kWhite)
                << "tool " << c.setup.tool << " at " << p.x() << "," << p.y() << ": " << c.why;
    }
}

TEST(LinesShapesFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    struct Case
    {
        ToolSetup setup;
        Pt from, to;
        const char* why;
    };
    const Case cases[] = {
        {{9}, {100, 100}, {101, 100}, "ellipse no longer than the pen width"},
        {{9, nullptr, 6}, {100, 100}, {104, 100}, "4 pixels with the 4-pixel pen"},
        {{11}, {100, 50}, {100, 120}, "wave of no width"},
        {{19}, {100, 100}, {100, 100}, "rod of no length"},
    };
    // IsAllWhite covers the whole canvas, so any stray pixel from a rejected figure fails the
    // case.
    for (const Case& c : cases)
        EXPECT_TRUE(IsAllWhite(Draw(c.setup, c.from, c.to)))
            << "tool " << c.setup.tool << ": " << c.why;
}

TEST(LinesShapesFigures, CanvasAndSmoothFiguresTakeTheUserColour)
{
    struct Case
    {
        int tool;
        Pt from, to;
        QPoint at;
        Colour colour;
    };
    // Each probe lies on a stroke of the figure, so the pixel must equal the picked colour
    // exactly, not just be non-white. The two circle rows probe the centre mark of a radius-1
    // circle and a point on the ring of radius 20.
    const Case cases[] = {
        {5, {100, 100}, {160, 110}, {130, 100}, kRed},
        {6, {100, 100}, {160, 100}, {130, 100}, kRed},
        {7, {100, 100}, {160, 140}, {130, 100}, kRed},
        {10, {100, 100}, {101, 100}, {100, 100}, kRed},
        {10, {100, 100}, {120, 100}, {120, 100}, kRed},
        {13, {100, 100}, {160, 110}, {130, 100}, kRed},
        {19, {100, 100}, {160, 100}, {130, 100}, kRed},
        {19, {100, 100}, {160, 130}, {100, 100}, kRed},
        {21, {100, 100}, {160, 130}, {100, 120}, kRed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(Draw({c.tool}, c.from, c.to, kRed), c.at.x(), c.at.y()), c.colour)
            << "tool " << c.tool;
}

TEST(LinesShapesFigures, CircleShorterThanThePenLeavesOnlyItsCentre)
{
    // A drag of one pixel gives radius 1, which is too short for a ring under the start pen. What
    // remains is a single centre pixel in the picked colour.
    const QImage img = Draw({10}, {100, 100}, {101, 100}, kRed);
    EXPECT_EQ(CountNonWhite(img), 1);
    EXPECT_EQ(PixelAt(img, 100, 100), kRed);
}

TEST(LinesShapesFigures, SineWaveMirrorsLeftwardAndDashesWithADashedPen)
{
    const QImage right = Draw({11, "2"}, {100, 100}, {200, 140});
    // The second drag starts at the right end and ends 40 pixels up instead of down. Reversing
    // both the direction and the amplitude must reproduce the first image pixel for pixel.
    EXPECT_TRUE(SamePixels(Draw({11, "2"}, {200, 100}, {100, 60}), right))
        << "a leftward drag of the opposite amplitude draws the same wave";
    // Every column from S to E carries ink, so the two periods leave no gap across the width.
    for (int x = 100; x <= 200; ++x)
        EXPECT_GT(CountNonWhite(right, QRect(x, 0, 1, right.height())), 0) << "column " << x;

    // A flat wave: its path runs about a pixel a column, so the columns show
    // the pattern's runs.
    const QImage solid = Draw({11, "1"}, {100, 100}, {300, 108});
    // For each dashed style, the dashed image must lie inside the solid one, and its column runs
    // must follow that style's pattern.
    for (int lineStyle : {1, 2, 3}) {
        const QImage dashed = Draw({11, "1", lineStyle}, {100, 100}, {300, 108});
        EXPECT_TRUE(InkWithin(dashed, solid)) << "line style " << lineStyle;
        ExpectDashRuns(ColumnRuns(dashed, 100, 300), lineStyle);
    }
}

// A wall dragged straight up or down has no room for hatches: only the wall
// line, exactly as the level-line tool draws it, whatever the pen.
TEST(LinesShapesFigures, UprightWallWithoutWidthIsTheWallAlone)
{
    // Two pens, line styles 4 and 6, each with a downward and an upward drag of zero width at x =
    // 100.
    for (int lineStyle : {4, 6})
        for (Pt end : {Pt{100, 160}, Pt{100, 30}}) {
            const QImage wall = Draw({13, nullptr, lineStyle}, {100, 100}, end);
            // Tool 5 is the level-line tool; the wall must match its image pixel for pixel.
            EXPECT_TRUE(SamePixels(wall, Draw({5, nullptr, lineStyle}, {100, 100}, end)))
                << "line style " << lineStyle << ", to y " << end.y;
            // A blank wall would match a blank line trivially, so the wall must leave ink.
            EXPECT_FALSE(IsAllWhite(wall));
        }
}

TEST(LinesShapesFigures, HugeAndTinyPickerNumbersStayInsideTheirFigure)
{
    // A thickness of 1e7 puts the far edge well off the canvas. The image must still equal the one
    // for 10000, so the value is held before drawing.
    const QImage rod = Draw({19, "1e7"}, {100, 100}, {200, 150});
    EXPECT_EQ(PixelAt(rod, 100, 100), kBlack) << "the long edge S-E stays";
    EXPECT_EQ(PixelAt(rod, 200, 150), kBlack);
    EXPECT_EQ(InkBounds(rod).top(), 0) << "the short edges run off the canvas";
    EXPECT_TRUE(SamePixels(rod, Draw({19, "10000"}, {100, 100}, {200, 150})))
        << "the thickness is held at 10000 pixels";

    EXPECT_TRUE(SamePixels(Draw({11, "1e30"}, {100, 100}, {200, 140}),
                           Draw({11, "50"}, {100, 100}, {200, 140})))
        << "the wave is held at 50 periods";

    // A corner radius of 1e9 must not widen the figure: the bounds stay those of the plain rounded
    // box in kShapes, (100, 50) to (199, 119).
    EXPECT_EQ(InkBounds(Draw({8, "1e9"}, {100, 50}, {200, 120})), Span(100, 50, 199, 119))
        << "the corner is clamped to the box";

    // With 1e-50 only the S-E edge is left, so the bounds are that edge's own box, (100, 100) to
    // (200, 150).
    const QImage thin = Draw({19, "1e-50"}, {100, 100}, {200, 150});
    EXPECT_EQ(InkBounds(thin), Span(100, 100, 200, 150)) << "thickness 0: the edge alone";
}

// Marks that cannot reach the bitmap are skipped and the loops stop once past
// it; what remains must be exactly what a larger canvas shows of the figure.
// Canvas lines on whole pixels also move unchanged with the whole drag, which
// shows the marks left and above the canvas; smooth samples would round
// differently after such a move.
TEST(LinesShapesFigures, FiguresPastTheCanvasEdgeMatchALargerCanvas)
{
    struct Case
    {
        int tool;
        // Picker texts for SP and SZ; null leaves that box alone.
        const char *sp, *sz;
        // Applied unconditionally, unlike in Draw, since every row names a pen.
        int lineStyle;
        Pt from, to;
    };
    // Each drag reaches hundreds of pixels past the 600 x 220 canvas, covering tools 11, 13, 17
    // and 18 and ends off every side.
    const Case cases[] = {
        {11, "3", nullptr, 4, {-150, 100}, {750, 180}},
        {11, "7", nullptr, 6, {-150, 100}, {750, -200}},
        {11, "3", nullptr, 1, {750, 100}, {-150, 20}},
        {13, nullptr, nullptr, 4, {-100, 100}, {700, 140}},
        {13, nullptr, nullptr, 4, {700, 100}, {-100, 80}},
        {13, nullptr, nullptr, 4, {300, -100}, {310, 400}},
        {17, "90", nullptr, 4, {-100, 100}, {800, 105}},
        {17, "5", "50", 4, {300, 400}, {302, -100}},
        {18, "30", "20", 4, {-100, -100}, {800, 400}},
        {18, "30", "20", 4, {800, 400}, {-100, -100}},
    };
    // Moving the drag by (300, 200) on the 1200 x 620 canvas keeps the 600 x 220 window inside it
    // (300 + 600 = 900, 200 + 220 = 420). The crop at (300, 200) then also holds what the small
    // canvas had left of and above its origin.
    const Pt shift{300, 200};
    for (const Case& c : cases) {
        // Rebuilds the image from scratch with the row's pen, tool and picker texts; offset moves
        // both ends of the drag alike.
        auto draw = [&](int width, int height, Pt offset) {
            Editor editor;
            editor.ResizeCanvas(width, height);
            editor.ChooseLineStyle(c.lineStyle);
            editor.ChooseTool(c.tool);
            if (c.sp)
                editor.TypePicker(PickerBox::SP, QString::fromUtf8(c.sp));
            if (c.sz)
                editor.TypePicker(PickerBox::SZ, QString::fromUtf8(c.sz));
            editor.Drag(c.from + offset, c.to + offset);
            return editor.CanvasImage().copy();
        };
        const QImage small = draw(600, 220, {0, 0});
        // A blank image would match any blank crop, so each row must leave ink on the small
        // canvas.
        EXPECT_FALSE(IsAllWhite(small)) << "tool " << c.tool;
        // The same drag on the larger canvas, cropped to the small canvas's area: skipping
        // unreachable marks must change no visible pixel.
        EXPECT_TRUE(SamePixels(small, draw(1200, 620, {0, 0}).copy(0, 0, 600, 220)))
            << "tool " << c.tool << " from " << c.from.x << "," << c.from.y;
        // Tool 11 draws smooth samples, so only the canvas-line tools are compared after the move.
        if (c.tool != 11) {
            EXPECT_TRUE(SamePixels(small, draw(1200, 620, shift).copy(300, 200, 600, 220)))
                << "tool " << c.tool << " from " << c.from.x << "," << c.from.y << ", moved";
        }
    }
}
