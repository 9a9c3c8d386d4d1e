// The canvas lines against the reference copies of their first versions: 1-pixel
// lines and box outlines in every dash style, and wide lines that come back at
// many places, partly beyond the bitmap or across a power of two, must give
// the same pixels and damage.
#include "canvas_line_reference.h"
#include "raster/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace lanqing;

namespace {

class Random
{
  public:
    explicit Random(unsigned seed) : engine_(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(engine_); }
    double Uniform(double lo, double hi)
    {
        return std::uniform_real_distribution<>(lo, hi)(engine_);
    }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <typename T, size_t N> T Pick(const T (&values)[N]) { return values[Int(0, N - 1)]; }

    // A coordinate on or near a side of `size` pixels, now and then beside a
    // power of two, far beyond the side or not a number.
    float Coordinate(int size)
    {
        const int kind = Int(0, 19);
        if (kind == 0)
            return Pick({-1e9f, 1e9f, -3e7f, 2e7f, -5e4f, 7e5f, -1.0f, 0.0f});
        if (kind == 1)
            return Pick({NAN, INFINITY, -INFINITY, 1e30f, -0.0f});
        if (kind < 5) {
            const int power = 1 << Int(2, 12);
            return float(power + Int(-12, 12)) + Pick({0.0f, 0.5f, 0.25f});
        }
        const double v = Uniform(-12, size + 12);
        return kind < 12 ? float(std::round(v)) : kind < 15 ? float(std::floor(v) + 0.5) : float(v);
    }

  private:
    std::mt19937 engine_;
};

// Whether the two pictures agree inside `area` (the whole of both when null).
bool SameIn(const QImage& a, const QImage& b, QRect area = {})
{
    if (a.size() != b.size())
        return false;
    const QRect r = area.isNull() ? a.rect() : area.intersected(a.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (std::memcmp(a.constScanLine(y) + 4 * r.left(), b.constScanLine(y) + 4 * r.left(),
                        size_t(r.width()) * 4) != 0)
            return false;
    return true;
}

std::string Describe(const char* what, Pt a, Pt b, int width, int style)
{
    std::ostringstream s;
    s.precision(9);
    s << what << " (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ") width " << width
      << " style " << style;
    return s.str();
}

constexpr Colour kColours[] = {kBlack, 0x000000FF, 0x00FF8000, 0x00123456};

} // namespace

TEST(CanvasLineIdentity, OnePixelLinesAndBoxesMatchTheReferenceInEveryStyle)
{
    Random rnd(4711);
    for (int style = 0; style <= 3; ++style) {
        for (int round = 0; round < 6; ++round) {
            Canvas canvas(rnd.Int(50, 700), rnd.Int(50, 400));
            canvas.DrawStyle = style;
            canvas.DrawWidth = rnd.Pick({1, 0});
            reference::LinePicture ref(canvas.Image());
            ref.drawStyle = style;
            ref.drawWidth = 1;
            for (int i = 0; i < 120; ++i) {
                const Pt a{rnd.Coordinate(canvas.Width()), rnd.Coordinate(canvas.Height())};
                Pt b{rnd.Coordinate(canvas.Width()), rnd.Coordinate(canvas.Height())};
                if (rnd.Chance(0.2)) // level and upright lines
                    (rnd.Chance(0.5) ? b.x : b.y) = rnd.Chance(0.5) ? a.x : a.y;
                const Colour colour = rnd.Pick(kColours);
                const bool box = rnd.Chance(0.25);
                canvas.ResetDamage();
                ref.damage = QRect();
                if (box) {
                    canvas.Box(a, b, colour);
                    const int ax = RoundHalfEven(a.x), ay = RoundHalfEven(a.y);
                    const int bx = RoundHalfEven(b.x), by = RoundHalfEven(b.y);
                    reference::BoxOutline(ref, std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
                                          std::max(ay, by), colour);
                } else {
                    canvas.Line(a, b, colour);
                    reference::Line(ref, a, b, colour);
                }
                const std::string what = Describe(box ? "box" : "line", a, b, 1, style);
                ASSERT_TRUE(SameIn(canvas.Image(), ref.image)) << what;
                ASSERT_EQ(canvas.Damage(), ref.damage) << what;
            }
        }
    }
}

namespace {

struct Shape
{
    int width, dx, dy;
};

// A place for a shape: mostly inside the bitmap, often beside a power of two,
// now and then across an edge or beyond it.
Pt PlaceOf(Random& rnd, const Shape& s, int w, int h)
{
    const auto along = [&](int size, int d) {
        const int kind = rnd.Int(0, 9);
        if (kind < 3) {
            const int power = 1 << rnd.Int(3, 12);
            return float(power + rnd.Int(-s.width - 8, s.width + 8) - (rnd.Chance(0.5) ? d : 0));
        }
        if (kind == 3)
            return float(rnd.Chance(0.5) ? rnd.Int(-s.width - 4, s.width + 4)
                                         : size + rnd.Int(-s.width - 4, s.width + 4) - d);
        return float(rnd.Int(0, std::max(0, size - 1 - std::abs(d))) + (d < 0 ? -d : 0));
    };
    return {along(w, s.dx) + rnd.Pick({0.0f, 0.5f, 0.3f, -0.5f}), along(h, s.dy)};
}

} // namespace

// Each shape is drawn at many places, so that lines drawn before are put down
// again wherever that is allowed; every call is compared where it drew.
TEST(CanvasLineIdentity, WideLinesMatchTheReferenceWhereverTheyComeBack)
{
    Random rnd(1234);
    std::vector<Shape> shapes;
    for (int i = 0; i < 60; ++i) {
        const int width = i < 50 ? rnd.Int(2, 9) : rnd.Pick({10, 13, 16, 25, 40});
        const int reach = rnd.Pick({0, 1, 3, 12, 40, 300});
        shapes.push_back({width, rnd.Int(-reach, reach), rnd.Int(-reach, reach)});
    }
    shapes.push_back({4, 0, 0});
    shapes.push_back({3, 0, 0});
    shapes.push_back({4, 0, 600});
    shapes.push_back({4, 1, 0});

    Canvas canvas(4300, 2200);
    reference::LinePicture ref(canvas.Image());
    for (int round = 0; round < 40; ++round) {
        for (const Shape& s : shapes) {
            const Pt a = PlaceOf(rnd, s, canvas.Width(), canvas.Height());
            const Pt b{a.x + float(s.dx), a.y + float(s.dy)};
            const Colour colour = rnd.Pick(kColours);
            canvas.DrawWidth = ref.drawWidth = s.width;
            canvas.ResetDamage();
            ref.damage = QRect();
            canvas.Line(a, b, colour);
            reference::Line(ref, a, b, colour);
            const std::string what = Describe("line", a, b, s.width, 0);
            ASSERT_EQ(canvas.Damage(), ref.damage) << what;
            ASSERT_TRUE(SameIn(canvas.Image(), ref.image, ref.damage.adjusted(-8, -8, 8, 8)))
                << what;
        }
    }
    EXPECT_TRUE(SameIn(canvas.Image(), ref.image));
}
