/*
 * Checks the component tools 96 to 100 (electrolytic and curved-plate capacitors, field-effect and
 * other transistors, amplifier) by dragging them in an Editor. The kComponents table gives, for
 * each drag, pixels that must be dark, pixels that must stay white and the box the ink must fill,
 * and it also covers left-to-right mirroring and square drags. Separate tests require that a level
 * or upright drag draws nothing and that the curved plate bends towards the straight plate from
 * every start corner. Pen width, style, fill and colour must read back as the user set them.
 */
#include "figure_drag_support.h"

using namespace lanqing;
using namespace lanqing::test;

namespace {

// clang-format off
const DragCase kComponents[] = {
    {96, {100, 40}, {140, 140}, nullptr,
     {{120, 40}, {100, 80}, {139, 80}, {100, 90}, {140, 100}, {120, 139}, {130, 60}, {130, 117},
      {130, 122}, {127, 120}},
     {{120, 95}, {120, 85}}, Box(100, 40, 140, 140), "upright electrolytic capacitor"},
    {96, {100, 40}, {200, 80}, nullptr,
     {{100, 60}, {140, 40}, {140, 79}, {150, 40}, {160, 80}, {199, 60}, {125, 50}, {173, 44},
      {179, 50}},
     {{145, 60}, {155, 60}}, Box(100, 40, 200, 80), "lying electrolytic capacitor"},
    {96, {100, 40}, {160, 100}, nullptr, {{100, 70}, {124, 40}}, {{110, 64}}, Box(100, 40, 160, 100),
     "square drag: lying electrolytic capacitor"},
    {97, {100, 40}, {200, 100}, nullptr,
     {{100, 70}, {120, 70}, {120, 40}, {120, 99}, {140, 70}, {190, 70}, {199, 70}},
     {{190, 42}, {190, 98}, {130, 70}}, Box(100, 40, 200, 100),
     "lying capacitor: plate curved toward SX"},
    {98, {100, 40}, {160, 130}, nullptr,
     {{130, 40}, {100, 70}, {159, 70}, {100, 85}, {159, 85}, {100, 130}, {120, 130}, {159, 130},
      {145, 110}, {132, 93}, {128, 93}},
     {{130, 78}, {125, 130}}, Box(100, 40, 160, 130), "upright field-effect transistor"},
    {98, {100, 40}, {200, 100}, nullptr,
     {{100, 70}, {133, 40}, {133, 99}, {150, 40}, {150, 99}, {200, 40}, {200, 60}, {175, 70},
      {200, 99}, {175, 85}, {155, 69}, {155, 71}},
     {{140, 70}, {200, 65}}, Box(100, 40, 200, 100), "lying field-effect transistor"},
    {98, {100, 40}, {160, 100}, nullptr, {{110, 60}}, {}, Box(100, 40, 160, 100),
     "square drag: upright field-effect transistor"},
    {99, {100, 40}, {140, 140}, nullptr,
     {{120, 40}, {101, 100}, {140, 100}, {130, 110}, {140, 120}, {148, 120}, {148, 117},
      {148, 123}, {101, 119}, {110, 110}},
     {{120, 120}, {144, 110}}, Box(100, 40, 148, 124), "transistor: bar 40 above EY, lead 8 past EX"},
    {99, {100, 40}, {200, 80}, nullptr,
     {{100, 60}, {160, 41}, {160, 80}, {170, 70}, {180, 80}, {180, 88}, {177, 88}, {183, 88},
      {179, 41}},
     {{180, 60}}, Box(100, 40, 184, 88), "lying transistor"},
    {100, {100, 40}, {160, 140}, nullptr,
     {{100, 40}, {120, 50}, {160, 40}, {140, 50}, {100, 60}, {160, 60}, {130, 120}, {130, 139},
      {120, 66}, {118, 64}, {122, 64}, {138, 64}, {142, 64}},
     {{140, 67}, {130, 50}}, Box(100, 40, 160, 140), "upright amplifier, + at the first input"},
    {100, {160, 40}, {100, 140}, nullptr,
     {{140, 66}, {138, 64}, {142, 64}, {118, 64}, {122, 64}, {130, 139}},
     {{120, 67}}, Box(100, 40, 160, 140), "amplifier dragged right to left: signs mirrored"},
    {100, {100, 40}, {200, 100}, nullptr,
     {{100, 40}, {110, 60}, {100, 100}, {110, 80}, {120, 40}, {120, 100}, {180, 70}, {199, 70},
      {126, 60}, {124, 58}, {124, 62}, {126, 80}},
     {{124, 82}}, Box(100, 40, 200, 100), "lying amplifier"},
};
// clang-format on

} // namespace

TEST(ComponentFigures, DrawTheirPartsWhereTheDragPutsThem)
{
    for (const DragCase& c : kComponents)
        ExpectDrawn(c);
}

TEST(ComponentFigures, LevelOrUprightDragsDrawNothing)
{
    // A drag with no height and one with no width must each leave the canvas white for every tool.
    for (int tool : {96, 97, 98, 99, 100}) {
        EXPECT_TRUE(IsAllWhite(DrawFigure(tool, {100, 100}, {200, 100}))) << tool;
        EXPECT_TRUE(IsAllWhite(DrawFigure(tool, {100, 40}, {100, 160}))) << tool;
    }
}

// Whichever corner the drag starts from, the curved plate is the half of its
// ellipse on the straight plate's side of the chord at 3/5 of the drag.
TEST(CurvedPlateCapacitor, PlateBendsTowardTheStraightPlate)
{
    struct Case
    {
        Pt from, to;
        // The row where the curved plate meets x = 110: row 60 when the drag starts at the top (y
        // = 40), row 120 when it starts at the bottom.
        int plateRow;
    };
    const Case cases[] = {
        {{100, 40}, {160, 140}, 60},
        {{160, 40}, {100, 140}, 60},
        {{100, 140}, {160, 40}, 120},
        {{160, 140}, {100, 40}, 120},
    };
    for (const Case& c : cases) {
        const QImage image = DrawFigure(97, c.from, c.to);
        EXPECT_TRUE(Dark(image, {110, c.plateRow})) << c.from.x << "," << c.from.y;
        const bool plateAbove = c.plateRow < 90;
        // bend covers rows 81 to 99 between the plates, farSide covers rows 102 to 140 or 40 to 78
        // beyond the chord, and lead covers columns 129 to 131, which the lead crosses everywhere
        // and which are skipped.
        const QRect bend(100, 81, 61, 19);
        const QRect farSide = plateAbove ? QRect(100, 102, 61, 39) : QRect(100, 40, 61, 39);
        const QRect lead(129, 40, 3, 101);
        int bendInk = 0;
        for (int y = 40; y <= 140; ++y)
            for (int x = 100; x <= 160; ++x) {
                if (lead.contains(x, y) || PixelAt(image, x, y) == kWhite)
                    continue;
                bendInk += bend.contains(x, y);
                EXPECT_FALSE(farSide.contains(x, y)) << "ink beyond the chord at " << x << "," << y;
            }
        // More than 40 dark pixels must fall in the bend rows, so a plate drawn as a flat chord
        // would fail.
        EXPECT_GT(bendInk, 40) << c.from.x << "," << c.from.y;
    }
}

TEST(ComponentFigures, PenStateIsLeftAsFound)
{
    // A drag from (100,40) to (180,200) is both tall and wide, so every tool draws something
    // before the pen state is checked.
    for (int tool : {96, 97, 98, 99, 100})
        ExpectPenStateKept(tool, {100, 40}, {180, 200});
}
