#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// Body in the upper half of the drag box, two wheels touching the body and
// the bottom of the box.
void DrawCart(Figure& f)
{
    const double w = std::fabs(f.DX()), h = std::fabs(f.DY());
    if (!(w > 4 && h > 4))
        return;
    const double l = f.Left(), t = f.Top();
    f.canvas.BoxBy({f.Left(), f.Top()}, P(w, h / 2));
    float r = static_cast<float>(h / 4);
    f.SmoothArc(P(l + h / 3, t + 3 * h / 4), r, 0, 360);
    r = static_cast<float>(h / 4);
    f.SmoothArc(P(l + w - h / 3, t + 3 * h / 4), r, 0, 360);
}

// A top and two legs standing on the row of the pointer.
void DrawTable(Figure& f)
{
    const double sx = f.StartX(), dx = f.DX(), dy = f.DY();
    f.canvas.BoxBy(f.Start(), P(dx, dy / 4));
    f.canvas.LineBy(P(sx + dx / 4, f.EndY()), P(0, -3 * dy / 4));
    f.canvas.LineBy(P(sx + 3 * dx / 4, f.EndY()), P(0, -3 * dy / 4));
}

// Deck and keel with the user's pen, the sides sloping at 45 degrees drawn
// smooth; a deep drag makes the sides cross.
void DrawBoat(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    const double l = f.Left(), t = f.Top(), w = std::fabs(f.DX()), h = std::fabs(f.DY());
    const Pt p0{f.Left(), f.Top()};
    const Pt p1 = P(l + w, t);
    const Pt p2 = P(l + w - h, t + h);
    const Pt p3 = P(l + h, t + h);
    f.canvas.Line(p0, p1);
    f.SmoothLine(p2, p1);
    f.canvas.Line(p2, p3);
    f.SmoothLine(p0, p3);
}

// Zigzag along one axis, u running from `from` past `to` in steps of two
// half-periods, between the rows (or columns) of the drag's start and end.
// `at(u, atEnd)` gives the point at u on the start or the end side.
//
// Periods that lie wholly outside the canvas along u are skipped: the kernel
// would sample them without touching a pixel, and a long spring dragged far
// off the canvas would spend the whole preview there. Samples stray at most
// one pixel from their line, so a margin of three keeps every period that can
// show. The loop value accumulates in single precision like the kernel's, and
// it ends once the step no longer moves it.
template <typename At> void Zigzag(Figure& f, float from, float to, float half, float extent, At at)
{
    const float step = 2 * half;
    if (std::isnan(step))
        return;
    const auto farBefore = [](float v) { return v < -3; };
    const auto farBeyond = [extent](float v) { return v > extent + 3; };
    for (float u = from; step >= 0 ? u <= to : u >= to;) {
        const float mid = static_cast<float>(static_cast<double>(u) + half);
        const float next = static_cast<float>(static_cast<double>(u) + 2.0 * half);
        const float lo = std::min(u, next), hi = std::max(u, next);
        if ((step > 0 && farBeyond(lo)) || (step < 0 && farBefore(hi)))
            break; // every later period lies farther out
        if (!farBefore(hi) && !farBeyond(lo)) {
            f.SmoothLine(at(u, false), at(mid, true));
            f.SmoothLine(at(mid, true), at(next, false));
        }
        const float v = u + step;
        if (v == u)
            break;
        u = v;
    }
}

// Kernel samples a spring may take per preview. A dense spring over a tall
// drag costs one sample per row on each of its lines, on every pass of the pen:
// 600 periods on a 600 x 220 canvas at width 4 take a million samples and most
// of a tenth of a second. Past this budget the spring gets fewer, wider
// periods, so that no count typed into the picker stalls the preview; the
// counts a diagram uses stay far below it.
constexpr double kSpringSampleBudget = 200000;

// n, or the largest count whose periods on the canvas keep within the budget.
// `along` and `across` are the drag's extent along and across the spring.
float AffordablePeriods(const Figure& f, float n, double along, double across, double extent)
{
    const double spacing = SmoothSpacing(f.state.PenStyle);
    const double passes = std::max<int>(f.state.PenWidth, 1);
    const double perPeriod = 2 * (std::fabs(across) / spacing + 1) * passes;
    const double shown = std::min(std::fabs(along), extent + 6);
    if ((shown * n / std::fabs(along) + 2) * perPeriod <= kSpringSampleBudget)
        return n;
    const double affordable = (kSpringSampleBudget / perPeriod - 2) * std::fabs(along) / shown;
    return static_cast<float>(std::max(affordable, std::min(static_cast<double>(n), 1.0)));
}

// n periods between the rows of the start and the end. The loop includes its
// end value, so a drag of a whole number of periods gets one period more.
void DrawZigzagSpring(Figure& f)
{
    const float n = static_cast<float>(f.SP());
    const double dx = f.DX(), dy = f.DY();
    const float sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    if (std::fabs(dx) >= std::fabs(dy) && n < std::fabs(dx)) {
        const double width = f.canvas.Width();
        const float hx = static_cast<float>(dx / AffordablePeriods(f, n, dx, dy, width) / 2);
        Zigzag(f, sx, ex, hx, static_cast<float>(width), [&](float x, bool atEnd) {
            return Pt{x, atEnd ? ey : sy};
        });
    } else if (std::fabs(dy) > std::fabs(dx) && n < std::fabs(dy)) {
        const double height = f.canvas.Height();
        const float hy = static_cast<float>(dy / AffordablePeriods(f, n, dy, dx, height) / 2);
        Zigzag(f, sy, ey, hy, static_cast<float>(height), [&](float y, bool atEnd) {
            return Pt{atEnd ? ex : sx, y};
        });
    }
}

// A block with a half-round groove cut into the edge on the start row: a white
// line wipes the edge over the groove's width before the groove is drawn.
void DrawGroove(Figure& f)
{
    const double sx = f.StartX(), dx = f.DX(), dy = f.DY(), h = std::fabs(dy);
    f.canvas.BoxBy(f.Start(), {f.DX(), f.DY()});
    f.canvas.LineBy(P(sx + (dx - 1.8 * h) / 2, f.StartY()), P(1.8 * h, 0), kWhite);
    if (dy == 0)
        return;
    float r = static_cast<float>(0.9 * h);
    const float from = dy > 0 ? 0.0f : 180.0f;
    f.SmoothArc(P(sx + dx / 2, f.StartY()), r, from, from + 180);
}

// A block whose top corner on the side of the pointer is cut out by a concave
// quarter circle: a ramp curving down from the flat top into the end side.
void DrawQuarterTrack(Figure& f)
{
    const double dx = f.DX(), w = std::fabs(dx), h = std::fabs(f.DY());
    if (f.DY() == 0)
        return;
    const float ty = f.Top(), by = f.Bottom();
    f.canvas.LineBy({f.StartX(), ty}, P(0, h));
    f.canvas.ContinueBy(P(dx, 0));
    if (dx == 0)
        return;
    // The lines take the radius as set, not as the arc hands it back.
    const float rho = static_cast<float>(0.9 * w);
    float r = rho;
    const float from = dx > 0 ? 90.0f : 0.0f;
    f.SmoothArc({f.EndX(), ty}, r, from, from + 90);
    f.canvas.LineBy({f.StartX(), ty}, P(dx > 0 ? dx - 0.9 * w : dx + 0.9 * w, 0));
    f.canvas.LineBy({f.EndX(), by}, P(0, -(h - rho)));
}

// Two pulleys on the ends of the drag, the belts on its top and bottom rows.
void DrawConveyor(Figure& f)
{
    const double dy = f.DY(), h = std::fabs(dy);
    const double axleY = static_cast<double>(f.StartY()) + dy / 2;
    const Pt first = P(f.StartX(), axleY), second = P(f.EndX(), axleY);
    if (dy != 0) {
        float r = static_cast<float>(h / 2);
        f.SmoothArc(first, r, 0, 360);
        r = static_cast<float>(h / 2);
        f.SmoothArc(second, r, 0, 360);
    }
    f.canvas.LineBy(f.Start(), {f.DX(), 0});
    f.canvas.LineBy(f.End(), {-f.DX(), 0});
    f.canvas.Point(first);
    f.canvas.Point(second);
}

// The first belt runs from the press point to the pointer, the second one
// twice the picked radius away; the offset is worked out once and moves both
// ends of the second belt alike.
void DrawInclinedConveyor(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    const float d = static_cast<float>(2.0 * PickedRadius(f));
    const float phi = static_cast<float>(std::atan(static_cast<double>(f.DY()) / f.DX()));
    const Pt o = P(-static_cast<double>(d) * std::sin(static_cast<double>(phi)),
                   static_cast<double>(d) * std::cos(static_cast<double>(phi)));
    const Pt s = f.Start(), e = f.End();
    const auto halfwayBack = [&o](Pt p) { return P(p.x - o.x / 2.0, p.y - o.y / 2.0); };

    f.SmoothLine(s, e);
    float r = static_cast<float>(d / 2.0);
    f.SmoothArc(halfwayBack(s), r, 0, 360);
    f.canvas.Point(halfwayBack(s));
    f.SmoothLine(s - o, e - o);
    r = static_cast<float>(d / 2.0);
    f.SmoothArc(halfwayBack(e), r, 0, 360);
    f.canvas.Point(halfwayBack(e));
}

// Parallelogram in oblique view: the near edge on the pointer's row, the far
// edge shifted by DX on the start row.
void DrawHorizontalPlane(Figure& f)
{
    const float farX = static_cast<float>(static_cast<double>(f.EndX()) + f.DX());
    f.canvas.Line({farX, f.StartY()}, {f.EndX(), f.StartY()});
    f.SmoothLine({f.StartX(), f.EndY()}, {f.EndX(), f.StartY()});
    f.canvas.Line({f.StartX(), f.EndY()}, f.End());
    f.SmoothLine({farX, f.StartY()}, f.End());
}

// The same parallelogram standing upright.
void DrawVerticalPlane(Figure& f)
{
    const float farY = static_cast<float>(static_cast<double>(f.EndY()) + f.DY());
    f.canvas.Line(f.Start(), {f.StartX(), f.EndY()});
    f.SmoothLine({f.EndX(), farY}, {f.StartX(), f.EndY()});
    f.canvas.Line({f.EndX(), farY}, f.End());
    f.SmoothLine(f.Start(), f.End());
}

bool HookedSize(const Figure& f)
{
    return std::fabs(f.DX()) >= 3 && std::fabs(f.DY()) >= 6;
}

// The weight fills the lower half of the drag box; the hook, three quarters of
// a circle, ends at the top of the neck.
void DrawHookedWeight(Figure& f)
{
    if (!HookedSize(f))
        return;
    const double l = f.Left(), t = f.Top(), w = std::fabs(f.DX()), h = std::fabs(f.DY());
    f.canvas.BoxBy(P(l, t + h / 2), P(w, h / 2));
    f.canvas.LineBy(P(l + w / 2, t + h / 2), P(0, -h / 6));
    float r = static_cast<float>(h / 6);
    f.SmoothArc(P(l + w / 2, t + h / 6), r, 180, 450);
}

// Wheel with its axle at the top of the drag box, a strap down to the hook.
void DrawMovablePulley(Figure& f)
{
    if (!HookedSize(f))
        return;
    const double t = f.Top(), h = std::fabs(f.DY());
    const float c = static_cast<float>(static_cast<double>(f.Left()) + std::fabs(f.DX()) / 2.0);
    const Pt axle = P(c, t + h / 6);
    f.canvas.LineBy(axle, P(0, h / 3));
    float r = static_cast<float>(h / 4);
    f.SmoothArc(P(c, t + 3 * h / 4), r, -90, 180);
    r = static_cast<float>(h / 6);
    f.SmoothArc(axle, r, 0, 360);
    r = static_cast<float>(h / 20);
    f.SmoothArc(axle, r, 0, 360);
}

// A box with a pointed tip toward the pointer, upright or lying by the drag's
// longer side.
void DrawBullet(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY(), w = std::fabs(dx), h = std::fabs(dy);
    if (!(w >= 2 && h >= 2))
        return;
    if (w <= h) {
        const Pt tip = P(sx + dx / 2, ey);
        f.canvas.BoxBy(f.Start(), P(dx, 3 * dy / 4));
        f.SmoothLine(tip, P(sx, ey - dy / 4));
        f.SmoothLine(tip, P(ex, ey - dy / 4));
    } else {
        const Pt tip = P(ex, sy + dy / 2);
        f.canvas.BoxBy(f.Start(), P(3 * dx / 4, dy));
        f.SmoothLine(tip, P(ex - dx / 4, ey));
        f.SmoothLine(tip, P(ex - dx / 4, sy));
    }
}

// Links k = 0, 1, ... while k <= last, link k spanning base + k * size to
// base + (k + 1) * size along the chain, rounded to whole pixels.
//
// A tiny size would make millions of links, so the walk is bounded by what
// can show: it starts at the first link that may reach the canvas, stops past
// its far edge, and draws a run of links that round to the same pixels once,
// jumping straight to the next link whose ends differ. An ellipse drawn again
// over itself changes nothing, so the picture is the same as drawing them all.
template <typename Draw>
void ChainLinks(double base, double size, double last, int extent, int margin, Draw draw)
{
    const auto edge = [&](double k) { return RoundHalfEven(base + k * size); };
    const double first = std::max(0.0, std::floor((-margin - base) / size) - 1);
    const double stop = std::min(std::floor(last), std::ceil((extent + margin - base) / size) + 1);
    // The first k after `from` whose edge differs from edge(from), or `limit`.
    const auto nextChange = [&](double from, double limit) {
        const int value = edge(from);
        double lo = from, hi = limit;
        for (int round = 0; round < 80 && hi - lo > 1; ++round) {
            const double mid = std::floor(lo / 2 + hi / 2);
            if (mid <= lo || mid >= hi)
                break;
            (edge(mid) == value ? lo : hi) = mid;
        }
        return hi;
    };
    // Each step moves one end or both to a new whole pixel, and either end
    // takes at most one value per pixel of the span walked.
    const int maxLinks = 2 * (extent + 2 * margin) + 16;
    int drawn = 0;
    for (double k = first; k <= stop && drawn < maxLinks; ++drawn) {
        draw(edge(k), edge(k + 1));
        const double next = std::min(nextChange(k, stop + 1), nextChange(k + 1, stop + 2) - 1);
        if (!(next > k))
            break;
        k = next;
    }
}

// Touching links along the drag's longer side: h wide and h / 2 high across,
// w / 2 wide and w high down. The last link reaches past the drag box.
void DrawChain(Figure& f)
{
    const float dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    const double l = f.Left(), t = f.Top(), w = std::fabs(dx), h = std::fabs(dy);
    Canvas& c = f.canvas;
    const int margin = c.DrawWidth + 4;
    if (w > h) {
        const int top = RoundHalfEven(t), bottom = RoundHalfEven(t + h / 2);
        ChainLinks(l, h, w / h, c.Width(), margin,
                   [&](int left, int right) { c.Ellipse(left, top, right, bottom); });
    } else {
        const int left = RoundHalfEven(l), right = RoundHalfEven(l + w / 2);
        ChainLinks(t, w, h / w, c.Height(), margin,
                   [&](int top, int bottom) { c.Ellipse(left, top, right, bottom); });
    }
}

constexpr FigureEntry kFigures[] = {
    {35, DrawCart, "DrawCart"},
    {36, DrawTable, "DrawTable"},
    {37, DrawBoat, "DrawBoat"},
    {38, DrawZigzagSpring, "DrawZigzagSpring"},
    {39, DrawGroove, "DrawGroove"},
    {40, DrawQuarterTrack, "DrawQuarterTrack"},
    {41, DrawConveyor, "DrawConveyor"},
    {42, DrawInclinedConveyor, "DrawInclinedConveyor"},
    {43, DrawHorizontalPlane, "DrawHorizontalPlane"},
    {44, DrawVerticalPlane, "DrawVerticalPlane"},
    {46, DrawHookedWeight, "DrawHookedWeight"},
    {47, DrawMovablePulley, "DrawMovablePulley"},
    {48, DrawBullet, "DrawBullet"},
    {49, DrawChain, "DrawChain"},
};

} // namespace

std::span<const FigureEntry> MechanicalObjectsFigures()
{
    return kFigures;
}

} // namespace lanqing
