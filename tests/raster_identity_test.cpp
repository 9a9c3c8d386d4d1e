// The smooth kernel and the flood fill against the reference copies of their
// first versions: hundreds of random calls, on every line style, pen colour
// and fill style, must give the same pixels, damage, written-back radius and
// dash phase.
#include "raster/smooth_pen.h"
#include "raster/smooth_plotter.h"
#include "raster_reference.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace lanqing;

namespace {

struct Pen
{
    int style, width;
};
// The six line styles (dash styles 0-3 at width 1, widths 2 and 4), a width
// of 3, wide dashed, dotted and dash-dot pens and a pen of no width.
constexpr Pen kPens[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {0, 4},
                         {0, 3}, {2, 4}, {1, 3}, {3, 2}, {0, 0}};

bool SameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class Random
{
  public:
    explicit Random(unsigned seed) : engine_(seed) {}
    double Uniform(double lo, double hi)
    {
        return std::uniform_real_distribution<>(lo, hi)(engine_);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(engine_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <typename T, size_t N> T Pick(const T (&values)[N]) { return values[Int(0, N - 1)]; }

    // A coordinate on or near a side of `size` pixels: whole, half or any,
    // now and then far beyond it or not a number at all.
    float Coordinate(int size)
    {
        const int kind = Int(0, 19);
        if (kind == 0)
            return Pick({-1e9f, 1e9f, -3e7f, 2e7f, -5e4f, 7e5f, -1.0f, 0.0f});
        if (kind == 1)
            return Pick({NAN, INFINITY, -INFINITY, 1e30f, -0.0f});
        const double v = Uniform(-12, size + 12);
        if (kind < 6)
            return float(std::round(v));
        if (kind < 9)
            return float(std::floor(v) + 0.5);
        return float(v);
    }

  private:
    std::mt19937 engine_;
};

// Two canvases alike, one drawn by the program and one by the reference.
struct Pair
{
    Canvas now, ref;
    Pair(int w, int h) : now(w, h), ref(w, h) {}

    // Noise of every colour, so that blending meets every channel value.
    void Noise(Random& rnd)
    {
        for (int y = 0; y < now.Height(); ++y)
            for (int x = 0; x < now.Width(); ++x) {
                const QRgb p = 0xFF000000u | QRgb(rnd.Int(0, 0xFFFFFF));
                now.ScanLine(y)[x] = ref.ScanLine(y)[x] = p;
            }
    }
};

// One random kernel call, described for the failure message.
struct Call
{
    int kind = 0; // 0 point, 1 line, 2 arc, 3 ellipse arc
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, a0 = 0, a1 = 0, aspect = 1;
    bool horizontal = true;

    std::string Describe() const
    {
        std::ostringstream s;
        s.precision(9);
        const char* names[] = {"point", "line", "arc", "ellipse arc"};
        s << names[kind] << " (" << x1 << ", " << y1 << ")";
        if (kind == 1)
            s << " to (" << x2 << ", " << y2 << ")";
        if (kind >= 2)
            s << " r " << r << " from " << a0 << " to " << a1;
        if (kind == 3)
            s << (horizontal ? " horizontal" : " vertical") << " aspect " << aspect;
        return s.str();
    }
};

// A radius and angles whose curve crosses the canvas near (px, py): the
// centre lies r away along the angle, and the angles cover the crossing
// with at most some 10^5 samples a pass.
void Crossing(Random& rnd, Call& c, int w, int h)
{
    const float px = float(rnd.Uniform(-2, w + 2)), py = float(rnd.Uniform(-2, h + 2));
    c.r = rnd.Pick({1e3f, 3e4f, 2e5f, 1e6f, 2e9f, 1310720.0f});
    const double angle = c.r >= 1e6f ? rnd.Pick({0.0, 0.0, 270.0}) : rnd.Uniform(0, 360);
    const double span = std::min(180.0, 60.0 * 5e4 / c.r);
    c.a0 = float(angle - span * rnd.Uniform(0.2, 1));
    c.a1 = float(angle + span * rnd.Uniform(0.2, 1));
    if (c.r == 1310720.0f) { // a step of 1.5 units in the last place at 256..512 degrees
        c.a0 = rnd.Pick({256.0f, 256.00003f, 269.9f});
        c.a1 = 270.5f;
    }
    const double t = angle * 0.0174532922;
    c.x1 = float(px - c.r * std::cos(t));
    c.y1 = float(py - c.r * std::sin(t));
}

Call RandomCall(Random& rnd, int w, int h)
{
    Call c;
    c.kind = rnd.Int(0, 3);
    c.x1 = rnd.Coordinate(w);
    c.y1 = rnd.Coordinate(h);
    c.x2 = rnd.Coordinate(w);
    c.y2 = rnd.Coordinate(h);
    if (c.kind == 1 && rnd.Chance(0.05)) { // a long way in from far off: many steps to skip
        c.x1 = rnd.Pick({-5e6f, -4999999.5f, 3e6f, 3000000.25f, -2999999.75f, -2e7f});
        c.y1 = float(rnd.Uniform(0, h));
    }
    const int radius = rnd.Int(0, 9);
    if (radius < 4)
        c.r = float(rnd.Uniform(0.5, 1.5 * std::max(w, h)));
    else if (radius == 4)
        c.r = rnd.Pick({0.0f, -0.0f, 0.3f, 1.0f, 2.5f, -7.0f, -50.0f, 1e30f});
    else if (radius == 5)
        c.r = float(rnd.Uniform(-200, 0));
    else
        Crossing(rnd, c, w, h);
    if (radius < 6) {
        const int angles = rnd.Int(0, 5);
        c.a0 = angles < 2 ? 0.0f : float(rnd.Uniform(-400, 400));
        c.a1 = angles < 2 ? 360.0f : float(rnd.Uniform(-400, 400));
    }
    c.aspect = rnd.Pick({0.0f, 1e-9f, 0.25f, 0.5f, 1.0f, 1.7f, 3.0f, 1e4f});
    c.horizontal = rnd.Chance(0.5);
    return c;
}

// One call, by the program or by the reference; `along` is the dash phase
// going in and coming out.
void Draw(Canvas& canvas, const DrawingState& state, const Call& c, float& r, double& along,
          bool reference)
{
    namespace ref = lanqing::reference;
    DashPhase phase{along};
    switch (c.kind) {
    case 0:
        reference ? ref::PlotSmoothPoint(canvas, state, c.x1, c.y1)
                  : PlotSmoothPoint(canvas, state, c.x1, c.y1);
        break;
    case 1:
        reference ? ref::DrawSmoothLine(canvas, state, c.x1, c.y1, c.x2, c.y2, along)
                  : DrawSmoothLine(canvas, state, c.x1, c.y1, c.x2, c.y2, &phase);
        break;
    case 2:
        reference ? ref::DrawSmoothArc(canvas, state, c.x1, c.y1, r, c.a0, c.a1, along)
                  : DrawSmoothArc(canvas, state, c.x1, c.y1, r, c.a0, c.a1, &phase);
        break;
    default:
        reference ? ref::DrawSmoothEllipseArc(canvas, state, c.x1, c.y1, r, c.a0, c.a1,
                                              c.horizontal, c.aspect, along)
                  : DrawSmoothEllipseArc(canvas, state, c.x1, c.y1, r, c.a0, c.a1, c.horizontal,
                                         c.aspect, &phase);
    }
    if (!reference)
        along = phase.along;
}

// Black (the start), the palette's primaries and pale tints, and any colour.
Colour RandomPen(Random& rnd)
{
    const int kind = rnd.Int(0, 3);
    if (kind == 0)
        return kBlack;
    if (kind == 1)
        return rnd.Pick({Colour(0x000000FF), Colour(0x0000C000), Colour(0x00FF0000),
                         Colour(0x00C0FFFF), kWhite});
    return Colour(rnd.Int(0, 0xFFFFFF));
}

} // namespace

TEST(KernelIdentity, RandomCallsMatchTheReferenceOnEveryLineStyle)
{
    Random rnd(20240611);
    for (const Pen pen : kPens) {
        DrawingState state;
        state.PenStyle = std::int16_t(pen.style);
        state.PenWidth = std::int16_t(pen.width);
        for (int round = 0; round < 3; ++round) {
            Pair p(rnd.Int(50, 260), rnd.Int(50, 180));
            if (round == 1)
                p.Noise(rnd);
            for (int i = 0; i < 25; ++i) {
                const Call c = RandomCall(rnd, p.now.Width(), p.now.Height());
                p.now.ResetDamage();
                p.ref.ResetDamage();
                p.now.ForeColor = p.ref.ForeColor = RandomPen(rnd);
                float rNow = c.r, rRef = c.r;
                double alongNow = rnd.Chance(0.5) ? 0 : rnd.Uniform(0, 100), alongRef = alongNow;
                Draw(p.now, state, c, rNow, alongNow, false);
                Draw(p.ref, state, c, rRef, alongRef, true);
                const std::string what = "pen style " + std::to_string(pen.style) + " width " +
                                         std::to_string(pen.width) + " colour " +
                                         std::to_string(p.now.ForeColor) + ": " + c.Describe();
                ASSERT_TRUE(SameBytes(p.now.Image(), p.ref.Image())) << what;
                ASSERT_EQ(p.now.Damage(), p.ref.Damage()) << what;
                ASSERT_TRUE(SameFloat(rNow, rRef)) << what << ": radius " << rNow << " / " << rRef;
                ASSERT_EQ(std::memcmp(&alongNow, &alongRef, sizeof alongNow), 0)
                    << what << ": phase " << alongNow << " / " << alongRef;
            }
        }
    }
}

namespace {

// Random samples on, near and beyond the edges of a noisy canvas, through
// one instruction set's blend, against the reference point.
template <class Isa> void SamplesMatchTheReference(unsigned seed)
{
    Random rnd(seed);
    for (int round = 0; round < 4; ++round) {
        Pair p(rnd.Int(50, 120), rnd.Int(50, 90));
        p.Noise(rnd);
        DrawingState state;
        const Colour pen = round == 3 ? Colour(rnd.Int(0, 0xFFFFFF)) : kBlack;
        p.ref.ForeColor = pen;
        std::vector<std::pair<float, float>> points;
        for (int i = 0; i < 3000; ++i)
            points.emplace_back(float(rnd.Uniform(-2, p.now.Width() + 1)),
                                float(rnd.Uniform(-2, p.now.Height() + 1)));
        {
            Plotter plot(p.now, pen);
            Isa::Run([&] {
                Sampler s = plot.State();
                for (auto [x, y] : points)
                    s.template Plot<Isa>(x, y);
                plot.State() = s;
            });
        }
        for (auto [x, y] : points)
            reference::PlotSmoothPoint(p.ref, state, x, y);
        ASSERT_TRUE(SameBytes(p.now.Image(), p.ref.Image())) << "round " << round;
        ASSERT_EQ(p.now.Damage(), p.ref.Damage());
    }
}

} // namespace

// The dispatched kernel uses the widest instruction set the processor has;
// each of them blends exactly as the reference.
TEST(KernelIdentity, EveryInstructionSetBlendsAsTheReference)
{
#if defined(__SSE2__)
    SamplesMatchTheReference<Sse2>(11);
#else
    SamplesMatchTheReference<Portable>(11);
#endif
#if defined(LANQING_HAS_AVX2_KERNEL)
    if (__builtin_cpu_supports("avx2"))
        SamplesMatchTheReference<Avx2>(12);
#endif
}

// Every half from -2^21 to 2^21 and the doubles either side of it, then
// random values up to the 2^31 the bit trick holds for.
TEST(KernelIdentity, NearestEvenRoundsAsNearbyint)
{
    for (double half = -2097151.5; half < 2097152; half += 1)
        for (double v : {std::nextafter(half, -INFINITY), half, std::nextafter(half, INFINITY)})
            ASSERT_EQ(NearestEven(v), static_cast<int>(std::nearbyint(v))) << v;
    Random rnd(3);
    for (int i = 0; i < 1000000; ++i) {
        const double v = std::ldexp(rnd.Uniform(-1, 1), rnd.Int(-40, 30));
        ASSERT_EQ(NearestEven(v), static_cast<int>(std::nearbyint(v))) << v;
    }
}

TEST(KernelIdentity, BlendRoundsEveryHalfToEvenAsTheReference)
{
    // For each background level the weights that put the blend on a half
    // (background x (1 - w) = k + 0.5) and their neighbours either side,
    // then random weights over [0, 1] and beyond, toward black and white.
    for (Colour pen : {kBlack, kWhite, Colour(0x00406080)}) {
        for (int level = 0; level <= 255; ++level) {
            const Colour background = Colour(level) * 0x010101u;
            auto check = [&](float w) {
                float a = w, b = w;
                ASSERT_EQ(BlendColor(background, pen, a), reference::BlendColor(background, pen, b))
                    << "level " << level << " weight " << w;
                ASSERT_TRUE(SameFloat(a, b));
            };
            for (int k = 0; k < level; ++k) {
                float w = float(1 - (k + 0.5) / level);
                for (int i = 0; i < 3; ++i)
                    w = std::nextafter(w, -1.0f);
                for (int i = 0; i < 7; ++i, w = std::nextafter(w, 2.0f))
                    check(w);
            }
            for (float w : {0.0f, -0.0f, 1.0f, 1.5f, 0.5f, 0.25f, 1e-30f, 1e-45f})
                check(w);
        }
    }
    Random rnd(7);
    for (int i = 0; i < 200000; ++i) {
        const Colour background = Colour(rnd.Int(0, 0xFFFFFF));
        const Colour pen = rnd.Chance(0.5) ? kBlack : Colour(rnd.Int(0, 0xFFFFFF));
        float a = float(rnd.Uniform(0, 1.1)), b = a;
        ASSERT_EQ(BlendColor(background, pen, a), reference::BlendColor(background, pen, b));
    }
}

namespace {

// A random picture: boxes, lines and smooth curves in a few colours on white,
// so that regions of one colour have holes, thin necks and edges at the
// canvas border.
void Scene(Random& rnd, Canvas& canvas)
{
    const Colour colours[] = {kBlack, kWhite, 0x000000FF, 0x0000FF00, 0x00FF0000};
    DrawingState state;
    for (int i = rnd.Int(0, 12); i > 0; --i) {
        const int w = canvas.Width(), h = canvas.Height();
        const Pt a{float(rnd.Int(-5, w + 5)), float(rnd.Int(-5, h + 5))};
        const Pt b{float(rnd.Int(-5, w + 5)), float(rnd.Int(-5, h + 5))};
        const Colour c = rnd.Pick(colours);
        switch (rnd.Int(0, 3)) {
        case 0:
            canvas.Box(a, b, c);
            break;
        case 1:
            canvas.Line(a, b, c);
            break;
        case 2:
            canvas.FilledBox(a, {a.x + float(rnd.Int(0, 9)), a.y + float(rnd.Int(0, 9))}, c);
            break;
        default: {
            float r = float(rnd.Uniform(3, 60));
            DrawSmoothArc(canvas, state, a.x, a.y, r, 0, 360);
        }
        }
    }
}

} // namespace

TEST(FloodFillIdentity, RandomFillsMatchTheReferenceOnEveryFillStyle)
{
    Random rnd(99);
    const Colour fills[] = {kBlack, kWhite, 0x000000FF, 0x0000FF00, 0x00123456};
    for (int style = 0; style <= 7; ++style) {
        for (int i = 0; i < 40; ++i) {
            Canvas now(rnd.Int(50, 240), rnd.Int(50, 160));
            Scene(rnd, now);
            Canvas ref = now;
            const int x = rnd.Int(-2, now.Width() + 1), y = rnd.Int(-2, now.Height() + 1);
            const Colour target =
                rnd.Chance(0.8) && now.Contains(x, y) ? now.GetPixel(x, y) : rnd.Pick(fills);
            for (Canvas* c : {&now, &ref}) {
                c->FillStyle = style;
                c->FillColor = rnd.Chance(0.2) ? target : fills[i % 5];
                c->ResetDamage();
            }
            ref.FillColor = now.FillColor;
            now.ExtFloodFill(x, y, target);
            reference::ExtFloodFill(ref, x, y, target);
            const std::string what = "fill style " + std::to_string(style) + " from (" +
                                     std::to_string(x) + ", " + std::to_string(y) + ")";
            ASSERT_TRUE(SameBytes(now.Image(), ref.Image())) << what;
            ASSERT_EQ(now.Damage(), ref.Damage()) << what;
        }
    }
}

TEST(FloodFillIdentity, AWholeLargeCanvasMatchesTheReference)
{
    for (int style : {0, 6, 4}) {
        Canvas now(1923, 1081), ref(1923, 1081);
        for (Canvas* c : {&now, &ref}) {
            c->FillStyle = style;
            c->FillColor = 0x00336699;
        }
        now.ExtFloodFill(1922, 0, kWhite);
        reference::ExtFloodFill(ref, 1922, 0, kWhite);
        ASSERT_TRUE(SameBytes(now.Image(), ref.Image())) << "fill style " << style;
        ASSERT_EQ(now.Damage(), ref.Damage());
    }
}
