/*
 * Checks the scene figures (escalator 152, ticker tape 153, caliper 154, car, truck, the people,
 * cyclist and spring balance up to 164) by dragging them on a fresh editor canvas and reading
 * pixels back. Table-driven cases go through ExpectDrawn and DrawFigure from the shared drag
 * support. Dedicated tests measure dot runs and tick counts row by row. The marks test rebuilds
 * the escalator, tape and caliper one mark at a time on a bare Canvas and requires the editor's
 * picture to match it exactly. The last test drives every tool with odd counts and wild drags and
 * checks that the pen and canvas state the user chose are left as set.
 */
#include "figure_drag_support.h"
#include "raster/smooth_pen.h"

#include <algorithm>
#include <cmath>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Colour picked before drawing in the colour test; each listed pixel must read back as exactly
// this value.
constexpr Colour kRed = 0x000000FF;

// clang-format off
const DragCase kScenes[] = {
    {152, {100, 50}, {220, 110}, nullptr,
     {{110, 50}, {120, 55}, {130, 60}, {210, 100}, {220, 105}, {220, 110}},
     {{105, 45}, {150, 100}, {100, 60}, {125, 55}}, Box(100, 50, 220, 110),
     "escalator: six steps 20 wide and 10 high stand on the slope"},
    {152, {220, 50}, {100, 110}, nullptr, {{210, 50}, {200, 55}, {110, 100}, {100, 105}},
     {{215, 45}, {170, 100}, {195, 55}}, Box(100, 50, 220, 110),
     "escalator dragged left descends to the left"},
    {152, {100, 50}, {220, 110}, "2.5", {{124, 50}, {148, 62}, {172, 74}, {196, 86}}, {{205, 90}, {210, 98}},
     Box(100, 50, 220, 110), "two and a half steps: the loop stops after two, short of the end"},
    {154, {50, 40}, {550, 200}, nullptr,
     {{50, 41}, {150, 41}, {100, 54}, {60, 61}, {50, 80}, {549, 80}, {50, 199}, {540, 199},
      {99, 186}, {60, 179}, {540, 160}},
     {{50, 40}, {60, 59}, {100, 52}, {60, 181}, {99, 188}, {545, 160}, {545, 170}},
     Box(50, 41, 550, 199),
     "caliper: main ticks up from a quarter down, vernier ticks down from three quarters"},
    {155, {100, 40}, {400, 100}, nullptr,
     {{100, 70}, {400, 85}, {130, 70}, {160, 40}, {279, 40}, {340, 70}, {250, 60}, {320, 95},
      {320, 93}, {320, 97}, {150, 95}, {330, 85}, {140, 85}},
     {{320, 89}, {320, 100}, {150, 89}, {300, 60}}, Box(100, 40, 400, 98),
     "car: cabin on the body, wheels of radius 10 with a 6-pixel pen in the arches"},
    {155, {400, 100}, {100, 40}, nullptr, {{400, 70}, {370, 70}, {340, 40}, {180, 95}, {350, 95}},
     {{180, 89}}, Box(100, 40, 400, 98), "car dragged left faces the other way"},
    {156, {100, 40}, {400, 100}, nullptr,
     {{100, 70}, {400, 85}, {340, 41}, {340, 69}, {399, 69}, {370, 93}, {370, 97},
      {175, 95}},
     {{370, 89}, {175, 89}, {300, 50}, {370, 85}, {175, 85}}, Box(100, 40, 400, 98),
     "truck: the cab's rounded front at the end of the drag, the body's edge gapped at the hubs"},
    {156, {400, 100}, {100, 40}, nullptr, {{160, 41}, {160, 69}, {100, 68}, {130, 95}, {325, 95}},
     {{130, 89}, {200, 50}, {130, 85}, {325, 85}}, Box(100, 40, 400, 98),
     "truck dragged left: the cab on the left"},
    {157, {100, 50}, {300, 170}, nullptr,
     {{106, 50}, {106, 67}, {101, 100}, {100, 169}, {112, 169}, {96, 135}, {116, 135}, {98, 70}},
     {{106, 150}, {98, 100}, {96, 137}}, Box(96, 50, 116, 169),
     "standing: head at the start column, trunk, legs and hanging arms, the width ignored"},
    {158, {100, 50}, {100, 170}, nullptr, {{100, 60}, {100, 100}, {115, 139}, {120, 90}, {110, 110}},
     {{105, 130}, {95, 100}}, Box(100, 50, 120, 139), "sitting, facing right"},
    {159, {100, 50}, {100, 170}, nullptr, {{106, 150}, {91, 169}, {121, 154}, {117, 120}, {94, 94}},
     {}, Box(91, 50, 130, 172), "walking"},
    {160, {100, 50}, {100, 170}, nullptr, {{94, 154}, {82, 166}, {130, 154}, {115, 169}}, {},
     Box(82, 50, 130, 172), "running"},
    {161, {100, 50}, {100, 170}, nullptr, {{130, 154}, {142, 160}, {125, 154}, {128, 84}, {127, 85}},
     {}, Box(100, 50, 145, 160), "pulling: legs and arms reach forward"},
    {162, {100, 50}, {100, 170}, nullptr, {{129, 76}, {129, 74}, {127, 85}, {128, 83}, {130, 154}},
     {}, Box(82, 50, 130, 172), "pushing: both hands raised at the end of the arms"},
    {163, {100, 50}, {100, 170}, nullptr, {{140, 110}, {160, 130}, {70, 150}, {50, 130}, {127, 90}},
     {{140, 140}, {70, 140}}, Box(50, 50, 160, 150), "cyclist: wheels of radius 20"},
    {164, {100, 50}, {160, 170}, nullptr,
     {{100, 62}, {160, 158}, {124, 65}, {130, 100}, {110, 66}, {150, 66}, {117, 70}, {130, 59},
      {116, 53}, {130, 161}, {144, 167}},
     {{109, 66}, {116, 70}, {151, 66}, {144, 53}, {115, 167}}, Box(100, 50, 160, 169),
     "upright spring balance: ring open to the right, hook to the left, odd ticks long"},
    {164, {100, 50}, {180, 130}, nullptr, {{100, 58}, {180, 122}}, {{108, 50}}, Box(100, 50, 180, 130),
     "a square drag gives the upright balance"},
    {164, {100, 50}, {220, 110}, nullptr, {{112, 50}, {208, 110}, {160, 80}, {106, 80}, {212, 80}},
     {{100, 50}, {220, 110}}, Box(100, 50, 220, 110), "lying spring balance"},
};

// Drags with no width or no height, and picker counts below each figure's minimum (under one step,
// under two dots, under ten divisions), must leave the canvas untouched.
const DragCase kNothing[] = {
    {152, {100, 50}, {100, 110}, nullptr, {}, {}, {}, "escalator without width"},
    {152, {100, 50}, {200, 50}, nullptr, {}, {}, {}, "escalator without height"},
    {152, {100, 50}, {200, 110}, "0.99", {}, {}, {}, "escalator of less than one step"},
    {153, {100, 50}, {100, 170}, nullptr, {}, {}, {}, "tape without width"},
    {153, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "tape without height"},
    {153, {100, 50}, {130, 170}, "1", {}, {}, {}, "tape with one dot"},
    {153, {100, 50}, {130, 170}, "1.9", {}, {}, {}, "tape with less than two dots"},
    {154, {50, 40}, {550, 40}, nullptr, {}, {}, {}, "caliper without height"},
    {154, {50, 40}, {50, 200}, nullptr, {}, {}, {}, "caliper without width"},
    {154, {50, 40}, {550, 200}, "9.99", {}, {}, {}, "caliper of fewer than ten divisions"},
    {155, {100, 40}, {100, 100}, nullptr, {}, {}, {}, "car without length"},
    {155, {100, 40}, {400, 40}, nullptr, {}, {}, {}, "car without height"},
    {156, {100, 40}, {100, 100}, nullptr, {}, {}, {}, "truck without length"},
    {156, {100, 40}, {400, 40}, nullptr, {}, {}, {}, "truck without height"},
    {157, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "standing person without height"},
    {158, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "sitting person without height"},
    {159, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "walking person without height"},
    {160, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "running person without height"},
    {161, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "pulling person without height"},
    {162, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "pushing person without height"},
    {163, {100, 50}, {300, 50}, nullptr, {}, {}, {}, "cyclist without height"},
    {164, {100, 50}, {100, 170}, nullptr, {}, {}, {}, "balance without width"},
    {164, {100, 50}, {220, 50}, nullptr, {}, {}, {}, "balance without height"},
};
// clang-format on

// Dark runs down one column between two rows: where each starts and how long it is.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, int x, int from, int to)
{
    // Each pair is (first dark row, number of consecutive dark rows), both ends of the range
    // inclusive.
    std::vector<std::pair<int, int>> runs;
    for (int y = from; y <= to; ++y) {
        if (!Dark(image, {x, y}))
            continue;
        // A dark pixel extends the last run only when it sits just below it: dark rows 56, 57 and
        // 59 give {56, 2} and {59, 1}.
        if (!runs.empty() && runs.back().first + runs.back().second == y)
            ++runs.back().second;
        else
            runs.push_back({y, 1});
    }
    return runs;
}

// Counts dark pixels across the full image width of one row, so every figure part crossing that
// row is counted.
int DarkInRow(const QImage& image, int y)
{
    // Dark yields a bool, which adds as 0 or 1.
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += Dark(image, {x, y});
    return count;
}

// Draws one figure on a fresh editor with a chosen line-style button; the canvas size defaults to
// 600 by 220 unless given.
QImage DrawWithPen(int tool, Pt from, Pt to, const char* picker, int lineStyle, int width = 600,
                   int height = 220)
{
    Editor editor;
    editor.ResizeCanvas(width, height);
    editor.ChooseLineStyle(lineStyle);
    editor.ChooseTool(tool);
    // A null picker leaves the figure's own default count.
    if (picker)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(picker));
    editor.Drag(from, to);
    // copy() takes a deep copy of the canvas image before the editor goes out of scope.
    return editor.CanvasImage().copy();
}

// Pen width for a line-style button: 6 gives 4 pixels, 5 gives 2, every other button 1, matching
// what PenStateIsPutBack expects of the editor.
int WidthOfStyle(int lineStyle)
{
    return lineStyle == 6 ? 4 : lineStyle == 5 ? 2 : 1;
}

} // namespace

TEST(SceneFigures, DrawTheirPartsWhereTheDragPutsThem)
{
    for (const DragCase& c : kScenes)
        ExpectDrawn(c);
}

// Each degenerate case is drawn with its picker text and must leave only white.
TEST(SceneFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    for (const DragCase& c : kNothing)
        EXPECT_TRUE(IsAllWhite(DrawFigure(c.tool, c.from, c.to, c.picker))) << c.why;
}

// The escalator, the people and the upright balance are the same whichever
// way the drag runs vertically over the same rows.
TEST(SceneFigures, UpwardDragsDrawTheSamePicture)
{
    // A rightward and a leftward drag, each from row 50 down to row 170.
    const std::pair<Pt, Pt> drags[] = {{{100, 50}, {220, 170}}, {{220, 50}, {100, 170}}};
    for (int tool : {152, 157, 158, 159, 160, 161, 162, 163}) {
        for (const auto& [from, to] : drags) {
            const QImage down = DrawFigure(tool, from, to);
            EXPECT_FALSE(IsAllWhite(down)) << tool;
            // Swapping the two rows turns each drag upward over the same rows; the upward picture
            // must match the downward one pixel for pixel.
            EXPECT_TRUE(SamePixels(down, DrawFigure(tool, {from.x, to.y}, {to.x, from.y})))
                << tool << " from " << from.x;
        }
    }
}

// For a 120-pixel drag the first dot sits a twentieth in, at row 56, and dot k lies 114 k² / 36
// rows further down: k = 2 gives 56 + 12.67 = 68.67.
TEST(TickerTape, DotsLieSixPlusThreePointOneSevenTimesKSquaredDownAndTwoPixelsWide)
{
    // Line style 1 (1-pixel pen) and 6 (4-pixel pen) must give the same dots.
    for (int lineStyle : {1, 6}) {
        const QImage image = DrawFigure(153, {100, 50}, {130, 170}, nullptr, lineStyle);
        // Column 115 is the middle of the 30-pixel-wide tape, and rows 54 to 168 lie inside its
        // length.
        const auto runs = DarkRuns(image, 115, 54, 168);
        ASSERT_EQ(runs.size(), 6u) << "six dots, line style " << lineStyle;
        const double expected[] = {56, 59.17, 68.67, 84.5, 106.67, 135.17};
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k].second, 2) << "dot " << k;
            // A 2-pixel run covers the two rows around the dot's centre, so its first row plus one
            // must be within half a pixel of the expected centre.
            EXPECT_LE(std::abs(runs[k].first + 1 - expected[k]), 0.5) << "dot " << k;
        }
        // The first dot covers columns 114 and 115 only, even with the 4-pixel pen.
        EXPECT_TRUE(Dark(image, {114, 56}));
        EXPECT_FALSE(Dark(image, {113, 56})) << "the user's wide pen does not widen the dots";
        EXPECT_FALSE(Dark(image, {116, 56}));
    }
    const QImage tape = DrawFigure(153, {100, 50}, {130, 170});
    // Both long sides and the start row are drawn.
    EXPECT_TRUE(Dark(tape, {100, 169}) && Dark(tape, {130, 169}) && Dark(tape, {129, 50}));
    // Row 170, the end of the drag, carries no ink.
    EXPECT_EQ(InkBounds(tape), Box(100, 50, 130, 169)) << "the far end stays open";

    const QImage lying = DrawFigure(153, {100, 50}, {220, 80});
    // QTransform(0, 1, 1, 0, 0, 0) swaps x and y, so column 65 of the turned image is row 65 of
    // the 30-pixel-high tape, its middle row (50 + 15).
    EXPECT_EQ(DarkRuns(lying.transformed(QTransform(0, 1, 1, 0, 0, 0)), 65, 102, 218).size(), 6u)
        << "a lying tape has its six dots along the middle row";
}

// Tick k of the main scale stands at StartX + 10k (n = 50 over 500 pixels);
// each row above the edge crosses the ticks at least that long.
TEST(VernierCaliper, FiftyOneTicksOnEachScaleInThreeLengths)
{
    // With a 160-pixel height the main edge is at row 80 and the vernier edge at row 160. Ticks
    // are 40 long on every tenth, 26.67 on the other fifths and 20 on the rest.
    const QImage image = DrawFigure(154, {50, 40}, {550, 200});
    struct Row
    {
        int y, ticks;
        const char* why;
    };
    // Going up from row 80 to row 40: all 51 ticks reach row 60. The 11 multiples of five (0, 5 …
    // 50) reach row 53.3, and the 6 multiples of ten reach row 40. The vernier rows mirror this
    // downward from row 160.
    const Row rows[] = {
        {79, 51, "every main tick"},          {61, 51, "the eighths end at row 60"},
        {59, 11, "fifths and tenths"},        {54, 11, "the sixths end at row 53.3"},
        {52, 6, "every tenth tick"},          {41, 6, "the quarters end at row 40"},
        {161, 51, "every vernier tick"},      {179, 51, "the eighths end at row 180"},
        {181, 11, "fifths and tenths"},       {186, 11, "the sixths end at row 186.7"},
        {188, 6, "every tenth vernier tick"}, {199, 6, "the quarters end at row 200"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DarkInRow(image, r.y), r.ticks) << "row " << r.y << ": " << r.why;
    for (int k = 0; k <= 50; ++k) {
        EXPECT_TRUE(Dark(image, {50 + 10 * k, 79})) << "main tick " << k;
        // The vernier spans 500 − 10 pixels in 50 divisions, so tick k stands at 50 + 9.8k,
        // rounded half to even.
        EXPECT_TRUE(Dark(image, {RoundHalfEven(50 + 9.8 * k), 161})) << "vernier tick " << k;
    }
}

// The literal pictures of the marks figures: every step, dot and tick drawn
// in turn, on a canvas with the pen of a line-style button.
struct MarksCase
{
    // Figure tool to draw: 152 steps, 153 dots, anything else ticks.
    int tool;
    // Count typed into the picker, parsed with atof for the reference drawing.
    const char* count;
    // Line-style button; the reference canvas gets the same width and dash style the editor should
    // use.
    int lineStyle;
    Pt from, to;
};

// Reference escalator: the slope as a smooth line, then one tread and riser per step.
void DrawEveryStep(Canvas& c, const MarksCase& m, float n)
{
    // The smooth line takes the pen from the canvas width and style, so it matches the editor's
    // wide or dashed slope.
    DrawingState pen;
    pen.PenWidth = static_cast<std::int16_t>(c.DrawWidth);
    pen.PenStyle = static_cast<std::int16_t>(c.DrawStyle);
    const double sx = m.from.x, dx = m.to.x - m.from.x;
    // The slope always runs from the upper row at from.x to the lower row at to.x, whichever way
    // the drag went vertically.
    const float top = std::min(m.from.y, m.to.y), h = std::fabs(m.to.y - m.from.y);
    DrawSmoothLine(c, pen, m.from.x, top, m.to.x, top + h);
    // Steps run while k ≤ n − 1: a count of 2.5 gives k = 0 and 1, two steps short of the end, and
    // 6 gives six.
    for (double k = 0; k <= n - 1; ++k) {
        // Each tread starts on the slope at step k and runs dx / n across. Over 120 by 60 with n =
        // 6 it is 20 wide, and the riser is 10 down.
        c.LineBy({static_cast<float>(sx + k * dx / n), static_cast<float>(top + k * h / n)},
                 {static_cast<float>(dx / n), 0});
        c.ContinueBy({0, static_cast<float>(h / n)});
    }
}

// Reference ticker tape: three sides of the drag, then n dots spaced by growing gaps down its
// middle.
void DrawEveryDot(Canvas& c, const MarksCase& m, float n)
{
    const Pt s = m.from, d = m.to - m.from;
    // A square drag counts as upright; otherwise the longer side chooses the direction.
    const bool upright = std::fabs(d.y) >= std::fabs(d.x);
    // The two long sides and the side at the start are drawn, leaving the end of the drag open.
    c.LineBy(s, upright ? Pt{0, d.y} : Pt{d.x, 0});
    c.LineBy(upright ? Pt{m.to.x, s.y} : s, {0, d.y});
    c.LineBy(upright ? s : Pt{s.x, m.to.y}, {d.x, 0});
    // Dots are drawn 2 pixels wide whatever the user's pen.
    c.DrawWidth = 2;
    // The first dot sits mid-way across and a twentieth of the length in.
    c.Point(upright
                ? Pt{static_cast<float>(s.x + d.x / 2.0), static_cast<float>(s.y + d.y / 20.0)}
                : Pt{static_cast<float>(s.x + d.x / 20.0), static_cast<float>(s.y + d.y / 2.0)});
    // Gap k is (2k − 1) · (19L/20) / n², so after k gaps the dot lies k² · (19L/20) / n² past the
    // first. For integer n, n − 1 more dots follow, n in all.
    for (double k = 1; k <= n - 1; ++k) {
        const float gap = static_cast<float>((2 * k - 1) * (19.0 * (upright ? d.y : d.x) / 20) /
                                             (static_cast<double>(n) * n));
        c.PointBy(upright ? Pt{0, gap} : Pt{gap, 0});
    }
}

// Reference caliper: two scale edges a quarter in from each side, with n + 1 ticks on each.
void DrawEveryTick(Canvas& c, const MarksCase& m, float n)
{
    const double sx = m.from.x, dx = m.to.x - m.from.x, dy = m.to.y - m.from.y;
    // One main division; over 500 pixels with n = 50 it is 10.
    const float u = static_cast<float>(dx / n);
    const float mainEdge = static_cast<float>(m.from.y + dy / 4);
    const float vernierEdge = static_cast<float>(m.to.y - dy / 4);
    c.LineBy({m.from.x, mainEdge}, {static_cast<float>(dx), 0});
    // The vernier edge is one division shorter than the main edge.
    c.LineBy({m.from.x, vernierEdge}, {static_cast<float>(dx - u), 0});
    for (double k = 0; k <= n; ++k) {
        // q picks the tick length dy / q: every tenth tick a quarter of the height, other fifths a
        // sixth, the rest an eighth.
        const double q = std::fmod(k, 10) == 0 ? 4 : std::fmod(k, 5) == 0 ? 6 : 8;
        // Main ticks rise from the main edge; vernier ticks hang from the vernier edge, spaced (dx
        // − u) / n apart.
        c.LineBy({static_cast<float>(sx + k * u), mainEdge}, {0, static_cast<float>(-dy / q)});
        c.LineBy({static_cast<float>(sx + (dx - u) * k / n), vernierEdge},
                 {0, static_cast<float>(dy / q)});
    }
}

// Steps, dots and ticks that round to the same pixels are drawn once and
// marks off the canvas not at all: the picture must be the one drawing every
// mark in turn gives, for sub-pixel marks, wide pens, both directions and
// drags far past the canvas.
TEST(SceneFigures, ManyStepsDotsAndTicksLookAsIfEveryOneWereDrawn)
{
    // Counts from 7 to 50000, fractional counts, every width of pen, reversed drags, and drags
    // millions of pixels past the 600 by 220 canvas.
    const MarksCase cases[] = {
        {152, "3000", 1, {10, 10}, {590, 210}},      {152, "20000", 4, {-5000, -40}, {5000, 300}},
        {152, "5000", 6, {700, -30}, {-100, 250}},   {152, "7", 5, {-3e6f, 20}, {4e6f, 200}},
        {152, "999.5", 1, {599, 219}, {0.5f, 0.5f}}, {153, "3000", 4, {10, 100}, {590, 130}},
        {153, "50000", 6, {300, 400}, {330, -50}},   {153, "777.7", 2, {590, 10}, {-40, 200}},
        {154, "700", 1, {10, 40}, {590, 200}},       {154, "2000", 6, {900, 20}, {-700, 180}},
        {154, "33.3", 1, {-40, 30}, {640, 190}},     {154, "5000", 5, {-1e5f, 60}, {2e5f, 150}},
        {152, "200", 6, {-3, -3}, {597, 217}},       {154, "60", 6, {603, 30}, {2, 190}},
    };
    for (const MarksCase& m : cases) {
        const QImage image = DrawWithPen(m.tool, m.from, m.to, m.count, m.lineStyle);
        Canvas expected;
        expected.DrawWidth = WidthOfStyle(m.lineStyle);
        // Line-style buttons above 3 draw solid, so only buttons 1 to 3 carry their dash style.
        expected.DrawStyle = m.lineStyle <= 3 ? m.lineStyle : 0;
        // The count is narrowed to float.
        const float n = static_cast<float>(std::atof(m.count));
        if (m.tool == 152)
            DrawEveryStep(expected, m, n);
        else if (m.tool == 153)
            DrawEveryDot(expected, m, n);
        else
            DrawEveryTick(expected, m, n);
        // The picture must not be blank, so an empty image on both sides cannot pass the match.
        EXPECT_FALSE(IsAllWhite(image)) << m.tool << " with " << m.count;
        EXPECT_TRUE(SamePixels(image, expected.Image())) << m.tool << " with " << m.count;
    }
}

// The number that makes the single-precision count endless leaves every mark
// on the first one: the escalator is its slope alone, the caliper's ticks all
// stand in its first column.
TEST(SceneFigures, CountsBeyondSinglePrecisionDrawTheFirstMarkOnly)
{
    // 1e39 is larger than any float, so the count does not fit single precision.
    const QImage escalator = DrawFigure(152, {100, 50}, {220, 110}, "1e39");
    // The picture must equal the one tool 6 gives for the same drag.
    EXPECT_TRUE(SamePixels(escalator, DrawFigure(6, {100, 50}, {220, 110})));

    const QImage caliper = DrawFigure(154, {50, 40}, {550, 200}, "1e39");
    // All ticks fall in column 50, giving ink from column 50 to 549 and row 41 to 199.
    EXPECT_EQ(InkBounds(caliper), Box(50, 41, 549, 199));
    EXPECT_EQ(DarkInRow(caliper, 79), 1) << "one column of main ticks";
    EXPECT_EQ(DarkInRow(caliper, 41), 1) << "the longest among them";
    EXPECT_EQ(DarkInRow(caliper, 199), 1) << "and of vernier ticks";
}

TEST(TickerTape, CountsAreHeldAtAHundredThousandDots)
{
    // Each count is drawn on a tape dragged from row 20 to row 210, 40 pixels wide.
    const QImage held = DrawFigure(153, {100, 20}, {140, 210}, "100000");
    // Counts far above a hundred thousand, including one near the double limit, must give the same
    // picture as exactly 100000.
    for (const char* count : {"1e9", "1e308"})
        EXPECT_TRUE(SamePixels(DrawFigure(153, {100, 20}, {140, 210}, count), held)) << count;
    // At the tape's middle column, so many dots leave a single dark run.
    const auto runs = DarkRuns(held, 120, 22, 215);
    ASSERT_EQ(runs.size(), 1u) << "the dots run together";
    EXPECT_GE(runs[0].first + runs[0].second, 205) << "down to the tape's end";
}

TEST(SceneFigures, CanvasAndSmoothPartsTakeTheUserColourTheEscalatorSlopeToo)
{
    struct Case
    {
        int tool;
        Pt from, to;
        std::vector<QPoint> canvas, smooth; // parts drawn either way
    };
    // The escalator's slope is listed with the smooth points.
    const Case cases[] = {
        {152, {100, 50}, {220, 110}, {{110, 50}, {120, 55}, {160, 80}}, {{220, 110}, {150, 75}}},
        {153, {100, 50}, {130, 170}, {{115, 56}, {100, 100}}, {}},
        {154, {50, 40}, {550, 200}, {{50, 41}, {300, 80}}, {}},
        {155, {100, 40}, {400, 100}, {{250, 60}, {320, 95}}, {}},
        {163, {100, 50}, {100, 170}, {{140, 110}}, {}},
        {164, {100, 50}, {160, 170}, {{130, 100}, {110, 66}}, {}},
    };
    for (const Case& c : cases) {
        Editor editor;
        // The colour is picked before the tool, and nothing else about the pen is changed.
        editor.PickColour(kRed);
        editor.ChooseTool(c.tool);
        editor.Drag(c.from, c.to);
        for (const QPoint& p : c.canvas)
            EXPECT_EQ(PixelAt(editor.CanvasImage(), p.x(), p.y()), kRed) << c.tool;
        for (const QPoint& p : c.smooth)
            EXPECT_EQ(PixelAt(editor.CanvasImage(), p.x(), p.y()), kRed) << c.tool;
    }
}

// Odd counts typed into the picker, drags that collapse, run far off the
// canvas or make a sliver: every figure returns and leaves the pen as the user
// set it, also those that change the width for their wheels or dots.
TEST(SceneFigures, OddNumbersAndWildDragsNeitherHangNorTouchThePen)
{
    // Zero, negative, trailing junk, not-a-number, infinity, a tiny positive, huge counts and one
    // just above the float limit.
    const char* numbers[] = {"0", "-3", "12abc", "nan", "inf", "1e-300", "1e9", "1e308", "3.5e38"};
    // A point drag, drags far past the canvas, a sliver a thousandth of a pixel high, and spans of
    // millions and a billion pixels.
    const std::pair<Pt, Pt> drags[] = {
        {{300, 110}, {300, 110}},          {{300, 110}, {-2500, 2400}},
        {{0, 100}, {600, 100.001f}},       {{599, 219}, {0, 0}},
        {{-1e6f, -1e6f}, {1e6f, 1e6f}},    {{-1e9f, 100}, {1e9f, 120}},
        {{1e9f, 1e9f}, {1e9f + 64, 1e9f}}, {{300, -1e9f}, {320, 1e9f}},
    };
    // Every scene tool, including 153, which changes the width for its dots.
    for (int tool = 152; tool <= 164; ++tool) {
        for (const char* number : numbers) {
            for (const auto& [from, to] : drags) {
                // Each combination gets a fresh editor, so nothing carries over from an earlier
                // drag.
                Editor editor;
                // Style 6 gives a solid 4-pixel pen, which the checks below expect back.
                editor.ChooseLineStyle(6);
                editor.ChooseFillStyle(7);
                editor.ChooseTool(tool);
                editor.TypePicker(PickerBox::SP, QString::fromLatin1(number));
                editor.Drag(from, to);
                const Canvas& c = editor.ws().canvas;
                const DrawingState& s = editor.ws().state;
                EXPECT_EQ(c.DrawWidth, 4) << tool;
                EXPECT_EQ(c.DrawStyle, 0) << tool;
                // Fill button 7 is expected as canvas FillStyle 6, just as button 6 gives 5 in the
                // solids tests.
                EXPECT_EQ(c.FillStyle, 6) << tool;
                // No colour was picked, so the canvas must still draw in black.
                EXPECT_EQ(c.ForeColor, kBlack) << tool;
                EXPECT_EQ(s.PenWidth, 4) << tool;
                EXPECT_EQ(s.PenStyle, 0) << tool;
            }
        }
    }
}
