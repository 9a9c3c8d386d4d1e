/*
 * Tests axis, tick, grid and arrow figure tools by drawing a single drag on a fresh Editor, with
 * texts typed into the picker's SP and SZ boxes, and then checking exact ink bounds, chosen pure
 * black or white pixels, and counts of non-white pixels. Degenerate cases are also checked:
 * division counts above the pixel span, and counts too small for single precision.
 */
#include "editor/editor.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A tool with the texts typed into the picker's two boxes.
struct ToolSetup
{
    int tool;
    // A null text leaves that picker box as the tool sets it.
    const char* sp = nullptr;
    const char* sz = nullptr;
};

// A new Editor for each call keeps tool and picker state from carrying over between cases.
QImage Draw(const ToolSetup& s, Pt from, Pt to)
{
    Editor editor;
    editor.ChooseTool(s.tool);
    if (s.sp)
        editor.TypePicker(PickerBox::SP, QString::fromUtf8(s.sp));
    if (s.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromUtf8(s.sz));
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

// Both corners are inclusive, so Span(98, 50, 200, 152) is 103 pixels wide and 103 tall.
QRect Span(int x0, int y0, int x1, int y1)
{
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

struct MarkCase
{
    ToolSetup setup;
    Pt from, to;
    QRect bounds;
    std::vector<QPoint> black; // arrow tips and the like
    std::vector<QPoint> white;
    const char* why;
};

// Canvas lines leave out their last pixel, so a line ending on a tip does not
// colour it; the tips below are where lines start.
const MarkCase kMarks[] = {
    {{14},
     {100, 50},
     {200, 150},
     Span(98, 50, 200, 152),
     {{100, 50}, {200, 150}, {102, 57}},
     {{100, 49}, {201, 150}},
     "origin below S, tips at S and E"},
    {{14},
     {200, 150},
     {100, 50},
     Span(100, 48, 202, 150),
     {{200, 150}, {100, 50}, {107, 52}},
     {{99, 50}},
     "dragged up-left the tips still sit at S and E"},
    {{15},
     {100, 50},
     {200, 150},
     Span(98, 50, 200, 149),
     {{100, 50}, {200, 100}, {193, 102}},
     {{201, 100}},
     "x axis through the middle"},
    {{16},
     {100, 50},
     {200, 150},
     Span(100, 50, 200, 149),
     {{150, 50}, {200, 100}, {150, 100}},
     {{150, 49}},
     "both axes through the middle"},
    {{16},
     {200, 150},
     {100, 50},
     Span(100, 51, 200, 150),
     {{150, 150}, {100, 100}},
     {{99, 100}},
     "up-left: tips at the bottom and on the left"},
    {{22},
     {100, 100},
     {131, 120},
     Span(100, 100, 131, 119),
     {{100, 110}, {108, 112}, {123, 108}},
     {{99, 110}, {132, 110}},
     "31 across: heads inside, pointing out"},
    {{22},
     {100, 100},
     {130, 120},
     Span(89, 100, 141, 119),
     {{89, 110}, {141, 110}},
     {{115, 110}},
     "30 across: heads outside with tails, pointing in"},
    {{22},
     {100, 100},
     {120, 131},
     Span(100, 100, 119, 131),
     {{110, 100}, {110, 115}},
     {},
     "31 down: the arrow between two level extension lines"},
    {{22},
     {120, 130},
     {100, 100},
     Span(101, 89, 120, 141),
     {{110, 89}, {110, 141}},
     {{110, 115}},
     "30 up: heads outside"},
};

} // namespace

// Bounds must match exactly, and the listed points must be pure kBlack, not merely dark.
TEST(AxesMarksFigures, DrawWhereTheDragPutsThem)
{
    for (const MarkCase& c : kMarks) {
        const QImage img = Draw(c.setup, c.from, c.to);
        EXPECT_EQ(InkBounds(img), c.bounds) << "tool " << c.setup.tool << ": " << c.why;
        for (QPoint p : c.black)
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kBlack)
                << "tool " << c.setup.tool << " at " << p.x() << "," << p.y() << ": " << c.why;
        for (QPoint p : c.white)
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), kWhite)
                << "tool " << c.setup.tool << " at " << p.x() << "," << p.y() << ": " << c.why;
    }
}

TEST(AxesMarksFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    struct Case
    {
        ToolSetup setup;
        Pt from, to;
        const char* why;
    };
    // 50 divisions in 40 pixels, 50 in 40 downwards, and 100 in 40 by 30 all give a step below a
    // pixel, and nothing is drawn.
    const Case cases[] = {
        {{17, "50"}, {100, 100}, {140, 110}, "more divisions than pixels across"},
        {{17, "5", "50"}, {100, 100}, {110, 60}, "more divisions than pixels down"},
        {{18, "100", "100"}, {100, 100}, {140, 130}, "more divisions than pixels both ways"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsAllWhite(Draw(c.setup, c.from, c.to)))
            << "tool " << c.setup.tool << ": " << c.why;
}

// Ten divisions over 100 pixels: eleven ticks, the 1st, 6th and 11th 6 pixels
// long, the others 3, pointing up from a level drag and right from an upright one.
TEST(AxesMarksFigures, EveryFifthTickIsLong)
{
    // The level drag takes its count from SP and the upright one from SZ. Each spreads ten
    // divisions over 100 pixels, with ticks every 10 pixels from x 100 and from y 200 upwards.
    const QImage level = Draw({17, "10"}, {100, 100}, {200, 105});
    const QImage upright = Draw({17, "5", "10"}, {300, 200}, {296, 100});
    for (int k = 0; k <= 10; ++k) {
        const int length = k % 5 == 0 ? 6 : 3;
        EXPECT_EQ(CountNonWhite(level, QRect(100 + 10 * k, 0, 1, 220)), length) << "tick " << k;
        // The tick's far pixel sits length - 1 from the base line, so a long tick covers rows 95
        // to 100.
        EXPECT_EQ(PixelAt(level, 100 + 10 * k, 100 - length + 1), kBlack) << "tick " << k;
        EXPECT_EQ(CountNonWhite(upright, QRect(0, 200 - 10 * k, 600, 1)), length) << "tick " << k;
        EXPECT_EQ(PixelAt(upright, 300 + length - 1, 200 - 10 * k), kBlack) << "tick " << k;
    }
    // 3 long ticks of 6 and 8 short ones of 3 make 42 pixels, so nothing but the ticks is inked.
    EXPECT_EQ(CountNonWhite(level), 3 * 6 + 8 * 3);
    EXPECT_EQ(CountNonWhite(upright), 3 * 6 + 8 * 3);
}

TEST(AxesMarksFigures, GridPaperHasADivisionCountOfCellsEachWay)
{
    struct Case
    {
        ToolSetup setup;
        Pt from, to;
        int columns, rows;
    };
    // Over 100 by 80, 5 and 4 divisions give lines every 20 pixels: row 60 crosses 6 upright lines
    // and column 110 crosses 5 level ones. With 200 divisions across, no upright lines are drawn,
    // but the level ones still are.
    const Case cases[] = {
        {{18, "5", "4"}, {100, 50}, {200, 130}, 6, 5},
        {{18, "5", "4"}, {200, 130}, {100, 50}, 6, 5},
        {{18, "200", "4"}, {100, 50}, {200, 130}, 0, 5},
    };
    for (const Case& c : cases) {
        const QImage img = Draw(c.setup, c.from, c.to);
        EXPECT_EQ(CountNonWhite(img, QRect(0, 60, 600, 1)), c.columns);
        EXPECT_EQ(CountNonWhite(img, QRect(110, 0, 1, 220)), c.rows);
    }
}

// A count that reads as zero in single precision makes an endless step: the
// first mark is drawn and the loop ends.
TEST(AxesMarksFigures, CountsTooSmallForSinglePrecisionDrawTheFirstMarkOnly)
{
    // 1e-50 reads as zero in single precision, and the only mark left is one 6-pixel tick at x
    // 100, from row 95 to 100.
    EXPECT_EQ(InkBounds(Draw({17, "1e-50"}, {100, 100}, {200, 110})), Span(100, 95, 100, 100));
    const QImage grid = Draw({18, "1e-50", "1e-50"}, {100, 50}, {200, 130});
    // One level line of 100 pixels and one upright line of 80 share a corner pixel. Each leaves
    // out its last pixel, so the bounds end at 199 and 129.
    EXPECT_EQ(CountNonWhite(grid), 100 + 80 - 1);
    EXPECT_EQ(InkBounds(grid), Span(100, 50, 199, 129));
}
