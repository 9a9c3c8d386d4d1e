// The user's pen on the figures drawn with the smooth kernel: the chosen
// colour on every part, and dashes that run along the path.
#include "figure_drag_support.h"
#include "figures/figure.h"

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

constexpr Colour kRed = 0x000000FF;

// Separate pieces of ink (pixels joined by an edge or a corner) in `area`.
int InkPieces(const QImage& image, const QRect& area)
{
    std::vector<bool> seen(static_cast<std::size_t>(area.width()) * area.height());
    auto index = [&](QPoint p) {
        return static_cast<std::size_t>(p.y() - area.top()) * area.width() + (p.x() - area.left());
    };
    int pieces = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (PixelAt(image, x, y) == kWhite || seen[index({x, y})])
                continue;
            ++pieces;
            std::vector<QPoint> stack{{x, y}};
            seen[index({x, y})] = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (area.contains(q) && !seen[index(q)] &&
                            PixelAt(image, q.x(), q.y()) != kWhite) {
                            seen[index(q)] = true;
                            stack.push_back(q);
                        }
                    }
            }
        }
    return pieces;
}

} // namespace

// Drawn in red, every figure's ink is red or a tint of it on white: no part
// stays black or grey.
TEST(SmoothFigures, EveryFigureTakesTheChosenColour)
{
    for (const FigureEntry& e : AllFigures()) {
        Editor editor;
        editor.PickColour(kRed);
        editor.ChooseTool(e.tool);
        editor.Drag({100, 40}, {230, 170});
        const QImage& image = editor.CanvasImage();
        int neutral = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                neutral += (PixelAt(image, x, y) & 0xFF) != 0xFF;
        EXPECT_EQ(neutral, 0) << "tool " << e.tool << " " << e.name;
    }
}

// A circle of radius 50 is 314 pixels round: 13 dashes of the 24-pixel
// period, 52 dots of 6, and 13 dashes with 13 dots between them; the last
// short dash runs into the first at angle 0. The centre mark is a piece too.
TEST(SmoothFigures, DashedCirclesBreakIntoThePattern)
{
    const struct
    {
        int lineStyle, pieces;
    } kCases[] = {{4, 1}, {1, 13}, {2, 52}, {3, 26}};
    for (const auto& c : kCases) {
        Editor editor;
        editor.ChooseLineStyle(c.lineStyle);
        editor.ChooseTool(10);
        editor.Drag({200, 110}, {250, 110});
        EXPECT_EQ(InkPieces(editor.CanvasImage(), QRect(140, 50, 120, 120)), c.pieces + 1)
            << "line style " << c.lineStyle;
    }
}
