/*
 * Checks the meter figures, tools 81 to 83, which drags size by their height. The first table
 * gives pixels that must be dark or white and an ink box measured on the body's rows only. The
 * second table gives each label's text and position, so the label can be drawn alone on a fresh
 * 10-point Canvas and its ink looked for in the meter. Further tests cover drag direction, a
 * sideways drag, and whether the font size and pen state set before a drag are back afterwards.
 */
#include "figure_drag_support.h"

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A meter 60 high pressed at (100, 40): the body spans SX - 24 to SX + 60 and
// T to T + 60, the terminals stand on the row T + 48.
// clang-format off
const DragCase kMeters[] = {
    {81, {100, 40}, {130, 100}, nullptr,
     {{76, 92}, {160, 40}, {100, 40}, {96, 44}, {89, 85}, {111, 85}, {133, 85}, {125, 73}, {124, 78},
      {103, 63}, {144, 63}},
     {{76, 90}, {99, 85}, {116, 85}, {124, 80}}, Box(76, 40, 160, 100),
     "ammeter: three terminals, the A, the scale window's ends rising from the dial"},
    {82, {100, 100}, {250, 40}, nullptr,
     {{76, 92}, {160, 40}, {89, 85}, {111, 85}, {133, 85}, {125, 82}, {129, 75}, {123, 75}},
     {{126, 74}, {120, 73}, {99, 85}}, Box(76, 40, 160, 100), "voltmeter dragged up: same frame, the V"},
    {83, {100, 40}, {100, 100}, nullptr,
     {{76, 92}, {160, 40}, {91, 85}, {131, 85}},
     {{111, 85}, {89, 85}, {136, 85}}, Box(76, 40, 160, 100), "galvanometer: two terminals"},
};
// clang-format on

// Pixels that are dark within the body's rows only; the labels hang below.
QImage BodyRows(const QImage& image, int top, int bottom)
{
    // The copy leaves the caller's image untouched while every row outside top..bottom is painted
    // white.
    QImage rows = image.copy();
    for (int y = 0; y < rows.height(); ++y)
        if (y < top || y > bottom)
            for (int x = 0; x < rows.width(); ++x)
                rows.setPixel(x, y, qRgb(255, 255, 255));
    return rows;
}

struct Label
{
    int x, y;
    const char* text;
    // The byte count is passed straight to TextOutA, and each entry matches its text's length.
    int bytes;
};

struct LabelCase
{
    int tool;
    std::vector<Label> labels;
};

// Labels of a meter 60 high pressed at (100, 40): 10-point text, top edge at
// T + 57, x as each meter places it.
const LabelCase kLabels[] = {
    {81, {{85, 97, "+", 1}, {100, 97, "0.6", 3}, {130, 97, "3", 1}}},
    {82, {{85, 97, "+", 1}, {108, 97, "3", 1}, {130, 97, "15", 2}}},
    {83, {{120, 70, "G", 1}, {90, 97, "+", 1}, {130, 97, "-", 1}}},
};

} // namespace

TEST(MeterFigures, BodyTerminalsAndLetterFollowTheHeight)
{
    for (const DragCase& c : kMeters) {
        SCOPED_TRACE(c.why);
        const QImage image = DrawFigure(c.tool, c.from, c.to);
        for (const QPoint& p : c.dark)
            EXPECT_TRUE(Dark(image, p)) << "dark at " << p.x() << "," << p.y();
        for (const QPoint& p : c.white)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kWhite) << "white at " << p.x() << "," << p.y();
        // Rows after 100, the body's bottom, are blanked first, so c.ink is compared against the
        // body alone.
        EXPECT_EQ(InkBounds(BodyRows(image, 0, 100)), c.ink);
        EXPECT_GE(InkBounds(image).bottom(), 105) << "labels below the body";
    }
}

TEST(MeterFigures, LabelsAreCanvasTextAtASixthOfTheHeight)
{
    for (const LabelCase& c : kLabels) {
        // A drag 60 high makes the labels 60 / 6 = 10 point, which is the size the lone text below
        // is drawn at.
        const QImage image = DrawFigure(c.tool, {100, 40}, {130, 100});
        for (const Label& l : c.labels) {
            Canvas text;
            text.Font.Size = 10;
            text.TextOutA(l.x, l.y, QString::fromLatin1(l.text), l.bytes);
            // If the lone label drew nothing, the loop below would pass without checking anything.
            ASSERT_FALSE(IsAllWhite(text.Image()));
            const QRect ink = InkBounds(text.Image());
            // Every dark pixel of the lone label must also be dark in the meter; the meter may
            // carry extra ink around it.
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int x = ink.left(); x <= ink.right(); ++x)
                    if (PixelAt(text.Image(), x, y) != kWhite) {
                        ASSERT_NE(PixelAt(image, x, y), kWhite)
                            << c.tool << " \"" << l.text << "\" at " << x << "," << y;
                    }
        }
    }
}

TEST(MeterFigures, SameMeterWhicheverWayTheDragRuns)
{
    for (int tool : {81, 82, 83}) {
        // All three drags share the press column 200 and the rows 50..170, and only the release
        // column differs. The matching images show that the release column does not change the
        // meter.
        const QImage down = DrawFigure(tool, {200, 50}, {210, 170});
        EXPECT_FALSE(IsAllWhite(down)) << tool;
        EXPECT_TRUE(SamePixels(down, DrawFigure(tool, {200, 170}, {60, 50}))) << tool;
        EXPECT_TRUE(SamePixels(down, DrawFigure(tool, {200, 50}, {590, 170}))) << tool;
    }
}

TEST(MeterFigures, SidewaysDragDrawsNothing)
{
    // A drag with no height gives no body, so the canvas stays white.
    for (int tool : {81, 82, 83})
        EXPECT_TRUE(IsAllWhite(DrawFigure(tool, {100, 100}, {250, 100}))) << tool;
}

TEST(MeterFigures, UserFontSizeComesBack)
{
    for (int tool : {81, 82, 83}) {
        Editor editor;
        editor.ChooseTool(tool);
        // The meter's labels need their own size here, 120 / 6 = 20, so a size of 6.5 shows
        // whether the user's value is put back.
        editor.ws().canvas.Font.Size = 6.5;
        editor.Drag({100, 40}, {130, 160});
        EXPECT_EQ(editor.ws().canvas.Font.Size, 6.5) << tool;
    }
}

TEST(MeterFigures, PenStateIsLeftAsFound)
{
    for (int tool : {81, 82, 83})
        ExpectPenStateKept(tool, {100, 40}, {130, 160});
}
