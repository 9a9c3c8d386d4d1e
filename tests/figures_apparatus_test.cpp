#include "figure_drag_support.h"
#include "figures/figure_arithmetic.h"

#include <cmath>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// clang-format off
const DragCase kApparatus[] = {
    {84, {100, 40}, {200, 100}, nullptr,
     {{100, 60}, {200, 80}, {100, 50}, {200, 50}, {145, 40}, {150, 59}, {113, 83}, {186, 83},
      {108, 70}, {192, 70}, {104, 95}, {196, 95}},
     {{150, 45}, {104, 90}}, Box(100, 40, 200, 100), "rheostat: tube, rod, slider, legs"},
    {84, {200, 100}, {100, 40}, nullptr,
     {{100, 60}, {200, 80}, {155, 40}, {150, 59}, {108, 70}, {192, 70}, {104, 95}, {196, 95}},
     {{150, 45}}, Box(100, 40, 200, 100), "rheostat dragged up-left mirrors left to right"},
    {85, {100, 50}, {200, 80}, nullptr,
     {{100, 48}, {199, 48}, {100, 80}, {115, 50}, {145, 50}, {175, 50}, {130, 80}, {189, 78}},
     {{195, 80}, {198, 75}}, Box(100, 48, 200, 80), "lying coil: three teeth of 30, 10 left empty"},
    {85, {120, 120}, {100, 100}, nullptr, {{98, 100}, {98, 119}, {120, 100}, {100, 110}, {118, 119}},
     {{110, 100}}, Box(98, 100, 120, 120), "square drag: upright coil of one tooth"},
    {86, {300, 20}, {420, 140}, nullptr,
     {{300, 20}, {260, 73}, {310, 83}, {321, 94}, {300, 100}, {300, 120}, {314, 133}, {286, 133}},
     {{290, 83}, {300, 130}}, Box(260, 20, 340, 140), "electroscope: needle at 45 degrees toward EX"},
    {86, {300, 140}, {240, 20}, nullptr, {{300, 20}, {287, 99}}, {{313, 99}},
     Box(260, 20, 340, 140), "electroscope dragged up-left: needle swings left"},
    {87, {100, 40}, {220, 100}, nullptr,
     {{103, 49}, {103, 91}, {109, 70}, {112, 48}, {220, 92}, {115, 70}, {118, 70}, {220, 70}},
     {{116, 70}, {117, 70}, {103, 70}}, Box(100, 40, 220, 100), "inner coil lying: flange at SX"},
    {87, {100, 40}, {160, 160}, nullptr,
     {{109, 43}, {151, 43}, {130, 49}, {108, 100}, {152, 160}, {130, 55}, {130, 58}},
     {{130, 56}, {130, 57}}, Box(100, 40, 160, 160), "inner coil upright: flange at SY"},
    {88, {100, 40}, {220, 100}, nullptr,
     {{103, 70}, {217, 70}, {114, 95}, {205, 95}, {112, 70}, {208, 70}},
     {{210, 70}, {113, 70}, {160, 95}}, Box(100, 40, 220, 100), "outer coil lying: two flanges"},
    {88, {160, 160}, {100, 40}, nullptr,
     {{130, 42}, {130, 158}, {105, 145}, {105, 55}, {130, 148}, {130, 52}},
     {{130, 147}, {130, 53}, {158, 55}}, Box(100, 40, 160, 160),
     "outer coil upright dragged up: terminals on the EX side"},
    {89, {100, 50}, {110, 150}, nullptr,
     {{100, 90}, {130, 50}, {159, 90}, {114, 123}, {146, 123}, {130, 131}, {130, 138}, {130, 145},
      {130, 150}, {130, 80}, {125, 100}},
     {{130, 155}, {130, 85}}, Box(100, 50, 159, 150), "lamp: bulb 60 wide, cap, filament"},
};

// Each sized by both sides of the drag: a level or upright drag draws nothing.
const DragCase kNothing[] = {
    {84, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "rheostat without height"},
    {84, {100, 100}, {100, 160}, nullptr, {}, {}, {}, "rheostat without width"},
    {85, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "coil without height"},
    {85, {100, 100}, {100, 160}, nullptr, {}, {}, {}, "coil without width"},
    {86, {100, 40}, {100, 160}, nullptr, {}, {}, {}, "electroscope dragged straight down"},
    {86, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "electroscope without height"},
    {87, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "inner coil without height"},
    {87, {100, 100}, {100, 160}, nullptr, {}, {}, {}, "inner coil without width"},
    {88, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "outer coil without height"},
    {88, {100, 100}, {100, 160}, nullptr, {}, {}, {}, "outer coil without width"},
    {89, {100, 40}, {100, 160}, nullptr, {}, {}, {}, "lamp without width"},
    {89, {100, 100}, {200, 100}, nullptr, {}, {}, {}, "lamp without height"},
};
// clang-format on

} // namespace

TEST(ApparatusFigures, DrawTheirPartsWhereTheDragPutsThem)
{
    for (const DragCase& c : kApparatus)
        ExpectDrawn(c);
}

TEST(ApparatusFigures, DegenerateDragsLeaveTheCanvasWhite)
{
    for (const DragCase& c : kNothing)
        EXPECT_TRUE(IsAllWhite(DrawFigure(c.tool, c.from, c.to))) << c.why;
}

// A 100 x 60 drag winds the tube from SX + 12.5 in steps of 2 up to the last
// value before EX - 12.5: 38 windings, on the even columns 112 to 186.
TEST(Rheostat, WindingsEveryTwoPixelsBetweenTheTerminals)
{
    const QImage image = DrawFigure(84, {100, 40}, {200, 100});
    for (int x = 110; x <= 190; ++x) {
        const bool winding = x >= 112 && x <= 186 && x % 2 == 0;
        EXPECT_EQ(PixelAt(image, x, 70) != kWhite, winding) << "column " << x;
    }
}

// A press far left of the canvas: the windings that reach the canvas land on
// the columns the step-by-step loop gives (odd here), all across it.
TEST(Rheostat, WindingsFromFarOffTheCanvasKeepTheirColumns)
{
    const QImage image = DrawFigure(84, {-999998.5f, 40}, {2e6f, 100});
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(PixelAt(image, x, 70) != kWhite, x % 2 == 1) << "column " << x;
}

// So far off the canvas that adding the step no longer moves the loop value:
// the windings end there instead of hanging the preview, and the rest of the
// picture is drawn.
TEST(Rheostat, WindingsThatStopMovingEnd)
{
    const QImage image = DrawFigure(84, {-1e9f, 40}, {600, 100});
    EXPECT_TRUE(Dark(image, {300, 60})) << "top of the tube";
    EXPECT_TRUE(Dark(image, {300, 80})) << "bottom of the tube";
    EXPECT_EQ(PixelAt(image, 300, 70), kWhite) << "no winding reached the canvas";
}

TEST(Coils, SquareDragLiesDown)
{
    const QImage inner = DrawFigure(87, {100, 40}, {160, 100});
    EXPECT_TRUE(Dark(inner, {104, 70})) << "flange upright at SX";
    EXPECT_EQ(PixelAt(inner, 130, 44), kWhite) << "no flange along SY";
    const QImage outer = DrawFigure(88, {100, 40}, {160, 100});
    EXPECT_TRUE(Dark(outer, {101, 70}));
    EXPECT_TRUE(Dark(outer, {158, 70}));
    EXPECT_EQ(PixelAt(outer, 130, 41), kWhite);
}

TEST(LampBulb, SameBulbForEveryWidthOfTheDrag)
{
    const QImage narrow = DrawFigure(89, {100, 50}, {110, 150});
    EXPECT_EQ(InkBounds(narrow).width(), 60);
    EXPECT_TRUE(SamePixels(narrow, DrawFigure(89, {100, 50}, {400, 150})));
    EXPECT_TRUE(SamePixels(narrow, DrawFigure(89, {100, 150}, {101, 50})));
}

namespace {

// Every tooth of the coil drawn in turn, the way the figure defines them.
QImage EveryTooth(Pt from, Pt to)
{
    Canvas c;
    const float l = std::min(from.x, to.x), r = std::max(from.x, to.x);
    const float t = std::min(from.y, to.y), b = std::max(from.y, to.y);
    const float w = std::fabs(to.x - from.x), h = std::fabs(to.y - from.y);
    if (w > h) {
        c.Line(P(l, t - 2.0), P(r, t - 2.0));
        const float teeth = static_cast<float>(static_cast<double>(w) / h);
        for (double k = 0; k + 1 <= teeth; ++k) {
            c.Line(P(l + k * h, b), P(l + k * h + h / 2.0, t));
            c.ContinueTo(P(l + k * h + h, b));
        }
    } else {
        c.Line(P(l - 2.0, t), P(l - 2.0, b));
        const float teeth = static_cast<float>(static_cast<double>(h) / w);
        for (double k = 0; k + 1 <= teeth; ++k) {
            c.Line(P(r, t + k * w), P(l, t + k * w + w / 2.0));
            c.ContinueTo(P(r, t + k * w + w));
        }
    }
    return c.Image().copy();
}

} // namespace

// Teeth far off the canvas are not walked and teeth that round to the same
// pixels are drawn once; the picture is the one every tooth drawn gives.
TEST(Inductor, SkippedTeethChangeNothing)
{
    const std::pair<Pt, Pt> drags[] = {
        {{0, 100}, {600, 100.25f}}, {{600, 100}, {0, 100.01f}},    {{-1e6f, 80}, {600, 110}},
        {{300, 0}, {300.5f, 220}},  {{300, 220}, {299.9f, -5e5f}}, {{10, 10}, {590, 210}},
    };
    for (const auto& [from, to] : drags) {
        const QImage image = DrawFigure(85, from, to);
        EXPECT_FALSE(IsAllWhite(image)) << from.x << "," << from.y;
        EXPECT_TRUE(SamePixels(image, EveryTooth(from, to))) << from.x << "," << from.y;
    }
}

TEST(ApparatusFigures, PenStateIsLeftAsFound)
{
    for (int tool : {84, 85, 86, 87, 88, 89})
        ExpectPenStateKept(tool, {100, 40}, {180, 200});
}
