#include "editor/editor.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A tool with the texts typed into the picker's two boxes and a line-style
// button, on a canvas of the given size.
struct ToolSetup
{
    int tool;
    const char* sp = nullptr;
    const char* sz = nullptr;
    int lineStyle = 0;
};

QImage Draw(const ToolSetup& s, Pt from, Pt to, QSize canvas = {600, 220})
{
    Editor editor;
    editor.ResizeCanvas(canvas.width(), canvas.height());
    if (s.lineStyle)
        editor.ChooseLineStyle(s.lineStyle);
    editor.ChooseTool(s.tool);
    if (s.sp)
        editor.TypePicker(PickerBox::SP, QString::fromUtf8(s.sp));
    if (s.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromUtf8(s.sz));
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

QRect Span(int x0, int y0, int x1, int y1)
{
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

struct GridCase
{
    ToolSetup setup;
    Pt from, to;
    std::vector<int> columns, rows;
    int inkPerMark;
    const char* why;
};

// Canvas lines leave out their last pixel, so a cross is two 5-pixel
// diagonals sharing the centre: 9 pixels.
const GridCase kGrids[] = {
    {{67}, {100, 50}, {200, 110}, {100, 125, 150, 175, 200}, {50, 65, 80, 95, 110}, 1, "5 x 5"},
    {{67},
     {200, 110},
     {100, 50},
     {100, 125, 150, 175, 200},
     {50, 65, 80, 95, 110},
     1,
     "up-left: the same points"},
    {{67, "3", "2"}, {300, 20}, {400, 120}, {300, 350, 400}, {20, 120}, 1, "3 columns, 2 rows"},
    {{67, "1"}, {300, 20}, {200, 100}, {300}, {20, 40, 60, 80, 100}, 1, "one column at S"},
    {{68, "5", "1"}, {100, 150}, {200, 50}, {100, 125, 150, 175, 200}, {150}, 9, "one row at S"},
    {{68}, {100, 50}, {200, 110}, {100, 125, 150, 175, 200}, {50, 65, 80, 95, 110}, 9, "crosses"},
};

} // namespace

TEST(FieldFigures, MarksFillTheGridCornersIncluded)
{
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.why);
        const QImage img = Draw(c.setup, c.from, c.to);
        for (int x : c.columns)
            for (int y : c.rows) {
                EXPECT_EQ(PixelAt(img, x, y), kBlack) << x << "," << y;
                if (c.setup.tool == 68) {
                    EXPECT_EQ(PixelAt(img, x - 2, y + 2), kBlack) << x << "," << y;
                    EXPECT_EQ(PixelAt(img, x + 3, y + 3), kWhite) << x << "," << y;
                    EXPECT_EQ(PixelAt(img, x + 1, y), kWhite) << x << "," << y;
                }
            }
        EXPECT_EQ(CountNonWhite(img),
                  static_cast<int>(c.columns.size() * c.rows.size()) * c.inkPerMark);
    }
}

TEST(FieldFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    struct Case
    {
        ToolSetup setup;
        Pt from, to;
        const char* why;
    };
    const Case cases[] = {
        {{67}, {100, 100}, {106, 200}, "dots need more than 6 pixels across"},
        {{68}, {100, 100}, {200, 94}, "crosses need more than 6 pixels down"},
        {{67, "0.5"}, {100, 100}, {200, 200}, "a count below 1 steps away from the pointer"},
        {{69}, {100, 100}, {104, 200}, "field lines need more than 4 pixels across"},
        {{70}, {100, 100}, {200, 104}, "a solenoid needs 5 pixels each way"},
        {{70, "1.9"}, {100, 100}, {200, 150}, "and two turns"},
        {{73}, {100, 100}, {108, 200}, "a charge needs 9 pixels each way"},
        {{74}, {100, 100}, {200, 108}, "a charge needs 9 pixels each way"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsAllWhite(Draw(c.setup, c.from, c.to)))
            << "tool " << c.setup.tool << ": " << c.why;
}

// Five lines 12.5 pixels apart along the longer side; the two barbs of each
// arrowhead start on the pointer's edge and run back 10 pixels, 2 aside.
TEST(FieldFigures, UniformFieldPointsTowardThePointer)
{
    struct Case
    {
        Pt from, to;
        std::vector<QPoint> tips, barbEnds, white;
        QRect bounds;
    };
    const Case cases[] = {
        {{100, 100},
         {300, 150},
         {{300, 100}, {300, 112}, {300, 125}, {300, 138}, {300, 150}},
         {{291, 98}, {291, 152}},
         {{301, 100}, {300, 113}},
         Span(100, 98, 300, 152)},
        {{300, 150},
         {100, 100},
         {{100, 100}, {100, 112}, {100, 125}, {100, 138}, {100, 150}},
         {{109, 98}, {109, 152}},
         {{99, 100}},
         Span(100, 98, 300, 152)},
        {{100, 150},
         {150, 20},
         {{100, 20}, {112, 20}, {125, 20}, {138, 20}, {150, 20}},
         {{98, 29}, {152, 29}},
         {{100, 19}},
         Span(98, 20, 152, 150)},
    };
    for (const Case& c : cases) {
        const QImage img = Draw({69}, c.from, c.to);
        SCOPED_TRACE(c.from.x);
        EXPECT_EQ(InkBounds(img), c.bounds);
        for (QPoint p : c.tips)
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
        for (QPoint p : c.barbEnds)
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
        for (QPoint p : c.white)
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kWhite) << p.x() << "," << p.y();
    }
}

// The turns sit at one tenth, nine tenths and evenly between; the half-loops
// reach the drag's edges, on the start side before the turn and on the far
// side after it.
TEST(FieldFigures, SolenoidTurnsCrossTheCore)
{
    struct Case
    {
        const char* turns;
        Pt from, to;
        QPoint probe; // a row (or column) through the core, its direction
        bool level;
        std::vector<int> turnsAt;
        QRect bounds;
    };
    const Case cases[] = {
        {"2", {100, 100}, {300, 150}, {0, 125}, true, {120, 280}, Span(100, 100, 300, 150)},
        {"5",
         {300, 150},
         {100, 100},
         {0, 125},
         true,
         {280, 240, 200, 160, 120},
         Span(100, 100, 300, 150)},
        {"5",
         {100, 20},
         {150, 210},
         {125, 0},
         false,
         {39, 77, 115, 153, 191},
         Span(100, 20, 150, 210)},
        {"3", {150, 200}, {100, 0}, {125, 0}, false, {180, 100, 20}, Span(100, 0, 150, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        const QImage img = Draw({70, c.turns}, c.from, c.to);
        const QRect probe = c.level ? QRect(0, c.probe.y(), 600, 1) : QRect(c.probe.x(), 0, 1, 220);
        EXPECT_EQ(CountNonWhite(img, probe), static_cast<int>(c.turnsAt.size()) + 2)
            << "the turns and the core's two sides";
        for (int at : c.turnsAt) {
            const QPoint p = c.level ? QPoint(at, c.probe.y()) : QPoint(c.probe.x(), at);
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kBlack) << at;
        }
        const QRect ink = InkBounds(img);
        EXPECT_LE(std::abs(ink.left() - c.bounds.left()), 1) << ink.left();
        EXPECT_LE(std::abs(ink.right() - c.bounds.right()), 1) << ink.right();
        EXPECT_LE(std::abs(ink.top() - c.bounds.top()), 1) << ink.top();
        EXPECT_LE(std::abs(ink.bottom() - c.bounds.bottom()), 1) << ink.bottom();
    }
}

// A 100 x 40 drag holds a 40-pixel square in its top-left corner, whichever
// way it was dragged. The vertical axis crosses the positive charge (a plus)
// and stops short of the negative one (a minus); the arrowheads sit on the
// outer ends for the one, 15 pixels in for the other.
TEST(FieldFigures, ChargeFieldsFillTheSquareInTheTopLeftCorner)
{
    const std::pair<Pt, Pt> drags[] = {
        {{100, 50}, {200, 90}},
        {{200, 90}, {100, 50}},
        {{100, 90}, {200, 50}},
        {{200, 50}, {100, 90}},
    };
    // Canvas lines leave out their last pixel: only the outward tips reach
    // the square's right and bottom edges.
    for (int tool : {73, 74}) {
        const QImage first = Draw({tool}, drags[0].first, drags[0].second);
        EXPECT_EQ(InkBounds(first), tool == 73 ? Span(100, 50, 140, 90) : Span(100, 50, 139, 89))
            << tool;
        for (const auto& [from, to] : drags)
            EXPECT_TRUE(SamePixels(first, Draw({tool}, from, to))) << tool << " from " << from.x;
    }
    const QImage plus = Draw({73}, {100, 50}, {200, 90});
    const QImage minus = Draw({74}, {100, 50}, {200, 90});
    // Centre (120, 70), circle of radius 5.
    EXPECT_EQ(PixelAt(plus, 120, 68), kBlack);
    EXPECT_EQ(PixelAt(minus, 120, 68), kWhite);
    EXPECT_EQ(PixelAt(minus, 117, 70), kBlack);
    // Left barbs: outward from (100, 70) toward (110, 72); inward from
    // (115, 70) toward (105, 68).
    EXPECT_EQ(PixelAt(plus, 109, 72), kBlack);
    EXPECT_EQ(PixelAt(plus, 106, 68), kWhite);
    EXPECT_EQ(PixelAt(minus, 106, 68), kBlack);
    EXPECT_EQ(PixelAt(minus, 109, 72), kWhite);
}

// Whatever the picker holds and however far the drag runs, the figures
// return, draw no more than their held counts and leave the pen as it was.
TEST(FieldFigures, OddCountsAndFarDragsNeitherHangNorTouchThePen)
{
    const char* counts[] = {"0",   "-5",    "1e9",       "1e308", "inf", "nan",
                            "abc", "1e-50", "1.0000001", "3.5",   "2"};
    const std::pair<Pt, Pt> drags[] = {
        {{100, 50}, {108, 58}},      {{0, 0}, {599, 219}},        {{-1e9f, -1e9f}, {1e9f, 1e9f}},
        {{300, 100}, {-1e6f, 1e9f}}, {{1e9f, 110}, {-1e9f, 112}},
    };
    for (int tool : {67, 68, 69, 70}) {
        for (const char* count : counts) {
            for (const auto& [from, to] : drags) {
                Editor editor;
                editor.ChooseTool(tool);
                editor.TypePicker(PickerBox::SP, QString::fromLatin1(count));
                editor.TypePicker(PickerBox::SZ, QString::fromLatin1(count));
                editor.ChooseLineStyle(5);
                editor.ChooseFillStyle(7);
                editor.Drag(from, to);
                const Canvas& c = editor.ws().canvas;
                EXPECT_EQ(c.DrawWidth, 2) << tool;
                EXPECT_EQ(c.DrawStyle, 0) << tool;
                EXPECT_EQ(c.FillStyle, 6) << tool;
                EXPECT_EQ(c.ForeColor, kBlack) << tool;
            }
        }
    }
}

// Counts beyond what a preview can afford are held: 50 each way for the
// grids, 100 field lines or solenoid turns.
TEST(FieldFigures, HugeCountsAreHeld)
{
    struct Case
    {
        ToolSetup huge, held;
        Pt from, to;
    };
    const Case cases[] = {
        {{67, "1e9", "1e308"}, {67, "50", "50"}, {10, 10}, {590, 210}},
        {{68, "1e308", "7"}, {68, "50", "7"}, {10, 10}, {590, 210}},
        {{69, "1e9"}, {69, "100"}, {10, 10}, {590, 210}},
        {{70, "1e308"}, {70, "100"}, {10, 10}, {590, 210}},
    };
    for (const Case& c : cases) {
        const QImage held = Draw(c.held, c.from, c.to);
        EXPECT_TRUE(SamePixels(Draw(c.huge, c.from, c.to), held)) << c.huge.tool;
        EXPECT_FALSE(SamePixels(Draw({c.held.tool, "30", "30"}, c.from, c.to), held))
            << c.huge.tool;
    }
}

// Marks that cannot reach the bitmap are skipped and the loops stop past it;
// what remains is what a larger canvas shows, also moved with the whole drag
// (the steps are whole pixels, so the moved loops add up alike).
TEST(FieldFigures, FiguresPastTheCanvasEdgeMatchALargerCanvas)
{
    struct Case
    {
        ToolSetup setup;
        Pt from, to;
    };
    const Case cases[] = {
        {{67, "10", "11", 4}, {-100, -100}, {800, 400}},
        {{68, "10", "11", 6}, {800, 400}, {-100, -100}},
        {{69, "41", nullptr, 4}, {-200, 100}, {800, 140}},
        {{69, "11", nullptr, 5}, {300, 400}, {250, -300}},
        {{70, "13", nullptr, 4}, {-300, 60}, {900, 160}},
        {{70, "10", nullptr, 6}, {200, 500}, {260, -400}},
        {{73, nullptr, nullptr, 4}, {-300, -200}, {400, 500}},
        {{74, nullptr, nullptr, 4}, {500, 300}, {-200, -400}},
    };
    const Pt shift{300, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup.tool);
        const QImage small = Draw(c.setup, c.from, c.to);
        EXPECT_FALSE(IsAllWhite(small));
        EXPECT_TRUE(
            SamePixels(small, Draw(c.setup, c.from, c.to, {1200, 620}).copy(0, 0, 600, 220)));
        EXPECT_TRUE(SamePixels(
            small,
            Draw(c.setup, c.from + shift, c.to + shift, {1200, 620}).copy(300, 200, 600, 220)));
    }
    // Five lines across a drag of 2 * 10^9 pixels: each crosses the canvas.
    const QImage far = Draw({69}, {-1e9f, 100}, {1e9f, 200});
    for (int y : {100, 125, 150, 175, 200})
        EXPECT_EQ(CountNonWhite(far, QRect(0, y, 600, 1)), 600) << y;
    EXPECT_EQ(CountNonWhite(far), 5 * 600);
}

TEST(FieldFigures, MarksTakeTheUserColourAndPen)
{
    constexpr Colour kRed = 0x000000FF;
    for (int tool : {67, 68, 69, 70, 73, 74}) {
        Editor editor;
        editor.PickColour(kRed);
        editor.ChooseLineStyle(6);
        editor.ChooseTool(tool);
        editor.Drag({100, 50}, {220, 150});
        const QImage& img = editor.CanvasImage();
        EXPECT_FALSE(IsAllWhite(img)) << tool;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Colour p = PixelAt(img, x, y);
                ASSERT_TRUE(p == kRed || p == kWhite) << tool << " at " << x << "," << y;
            }
    }
}
