#include "raster/canvas.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

constexpr Colour kRed = 0x000000FF;

// A canvas whose sides are no multiple of 8, cut by a vertical line at x = 21
// and, right of it, a horizontal line at y = 13: the lower right region starts
// at (22, 14) and runs to the right and bottom edges.
Canvas DividedCanvas()
{
    Canvas c(67, 53);
    c.Line({21, 0}, {21, 53}); // lines leave out their last pixel
    c.Line({22, 13}, {67, 13});
    return c;
}

bool InLowerRight(int x, int y)
{
    return x >= 22 && y >= 14;
}

} // namespace

// Every pixel of the region, edges included, takes the pattern as it lies on
// the canvas (aligned to the canvas origin, not to the region); nothing
// outside the region changes.
TEST(FloodFillRegion, ReachesTheRightAndBottomEdgesWithTheCanvasAlignedPattern)
{
    struct Case
    {
        int seedX, seedY, fillStyle;
    };
    const Case kCases[] = {
        {40, 30, 0}, {66, 52, 0}, {22, 14, 6}, {66, 14, 7}, {30, 52, 3}, {50, 20, 4}, {23, 40, 2},
    };
    for (const Case& k : kCases) {
        Canvas c = DividedCanvas();
        const QImage before = c.Image().copy();
        c.FillStyle = k.fillStyle;
        c.FillColor = kRed;
        c.ExtFloodFill(k.seedX, k.seedY, kWhite);
        const std::uint8_t* pattern = Canvas::FillPattern(k.fillStyle);
        const QImage& img = c.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool painted = InLowerRight(x, y) && ((pattern[y & 7] >> (7 - (x & 7))) & 1);
                const Colour expected = painted ? kRed : PixelAt(before, x, y);
                ASSERT_EQ(PixelAt(img, x, y), expected)
                    << "fill style " << k.fillStyle << " from (" << k.seedX << ", " << k.seedY
                    << ") at (" << x << ", " << y << ")";
            }
    }
}
