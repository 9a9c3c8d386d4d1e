/*
 * Checks the solid figures (tools 109 to 116) and the lenses and lens symbols (126 to 129) by
 * dragging each on a fresh editor and reading the canvas back. One table gives each case's exact
 * ink bounds plus pixels that must be dark or pure white. Another lists drags too thin to draw
 * anything. Further tests compare the ink in hidden and visible edge regions, check that upward
 * wedges keep the user's line style, and confirm that only the cuboid's front face takes a fill.
 * They also check that the lens symbols draw for a zero-size drag and that every tool puts the pen
 * and fill state back after drags of any shape.
 */
#include "figure_drag_support.h"

#include <string>
#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// One drag of one tool and what the canvas must show afterwards.
struct SolidCase
{
    int tool;
    Pt from, to;
    // Compared with InkBounds for equality, so a single stray pixel outside it fails.
    QRect ink; // exactly
    // Dark points only need to be dark; white points must be exactly kWhite.
    std::vector<QPoint> dark, white;
    const char* why;
};

// clang-format off
const SolidCase kSolids[] = {
    {109, {300, 110}, {330, 150}, Box(250, 60, 350, 160),
     {{300, 110}, {350, 110}, {300, 60}, {290, 122}, {288, 118}}, {{300, 97}, {313, 110}},
     "sphere round S: outline, lower half of the equator, left half of a meridian"},
    {110, {100, 50}, {200, 150}, Box(100, 50, 200, 150),
     {{100, 150}, {175, 75}, {100, 75}, {125, 50}, {200, 50}, {200, 125}}, {{150, 100}},
     "cuboid: front face in the three quarters next to (StartX, EndY)"},
    {111, {100, 50}, {250, 110}, Box(90, 50, 260, 110), {{260, 80}, {240, 80}, {90, 80}}, {{175, 80}},
     "lying cylinder, the end at EndX whole"},
    {111, {300, 20}, {360, 200}, Box(300, 10, 360, 210), {{330, 10}, {330, 30}, {330, 210}}, {{330, 110}},
     "upright cylinder, the end at StartY whole"},
    {112, {100, 50}, {130, 150}, Box(83, 50, 147, 150), {{130, 100}, {100, 100}, {113, 100}, {83, 100}},
     {{120, 100}}, "disc on its rim: ellipses a third as wide as tall at both columns"},
    {112, {100, 50}, {200, 80}, Box(100, 33, 200, 97), {{150, 50}, {150, 80}, {150, 97}}, {{150, 65}},
     "disc lying flat: ellipses a third as tall as wide at both rows"},
    {113, {100, 50}, {200, 150}, Box(100, 50, 200, 162), {{150, 50}, {150, 150}, {150, 162}, {125, 100}},
     {{150, 100}}, "cone with its apex up: base on the pointer's row, its centre marked"},
    {113, {100, 150}, {200, 50}, Box(100, 38, 200, 150), {{150, 150}, {150, 38}, {150, 62}}, {{150, 50}},
     "apex down: the whole base, no centre mark"},
    {114, {100, 50}, {250, 150}, Box(100, 50, 250, 150),
     {{100, 150}, {150, 150}, {250, 50}, {200, 50}, {250, 100}}, {{130, 140}},
     "wedge: a parallelogram with 45-degree sides, the end face at EndX"},
    {115, {100, 50}, {200, 150}, Box(100, 50, 200, 150), {{100, 100}, {150, 150}, {200, 100}, {150, 50}, {100, 150}},
     {{175, 130}}, "prism on its side: the sloping face and the front triangle"},
    {116, {100, 50}, {200, 150}, Box(100, 50, 200, 150),
     {{140, 110}, {140, 50}, {200, 110}, {100, 150}, {142, 59}, {138, 59}, {191, 108}, {191, 112},
      {104, 148}, {102, 146}},
     {{139, 50}, {150, 100}},
     "origin at (StartX + 40, StartY + 60), axes 60 up and 60 right, oblique to (StartX, EndY)"},
    {116, {200, 150}, {100, 50}, Box(100, 50, 200, 150), {{160, 90}, {160, 150}, {100, 90}, {200, 50}},
     {{161, 150}}, "dragged up-left: every axis turned round"},
    {126, {100, 20}, {140, 200}, Box(100, 20, 140, 200), {{100, 20}, {139, 200}, {117, 110}, {122, 110}},
     {{120, 110}, {101, 110}}, "upright concave lens, thinnest in the middle"},
    {126, {100, 50}, {300, 100}, Box(100, 50, 300, 100), {{100, 50}, {300, 99}, {200, 71}, {200, 78}},
     {{200, 75}, {200, 51}}, "lying concave lens"},
    {127, {100, 20}, {140, 200}, Box(100, 20, 140, 200), {{120, 38}, {120, 110}, {100, 20}, {140, 200}},
     {{120, 20}, {120, 200}}, "concave symbol: heads pointing in"},
    {127, {100, 50}, {300, 100}, Box(100, 50, 300, 100), {{120, 75}, {200, 75}}, {{100, 75}, {300, 75}},
     "lying concave symbol"},
    {128, {100, 20}, {140, 200}, Box(100, 25, 139, 194), {{100, 110}, {139, 110}, {120, 25}, {120, 194}},
     {{120, 110}}, "upright convex lens: bulges through the drag's sides"},
    {128, {100, 50}, {300, 100}, Box(105, 50, 294, 99), {{200, 50}, {200, 99}, {106, 75}}, {{200, 75}},
     "lying convex lens"},
    {129, {100, 20}, {140, 200}, Box(101, 20, 139, 200), {{120, 20}, {120, 110}, {120, 200}}, {{101, 110}},
     "convex symbol: heads pointing out"},
    {129, {100, 50}, {300, 100}, Box(100, 51, 300, 99), {{100, 75}, {200, 75}, {300, 75}}, {{200, 60}},
     "lying convex symbol"},
};

// Drags with no extent in the direction each figure needs, a 1-pixel-high cylinder, and 3-D axes
// narrower than 5, all of which must draw nothing.
const DragCase kNothing[] = {
    {109, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "sphere without width"},
    {110, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "cuboid without height"},
    {111, {100, 100}, {150, 101}, nullptr, {}, {}, {}, "cylinder 1 pixel high"},
    {112, {100, 100}, {100, 140}, nullptr, {}, {}, {}, "disc without width"},
    {113, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "cone without height"},
    {116, {100, 100}, {104, 150}, nullptr, {}, {}, {}, "3-D axes narrower than 5"},
    {126, {100, 100}, {150, 100}, nullptr, {}, {}, {}, "concave lens without height"},
    {128, {100, 100}, {100, 150}, nullptr, {}, {}, {}, "convex lens without width"},
};
// clang-format on

QImage Draw(int tool, Pt from, Pt to, int lineStyle = 0, int fillStyle = 0)
{
    // A fresh editor per drawing; style and fill buttons are pressed only when non-zero, so 0
    // keeps the editor's default.
    Editor editor;
    editor.ChooseTool(tool);
    if (lineStyle)
        editor.ChooseLineStyle(lineStyle);
    if (fillStyle)
        editor.ChooseFillStyle(fillStyle);
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

} // namespace

TEST(SolidsAndLenses, DrawWhereTheDragPutsThem)
{
    for (const SolidCase& c : kSolids) {
        // Every failure inside this iteration reports the tool number and the case's reason.
        SCOPED_TRACE(std::to_string(c.tool) + ": " + c.why);
        const QImage image = Draw(c.tool, c.from, c.to);
        EXPECT_EQ(InkBounds(image), c.ink);
        for (const QPoint& p : c.dark)
            EXPECT_TRUE(Dark(image, p)) << "dark at " << p.x() << "," << p.y();
        for (const QPoint& p : c.white)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kWhite) << "white at " << p.x() << "," << p.y();
    }
}

TEST(SolidsAndLenses, DegenerateDragsLeaveTheCanvasWhite)
{
    for (const DragCase& c : kNothing)
        EXPECT_TRUE(IsAllWhite(DrawFigure(c.tool, c.from, c.to))) << c.tool << ": " << c.why;
}

// Hidden edges are dotted: a hidden stretch carries between a fifth and two
// thirds of the ink of a like visible one (its mirror image, or an edge of
// the same length).
TEST(SolidsAndLenses, HiddenEdgesAreDotted)
{
    // hidden is a region over a dotted edge, shown a region over a matching solid one.
    struct Case
    {
        int tool;
        Pt from, to;
        QRect hidden, shown;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {110, {100, 50}, {200, 150}, QRect(125, 55, 1, 60), QRect(100, 80, 1, 60), "cuboid's back edge"},
        {111, {100, 50}, {250, 110}, QRect(101, 52, 11, 57), QRect(89, 52, 11, 57),
         "dragged right: the left end's right half"},
        {111, {250, 50}, {100, 110}, QRect(239, 52, 11, 57), QRect(251, 52, 11, 57),
         "dragged left: the right end's left half"},
        {111, {300, 20}, {360, 200}, QRect(302, 190, 57, 10), QRect(302, 201, 57, 10),
         "upright: the lower end's upper half"},
        {112, {100, 50}, {145, 150}, QRect(101, 52, 17, 97), QRect(83, 52, 17, 97), "disc's far rim"},
        {112, {100, 50}, {200, 100}, QRect(101, 83, 99, 17), QRect(101, 101, 99, 17),
         "flat disc's far rim"},
        {113, {100, 50}, {200, 150}, QRect(110, 137, 80, 13), QRect(110, 151, 80, 13), "cone's back half"},
        {114, {100, 50}, {250, 150}, QRect(200, 50, 1, 50), QRect(250, 50, 1, 50), "wedge's back edge"},
        {115, {100, 50}, {200, 150}, QRect(150, 50, 1, 50), QRect(100, 101, 1, 49), "prism's back edge"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QImage image = Draw(c.tool, c.from, c.to);
        // Both counts are non-white pixels inside their regions.
        const int hidden = CountNonWhite(image, c.hidden), shown = CountNonWhite(image, c.shown);
        // Integer division: with 60 shown pixels the hidden count must lie between 13 and 39.
        EXPECT_GT(hidden, shown / 5) << c.tool << ": " << c.why;
        EXPECT_LT(hidden, 2 * shown / 3) << c.tool << ": " << c.why;
    }
}

// Dragged upward, the wedges show their hidden edges in the user's style:
// with a solid pen the back edge of the wedge and of the prism are unbroken.
TEST(SolidsAndLenses, UpwardWedgesDrawEveryEdgeInTheUsersStyle)
{
    const QImage wedge = Draw(114, {100, 150}, {250, 50});
    EXPECT_EQ(CountNonWhite(wedge, QRect(0, 101, 1, 49)), 49);
    const QImage prism = Draw(115, {100, 150}, {200, 50});
    // With the default pen, all 149 pixels of column 150 from row 1 down must be inked.
    EXPECT_EQ(CountNonWhite(prism, QRect(150, 1, 1, 149)), 149);
    // Line-style button 1 is a dashed pen.
    const QImage dashed = Draw(115, {100, 150}, {200, 50}, 1);
    EXPECT_LT(CountNonWhite(dashed, QRect(150, 1, 1, 149)), 149) << "the user's dashes";
    // More than 74 of the 149 pixels are inked, which the test reads as dashes rather than dots.
    EXPECT_GT(CountNonWhite(dashed, QRect(150, 1, 1, 149)), 149 / 2) << "dashes, not dots";
}

TEST(SolidsAndLenses, OnlyTheCuboidsFrontFaceIsFilled)
{
    // Fill button 1 with the default line style.
    const QImage image = Draw(110, {100, 50}, {200, 150}, 0, 1);
    // (140, 110) lies inside the front face.
    EXPECT_EQ(PixelAt(image, 140, 110), kBlack) << "front face";
    EXPECT_EQ(PixelAt(image, 150, 62), kWhite) << "top face";
    EXPECT_EQ(PixelAt(image, 190, 100), kWhite) << "side face";
}

// A zero-size drag still draws the symbols' lines, which have no length: a
// wide pen leaves its dot at the start.
TEST(SolidsAndLenses, LensSymbolsDrawForAZeroSizeDrag)
{
    for (int tool : {127, 129}) {
        // With the default 1-pixel pen a zero-length line leaves no ink.
        EXPECT_TRUE(IsAllWhite(Draw(tool, {100, 100}, {100, 100}))) << tool;
        // Style 6 gives a 4-pixel pen, whose dot must show at the drag's start.
        EXPECT_TRUE(Dark(Draw(tool, {100, 100}, {100, 100}, 6), {100, 100})) << tool;
    }
}

// Every solid and lens, every line style, a fill, drags that collapse, run
// far off the canvas or make a sliver: the pen is put back exactly as the
// user set it.
TEST(SolidsAndLenses, PenStateIsPutBack)
{
    // Downward and upward drags, a point, a sliver, and drags far past the canvas.
    const std::pair<Pt, Pt> drags[] = {
        {{300, 110}, {380, 180}},    {{300, 110}, {220, 40}},     {{300, 110}, {300, 110}},
        {{0, 100}, {600, 100.001f}}, {{300, 110}, {-2500, 2400}}, {{590, 5}, {1e9f, -1e9f}},
    };
    for (int tool : {109, 110, 111, 112, 113, 114, 115, 116, 126, 127, 128, 129}) {
        for (int lineStyle = 1; lineStyle <= 6; ++lineStyle) {
            // One editor is reused for all drags of a tool and style, so the state must also
            // survive repeated drags.
            Editor editor;
            editor.ChooseTool(tool);
            editor.ChooseLineStyle(lineStyle);
            editor.ChooseFillStyle(6);
            // Buttons 1 to 3 keep their dash style, and the rest draw solid.
            const int style = lineStyle <= 3 ? lineStyle : 0;
            const int width = lineStyle == 6 ? 4 : lineStyle == 5 ? 2 : 1;
            for (const auto& [from, to] : drags) {
                editor.Drag(from, to);
                const Canvas& c = editor.ws().canvas;
                const DrawingState& s = editor.ws().state;
                EXPECT_EQ(c.DrawStyle, style) << tool;
                EXPECT_EQ(c.DrawWidth, width) << tool;
                // Fill button 6 is expected as canvas FillStyle 5.
                EXPECT_EQ(c.FillStyle, 5) << tool;
                EXPECT_EQ(c.ForeColor, kBlack) << tool;
                EXPECT_EQ(s.PenStyle, style) << tool;
                EXPECT_EQ(s.PenWidth, width) << tool;
            }
        }
    }
}
