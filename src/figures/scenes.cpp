#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/mark_runs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lanqing {

namespace {

// A ticker tape's dots follow each other, each placed from the one before in
// single precision, so they cannot be skipped like the steps and ticks below.
// Counts are held at this, far beyond what a tape shows: near its start the
// dots lie 19/20 of the tape's length divided by the count squared apart, so a
// few hundred dots already run together there, and at this count even the
// last gaps of a tape across the largest canvas are below a pixel. A hundred
// thousand dots cost about a millisecond per pointer move.
constexpr double kMaxTickerDots = 100000;

// How far beyond its path a canvas line may colour pixels.
int PenReach(const Canvas& c)
{
    return c.DrawWidth + 3;
}

// The pixels of one escalator step: the columns where its tread starts and
// ends, the row of the tread and the row of the riser's foot.
struct StepPixels
{
    int x0, x1, y0, y1;
    bool operator==(const StepPixels&) const = default;
};

// n steps on the slope from the start column to the end column, always going
// down from the start; the inner corners of the steps lie on the slope.
//
// Each of a step's pixel rows and columns moves one way only as k grows, so
// steps that round to the same pixels follow each other: only the first of
// each such run is drawn, and only the steps that can reach the bitmap are
// visited. The picture is the one every step drawn in turn gives, and the
// work follows the pixels, not the count.
void DrawEscalator(Figure& f)
{
    const float n = static_cast<float>(f.SP());
    const double dx = f.DX(), h = std::fabs(f.DY()), sx = f.StartX();
    if (dx == 0 || h == 0 || !(n >= 1))
        return;
    const float ya = f.Top();
    f.SmoothLine({f.StartX(), ya}, {f.EndX(), f.Bottom()});

    Canvas& c = f.canvas;
    const Pt tread = P(dx / n, 0), riser = P(0, h / n);
    const auto corner = [&](double k) { return P(sx + k * dx / n, ya + k * h / n); };
    const auto pixelsOf = [&](double k) {
        const Pt a = corner(k), b = a + tread, foot = b + riser;
        return StepPixels{RoundHalfEven(a.x), RoundHalfEven(b.x), RoundHalfEven(a.y),
                          RoundHalfEven(foot.y)};
    };
    // An endless count leaves every step on the first one.
    const double last = std::isinf(n) ? 0 : std::floor(static_cast<double>(n) - 1);
    const int m = PenReach(c), right = c.Width() - 1 + m, bottom = c.Height() - 1 + m;
    const auto reachesCanvas = [&](double k) {
        const StepPixels p = pixelsOf(k);
        return p.y1 >= -m && (dx > 0 ? std::max(p.x0, p.x1) >= -m : std::min(p.x0, p.x1) <= right);
    };
    const auto beyondCanvas = [&](const StepPixels& p) {
        return p.y0 > bottom || (dx > 0 ? std::min(p.x0, p.x1) > right : std::max(p.x0, p.x1) < -m);
    };
    const std::optional<double> first = FirstReached(0, last, reachesCanvas);
    if (!first)
        return;
    ForEachRun(*first, last, pixelsOf, [&](double k, double, const StepPixels& p) {
        if (beyondCanvas(p))
            return false;
        c.LineBy(corner(k), tread);
        c.ContinueBy(riser);
        return true;
    });
}

// A paper strip with n dots 2 pixels wide, the gaps growing 1, 3, 5, ...
// units as under uniform acceleration: dot k lies k squared units past the
// first, and the last stays on the tape.
void DrawTickerTape(Figure& f)
{
    const float n = static_cast<float>(std::min(f.SP(), kMaxTickerDots));
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0 || !(n >= 2))
        return;
    Canvas& c = f.canvas;
    const bool upright = std::fabs(dy) >= std::fabs(dx);
    if (upright) {
        c.LineBy(f.Start(), {0, f.DY()});
        c.LineBy({f.EndX(), f.StartY()}, {0, f.DY()});
        c.LineBy(f.Start(), {f.DX(), 0});
    } else {
        c.LineBy(f.Start(), {f.DX(), 0});
        c.LineBy(f.Start(), {0, f.DY()});
        c.LineBy({f.StartX(), f.EndY()}, {f.DX(), 0});
    }
    // The user's width waits in PenWidth, which holds it already.
    f.state.PenWidth = static_cast<std::int16_t>(c.DrawWidth);
    c.DrawWidth = 2;
    // Each dot is placed by its gap from the one before. Many dots of a large
    // count fall on the pixel of the dot before, where they change nothing.
    Pt dot = upright ? P(sx + dx / 2, sy + dy / 20) : P(sx + dx / 20, sy + dy / 2);
    c.Point(dot);
    const auto pixelOf = [](Pt p) { return std::pair{RoundHalfEven(p.x), RoundHalfEven(p.y)}; };
    auto drawn = pixelOf(dot);
    const double along = 19 * (upright ? dy : dx) / 20, squared = static_cast<double>(n) * n;
    for (double k = 1; k <= static_cast<double>(n) - 1; ++k) {
        const float gap = static_cast<float>((2 * k - 1) * along / squared);
        dot = dot + (upright ? Pt{0, gap} : Pt{gap, 0});
        if (pixelOf(dot) != drawn) {
            c.Point(dot);
            drawn = pixelOf(dot);
        }
    }
    c.DrawWidth = f.state.PenWidth;
}

// Length divisor of tick k of a caliper scale: every tenth tick is a quarter
// of the drag long, every fifth a sixth, the others an eighth.
double TickDivisor(double k)
{
    const double units = std::fmod(k, 10);
    return units == 0 ? 4 : units == 5 ? 6 : 8;
}

// The ticks k = 0 ... last of one scale, tick k in column x(k) from `edge` by
// (0, sign * DY / divisor). Ticks in one column differ only in length, so each
// column gets each of its lengths once, and a thin pen, whose longer tick
// covers the shorter ones pixel for pixel, only the longest. Columns that
// cannot reach the bitmap are not visited.
template <typename ColumnOf>
void ScaleTicks(Figure& f, double last, double edge, double sign, ColumnOf x)
{
    Canvas& c = f.canvas;
    const double dy = f.DY();
    const int m = PenReach(c), right = c.Width() - 1 + m;
    const bool rising = f.DX() > 0;
    const auto column = [&](double k) { return RoundHalfEven(static_cast<float>(x(k))); };
    const auto reached = [&](double k) { return rising ? column(k) >= -m : column(k) <= right; };
    const std::optional<double> first = FirstReached(0, last, reached);
    if (!first)
        return;
    ForEachRun(*first, last, column, [&](double from, double to, int col) {
        if (rising ? col > right : col < -m)
            return false;
        // Whether the column holds a tick of divisor 4, 6, 8.
        std::array<bool, 3> present{};
        for (int i = 0; i <= 9 && from + i <= to; ++i)
            present[static_cast<std::size_t>((TickDivisor(from + i) - 4) / 2)] = true;
        for (std::size_t j = 0; j < present.size(); ++j) {
            if (!present[j])
                continue;
            c.LineBy(P(x(from), edge), P(0, sign * dy / (4.0 + 2.0 * j)));
            if (c.DrawWidth <= 1)
                break;
        }
        return true;
    });
}

// A main scale of n divisions across the drag, its ticks pointing away from
// the vernier, and a vernier whose n divisions span n - 1 main divisions.
void DrawVernierCaliper(Figure& f)
{
    const float n = static_cast<float>(f.SP());
    const double sx = f.StartX(), sy = f.StartY(), ey = f.EndY(), dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0 || !(n >= 10))
        return;
    const float u = static_cast<float>(dx / n);
    const double mainEdge = sy + dy / 4, vernierEdge = ey - dy / 4;
    f.canvas.LineBy(P(sx, mainEdge), P(dx, 0));
    f.canvas.LineBy(P(sx, vernierEdge), P(dx - u, 0));
    // An endless count leaves every tick in the first column, in all three lengths.
    const double last = std::isinf(n) ? 9 : std::floor(static_cast<double>(n));
    ScaleTicks(f, last, mainEdge, -1, [&](double k) { return sx + k * u; });
    ScaleTicks(f, last, vernierEdge, 1, [&](double k) { return sx + (dx - u) * k / n; });
}

// Casing, slot, rod, a ring at the start end, a hook at the far end and 23
// pairs of ticks beside the slot, odd ticks twice as long as even ones; the
// balance hangs along the drag's longer side (upright at 45 degrees).
void DrawUprightSpringBalance(Figure& f)
{
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY(), mx = sx + dx / 2;
    c.Box(P(sx, sy + dy / 10), P(ex, ey - dy / 10));
    c.BoxBy(P(mx - dx / 10, sy + dy / 8), P(dx / 5, 3 * dy / 4));
    c.LineBy(P(mx, sy + dy / 20), P(0, dy / 20));
    c.Line(P(mx, sy + dy / 8), P(mx, ey - dy / 8));
    c.LineBy(P(mx, ey - dy / 10), P(0, dy / 20));
    const auto r = [](double v) { return RoundHalfEven(static_cast<float>(v)); };
    c.ArcDevice(r(sx + dx / 4), r(sy), r(ex - dx / 4), r(sy + dy / 20), r(mx), r(sy), r(mx),
                r(sy + dy / 10));
    c.ArcDevice(r(sx + dx / 4), r(ey), r(ex - dx / 4), r(ey - dy / 20), r(mx), r(ey), r(mx),
                r(ey - dy / 10));
    for (int k = 1; k <= 23; ++k) {
        const double y = sy + dy / 10 + dy * k / 30, m = k % 2;
        c.LineBy(P(mx - dx / 10, y), P(-dx / 8 - dx * m / 8, 0));
        c.LineBy(P(mx + dx / 10, y), P(dx * m / 8 + dx / 8, 0));
    }
}

void DrawLyingSpringBalance(Figure& f)
{
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY(), my = sy + dy / 2;
    c.Box(P(sx + dx / 10, sy), P(ex - dx / 10, ey));
    c.BoxBy(P(sx + dx / 8, my - dy / 10), P(3 * dx / 4, dy / 5));
    c.LineBy(P(sx + dx / 20, my), P(dx / 20, 0));
    c.Line(P(sx + dx / 8, my), P(ex - dx / 8, my));
    c.LineBy(P(ex - dx / 10, my), P(dx / 20, 0));
    const auto r = [](double v) { return RoundHalfEven(static_cast<float>(v)); };
    c.ArcDevice(r(sx), r(sy + dy / 4), r(sx + dx / 20), r(ey - dy / 4), r(sx), r(my),
                r(sx + dx / 10), r(my));
    c.ArcDevice(r(ex), r(sy + dy / 4), r(ex - dx / 20), r(ey - dy / 4), r(ex), r(my),
                r(ex - dx / 10), r(my));
    for (int k = 1; k <= 23; ++k) {
        const double x = sx + dx / 10 + dx * k / 30, m = k % 2;
        c.LineBy(P(x, my - dy / 10), P(0, -dy / 8 - dy * m / 8));
        c.LineBy(P(x, my + dy / 10), P(0, dy * m / 8 + dy / 8));
    }
}

void DrawSpringBalance(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    if (std::fabs(f.DY()) >= std::fabs(f.DX()))
        DrawUprightSpringBalance(f);
    else
        DrawLyingSpringBalance(f);
}

constexpr FigureEntry kFigures[] = {
    {152, DrawEscalator, "DrawEscalator"},
    {153, DrawTickerTape, "DrawTickerTape"},
    {154, DrawVernierCaliper, "DrawVernierCaliper"},
    {164, DrawSpringBalance, "DrawSpringBalance"},
};

} // namespace

std::span<const FigureEntry> SceneFigures()
{
    return kFigures;
}

} // namespace lanqing
