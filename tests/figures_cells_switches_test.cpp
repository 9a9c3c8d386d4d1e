#include "editor/editor.h"
#include "figure_drag_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

constexpr Colour kRed = 0x000000FF;

QImage DrawIn(int tool, Pt from, Pt to, Colour colour = kBlack, int lineStyle = 0)
{
    Editor editor;
    editor.PickColour(colour);
    if (lineStyle)
        editor.ChooseLineStyle(lineStyle);
    editor.ChooseTool(tool);
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

// The picture mirrored about the vertical line x = axis2 / 2.
QImage MirroredAbout(const QImage& image, int axis2)
{
    QImage out(image.size(), image.format());
    out.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (axis2 - x >= 0 && axis2 - x < image.width())
                out.setPixel(axis2 - x, y, image.pixel(x, y));
    return out;
}

// Whole-pixel drags: a width of 180 and a height of 120 divide into every
// share the pictures use. The marked pixels are outline corners, the feet of
// the caps, posts and stands, the contact circles' stands and the blades;
// the right binding post stands a twentieth of the width in from the board's
// end (dark at its inner edge, white beyond its outer one), which the
// leftward mirror cannot check, since it mirrors a misplaced post too.
const DragCase kPictures[] = {
    {76,
     {100, 100},
     {260, 140},
     nullptr,
     {{100, 115}, {100, 124}, {110, 125}, {120, 110}, {120, 130}, {260, 100}, {259, 140}},
     {{100, 110}, {100, 130}, {110, 120}},
     Box(100, 100, 260, 140),
     "lying cell, the cap at the press point's end"},
    {76,
     {260, 100},
     {100, 140},
     nullptr,
     {{260, 115}, {260, 124}, {240, 110}},
     {{260, 110}, {250, 120}},
     Box(100, 100, 260, 140),
     "dragged leftward the cap is on the right"},
    {76,
     {300, 20},
     {340, 180},
     nullptr,
     {{315, 20}, {324, 20}, {320, 40}, {300, 100}, {340, 100}},
     {{310, 20}, {320, 30}},
     Box(300, 20, 340, 180),
     "upright cell, the cap at the top"},
    {76,
     {300, 180},
     {340, 20},
     nullptr,
     {{315, 180}, {320, 160}},
     {{310, 180}, {320, 170}},
     Box(300, 20, 340, 180),
     "dragged upward the cap is at the bottom"},
    {76,
     {100, 100},
     {140, 140},
     nullptr,
     {{110, 100}, {100, 117}},
     {{100, 110}},
     Box(100, 100, 140, 140),
     "a square cell lies"},
    {77,
     {100, 50},
     {220, 110},
     nullptr,
     {{100, 110},
      {139, 110},
      {120, 50},
      {160, 50},
      {160, 89},
      {140, 70},
      {151, 47},
      {109, 61},
      {115, 65},
      {148, 53}},
     {{161, 50}, {130, 45}},
     Box(100, 47, 160, 110),
     "a 60-pixel cube; the back post stands above the top edge"},
    {78,
     {100, 50},
     {280, 130},
     nullptr,
     {{150, 50},
      {230, 70},
      {130, 60},
      {149, 60},
      {130, 100},
      {109, 90},
      {271, 90},
      {280, 120},
      {262, 100}},
     {{130, 59}, {190, 80}, {280, 100}, {276, 90}},
     Box(100, 50, 280, 120),
     "board, posts, rods, leads and the coil along the top quarter"},
    {79,
     {100, 50},
     {280, 170},
     nullptr,
     {{130, 139}, {130, 112}, {250, 112}, {190, 80}, {109, 110}, {271, 110}, {262, 130}},
     {{190, 120}, {109, 109}, {280, 130}, {276, 110}},
     Box(100, 49, 280, 155),
     "blade from the left stand up to the handle above the right one"},
    {80,
     {100, 50},
     {280, 170},
     nullptr,
     {{130, 112}, {190, 112}, {250, 112}, {220, 80}, {109, 120}, {271, 120}, {262, 130}},
     {{190, 80}, {109, 119}, {280, 130}, {276, 120}},
     Box(100, 49, 280, 155),
     "lower posts and a blade hinged on the middle stand"},
};

} // namespace

TEST(CellsSwitchesFigures, DrawWhereTheDragPutsThem)
{
    for (const DragCase& c : kPictures)
        ExpectDrawn(c);
}

TEST(CellsSwitchesFigures, PicturesMirrorLeftwardAndIgnoreTheVerticalDirection)
{
    const QImage cube = DrawIn(77, {100, 50}, {220, 110});
    for (const auto& [from, to] :
         {std::pair<Pt, Pt>{{220, 110}, {100, 50}}, std::pair<Pt, Pt>{{100, 110}, {220, 50}},
          std::pair<Pt, Pt>{{220, 50}, {100, 110}}})
        EXPECT_TRUE(SamePixels(cube, DrawIn(77, from, to)))
            << "cube from " << from.x << "," << from.y;

    for (int tool : {78, 79, 80}) {
        const QImage down = DrawIn(tool, {100, 50}, {280, 170});
        EXPECT_TRUE(SamePixels(down, DrawIn(tool, {100, 170}, {280, 50}))) << tool << " upward";
        EXPECT_TRUE(SamePixels(MirroredAbout(down, 380), DrawIn(tool, {280, 50}, {100, 170})))
            << tool << " leftward";
    }
}

// The canvas parts take the user's colour and pen; the blades are smooth
// lines and stay black. No figure changes the pen.
TEST(CellsSwitchesFigures, EveryPartTakesTheUserColourTheSmoothBladesToo)
{
    for (int tool = 76; tool <= 80; ++tool) {
        Editor editor;
        editor.PickColour(kRed);
        editor.ChooseLineStyle(5);
        editor.ChooseFillStyle(7);
        editor.ChooseTool(tool);
        editor.Drag({100, 50}, {280, 170});
        const QImage& img = editor.CanvasImage();
        int red = 0, grey = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Colour p = PixelAt(img, x, y);
                red += p == kRed;
                grey += p != kRed && p != kWhite;
            }
        EXPECT_GT(red, 0) << tool;
        if (tool >= 79)
            EXPECT_EQ(PixelAt(img, tool == 79 ? 190 : 220, 80), kRed) << tool;
        else
            EXPECT_EQ(grey, 0) << tool;
        const Canvas& c = editor.ws().canvas;
        EXPECT_EQ(c.DrawWidth, 2) << tool;
        EXPECT_EQ(c.DrawStyle, 0) << tool;
        EXPECT_EQ(c.FillStyle, 6) << tool;
        EXPECT_EQ(c.ForeColor, kRed) << tool;
        EXPECT_EQ(editor.ws().state.PenWidth, 2) << tool;
    }
}

// Without size guards a flat drag flattens the picture onto the drag's row
// (the contact circles keep their radius), and a drag far off the canvas
// draws only what reaches it.
TEST(CellsSwitchesFigures, FlatAndFarDragsStayOnTheirRows)
{
    for (int tool = 76; tool <= 80; ++tool) {
        const QImage flat = DrawIn(tool, {100, 100}, {280, 100});
        const QRect ink = InkBounds(flat);
        EXPECT_GE(ink.top(), 99) << tool;
        EXPECT_LE(ink.bottom(), 101) << tool;
        const QImage far = DrawIn(tool, {-1e9f, 100}, {1e9f, 101});
        if (tool == 77) {
            EXPECT_TRUE(IsAllWhite(far)) << "a 1-pixel cube far off to the left";
            continue;
        }
        EXPECT_EQ(InkBounds(far).left(), 0) << tool;
        EXPECT_GE(InkBounds(far).top(), 99) << tool;
        EXPECT_LE(InkBounds(far).bottom(), 102) << tool;
    }
}
