// Figures laid out along the drag's longer side: an exactly square drag
// takes the lying layout instead of drawing nothing.
#include "figure_drag_support.h"

#include <cmath>

using namespace lanqing;
using namespace lanqing::test;

namespace {

struct SquareDrag
{
    int tool;
    Pt from, to;
    const char* why;
};

// clang-format off
constexpr SquareDrag kSquareDrags[] = {
    {13, {100, 100}, {140, 60}, "surface"},
    {17, {100, 100}, {60, 140}, "tick marks"},
    {22, {100, 100}, {130, 130}, "distance arrow"},
    {30, {100, 100}, {130, 130}, "half arc"},
    {30, {100, 100}, {70, 130}, "half arc, leftward"},
    {38, {100, 100}, {60, 140}, "spring"},
    {53, {100, 100}, {140, 140}, "source"},
    {54, {100, 100}, {60, 140}, "capacitor"},
    {60, {100, 100}, {150, 150}, "switch"},
    {61, {100, 100}, {150, 150}, "diode"},
    {62, {100, 100}, {50, 150}, "two-way switch"},
    {63, {100, 100}, {150, 50}, "double switch"},
    {69, {100, 100}, {160, 40}, "uniform field"},
    {107, {100, 100}, {150, 150}, "helix"},
    {112, {100, 100}, {140, 60}, "disc"},
};
// clang-format on

// The drag a hair less tall than wide (lying) or less wide than tall
// (upright): the layouts either side of the tie. A hair can still move a
// count's last line or period, so the square drag is only nearly the same.
QImage Leaning(const SquareDrag& d, bool lying)
{
    Pt to = d.to;
    float& shorter = lying ? to.y : to.x;
    const float start = lying ? d.from.y : d.from.x;
    shorter = std::nextafter(shorter, start);
    return DrawFigure(d.tool, d.from, to);
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(SquareDrags, TakeTheLyingLayout)
{
    for (const SquareDrag& d : kSquareDrags) {
        SCOPED_TRACE(std::to_string(d.tool) + " " + d.why);
        const QImage square = DrawFigure(d.tool, d.from, d.to);
        EXPECT_FALSE(IsAllWhite(square));
        const int fromLying = DifferentPixels(square, Leaning(d, true));
        const int fromUpright = DifferentPixels(square, Leaning(d, false));
        EXPECT_LT(4 * fromLying, fromUpright) << "as the lying drag beside it, not the upright one";
    }
}

// Only the tie changes: a click, and a drag that comes back to its start,
// still draw nothing.
TEST(SquareDrags, AZeroDragStillDrawsNothing)
{
    for (const SquareDrag& d : kSquareDrags)
        EXPECT_TRUE(IsAllWhite(DrawFigure(d.tool, d.from, d.from))) << d.tool << " " << d.why;
}
