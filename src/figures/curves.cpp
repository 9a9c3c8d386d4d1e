#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/float_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace lanqing {

namespace {

bool Finite(Pt p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// How far from its path the kernel colours pixels: a sample spreads over the
// pixel after it, and the passes of a wide pen lie up to a pixel before it.
constexpr double kSmoothReach = 3;

// A smooth line, left out when it lies wholly beyond the bitmap (it would
// colour no pixel there) or has an end without a single value.
void SmoothPiece(Figure& f, Pt a, Pt b)
{
    if (!Finite(a) || !Finite(b))
        return;
    const double width = f.canvas.Width(), height = f.canvas.Height();
    if (std::max(a.x, b.x) < -kSmoothReach || std::min(a.x, b.x) > width + kSmoothReach ||
        std::max(a.y, b.y) < -kSmoothReach || std::min(a.y, b.y) > height + kSmoothReach)
        return;
    f.SmoothLine(a, b);
}

void SmoothDot(Figure& f, Pt p)
{
    if (Finite(p))
        f.SmoothPoint(p);
}

// Loop values v whose pieces at base + v may touch the bitmap (with room for a
// piece that reaches one step further).
struct Band
{
    double low, high;
};

Band ColumnsNear(const Figure& f, double base)
{
    return {-kSmoothReach - 2 - base, f.canvas.Width() + kSmoothReach + 2 - base};
}

Band RowsNear(const Figure& f, double base)
{
    return {-kSmoothReach - 2 - base, f.canvas.Height() + kSmoothReach + 2 - base};
}

// Turns a spiral may make. Each turn is 360 smooth pieces, so a count typed
// into the picker would otherwise set the number of pieces without bound (and
// a huge one makes the turn count infinite). A hundred turns, far more than a
// drawing can tell apart, cost some 4 ms per pointer move at the widest pen.
constexpr double kMaxSpiralTurns = 100;

// Turns of a helix. The helix takes five points per pixel of its axis, however
// many turns it makes; the cap only keeps its angle finite. A million turns
// along a drag of a few thousand pixels are a random scatter of dots already.
constexpr double kMaxHelixTurns = 1e6;

// Walks v from `first` to `last` in steps of s, joining P(v) to P(v + 1) with
// smooth lines for a solid pen and plotting P(v) at every second step for any
// other style, where P(v) = at(v). Only the values `near` accepts can touch the
// bitmap: the walk is limited to them.
template <typename At>
void DrawSteppedCurve(Figure& f, float first, float last, float s, Band near, At at)
{
    if (f.canvas.DrawStyle == 0)
        StepLoop(first, last, s, near.low, near.high,
                 [&](float v) { SmoothPiece(f, at(v), at(static_cast<double>(v) + 1)); });
    else
        StepLoop(first, last, 2 * s, near.low, near.high, [&](float v) { SmoothDot(f, at(v)); });
}

float Sign(float v)
{
    return v > 0 ? 1.0f : -1.0f;
}

// Half a parabola with its vertex at S, through E, opening along y.
void DrawHalfParabolaH(Figure& f)
{
    const double dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    const float k = static_cast<float>(dy / (dx * dx));
    const double sx = f.StartX(), sy = f.StartY();
    DrawSteppedCurve(f, 0, f.DX(), Sign(f.DX()), ColumnsNear(f, sx),
                     [&](double v) { return P(sx + v, sy + k * v * v); });
}

// The same with the axes exchanged: opening along x.
void DrawHalfParabolaV(Figure& f)
{
    const double dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    const float k = static_cast<float>(dx / (dy * dy));
    const double sx = f.StartX(), sy = f.StartY();
    DrawSteppedCurve(f, 0, f.DY(), Sign(f.DY()), RowsNear(f, sy),
                     [&](double v) { return P(sx + k * v * v, sy + v); });
}

bool AtLeastTwoEachWay(const Figure& f)
{
    return std::fabs(f.DX()) >= 2 && std::fabs(f.DY()) >= 2;
}

// Vertex at the middle of the start column, opening toward EndX, through
// (EndX, StartY) and E.
void DrawParabolaV(Figure& f)
{
    if (!AtLeastTwoEachWay(f))
        return;
    const double dx = f.DX(), dy = f.DY();
    const float k = static_cast<float>(dx / ((dy / 2) * (dy / 2)));
    const double sx = f.StartX(), axis = f.StartY() + dy / 2;
    DrawSteppedCurve(f, static_cast<float>(-dy / 2), static_cast<float>(dy / 2), Sign(f.DY()),
                     RowsNear(f, axis), [&](double v) { return P(sx + k * v * v, axis + v); });
}

// Vertex at the middle of the start row, opening toward EndY, through
// (StartX, EndY) and E.
void DrawParabolaH(Figure& f)
{
    if (!AtLeastTwoEachWay(f))
        return;
    const double dx = f.DX(), dy = f.DY();
    const float k = static_cast<float>(dy / ((dx / 2) * (dx / 2)));
    const double axis = f.StartX() + dx / 2, sy = f.StartY();
    DrawSteppedCurve(f, static_cast<float>(-dx / 2), static_cast<float>(dx / 2), Sign(f.DX()),
                     ColumnsNear(f, axis), [&](double v) { return P(axis + v, sy + k * v * v); });
}

// One branch of x * y = 10 * (the longer extent) with its asymptotes through
// S, running toward the pointer along the longer extent and cut where it
// leaves a distance of that extent from the start. The divisors are never
// zero: the loop value keeps the sign of the step.
void DrawHyperbola(Figure& f)
{
    const double adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    if (!(adx >= 1 && ady >= 1))
        return;
    const double sx = f.StartX(), sy = f.StartY();
    if (ady < adx) {
        const float s = Sign(f.DX());
        const float c = static_cast<float>(10 * adx);
        StepLoop(0, f.DX(), s, ColumnsNear(f, sx).low, ColumnsNear(f, sx).high, [&](float x) {
            const float y1 = static_cast<float>(c / (static_cast<double>(x) + s));
            const float y2 = static_cast<float>(c / (static_cast<double>(x) + 2.0 * s));
            if (std::fabs(y2) <= adx)
                SmoothPiece(f, P(sx + x, sy + y1), P(sx + x + s, sy + y2));
        });
    } else {
        const float s = Sign(f.DY());
        const float c = static_cast<float>(10 * ady);
        StepLoop(0, f.DY(), s, RowsNear(f, sy).low, RowsNear(f, sy).high, [&](float y) {
            const float x1 = static_cast<float>(c / (static_cast<double>(y) + s));
            const float x2 = static_cast<float>(c / (static_cast<double>(y) + 2.0 * s));
            if (std::fabs(x2) <= ady)
                SmoothPiece(f, P(sx - x1, sy + y), P(sx - x2, sy + y + s));
        });
    }
}

// A coil in oblique view along the drag's longer extent: canvas dots, five
// per pixel of the axis, n turns. Only the stretch of the axis whose dots can
// reach the bitmap is walked.
void DrawHelix(Figure& f)
{
    const double adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    if (!(adx >= 5 && ady >= 5) || adx == ady)
        return;
    const double n = std::clamp(f.SP(), -kMaxHelixTurns, kMaxHelixTurns);
    const float c45 = static_cast<float>(std::cos(141.372 / 180));
    const float s45 = static_cast<float>(std::sin(141.372 / 180));
    const bool upright = ady > adx;
    const float w = static_cast<float>(std::fabs(2 * n / (upright ? f.DY() : f.DX())));
    const float r = static_cast<float>((upright ? adx : ady) / 2);
    const double sx = f.StartX(), sy = f.StartY();
    // Across the axis a dot strays at most r * (1 + c45) from it, along the
    // axis at most r * s45 from its foot.
    const double along = (upright ? sy : sx), across = (upright ? sx : sy);
    const double alongSize = upright ? f.canvas.Height() : f.canvas.Width();
    const double acrossSize = upright ? f.canvas.Width() : f.canvas.Height();
    const double reach = f.canvas.DrawWidth + 2.0;
    const double sway = static_cast<double>(r) * (1 + std::fabs(c45));
    if (across + sway < -reach || across - sway > acrossSize + reach)
        return;
    const double lean = static_cast<double>(r) * std::fabs(s45) + reach;
    StepLoop(0, static_cast<float>(upright ? ady : adx), 0.2f, -along - lean,
             alongSize - along + lean, [&](float t) {
                 const float theta = static_cast<float>(3.1416 * t * w);
                 const double c = std::cos(theta), s = std::sin(theta);
                 const double a = along + t + s45 * r * s, b = across + r * c - c45 * r * s;
                 f.canvas.Point(upright ? P(b, a) : P(a, b));
             });
}

// A sine curve running down the page between the rows of the drag: it starts
// and ends on the start column and swings to the pointer's column n times.
void DrawVerticalSine(Figure& f)
{
    const float amplitude = f.DX();
    const float height = f.DY();
    if (height == 0)
        return;
    const float n = static_cast<float>(std::clamp(f.SP(), -kMaxWavePeriods, kMaxWavePeriods));
    const float top = f.Top(), bottom = f.Bottom();
    const double sx = f.StartX();
    auto at = [&](double y) {
        return P(sx + amplitude * std::sin((y - top) * 2 * n * 3.1416 / height), y);
    };
    const Band rows = RowsNear(f, 0);
    if (f.canvas.DrawStyle == 0)
        StepLoop(top, static_cast<float>(static_cast<double>(bottom) - 1), 1, rows.low, rows.high,
                 [&](float y) { SmoothPiece(f, at(y), at(static_cast<double>(y) + 1)); });
    else
        StepLoop(top, bottom, 2, rows.low, rows.high, [&](float y) { SmoothDot(f, at(y)); });
}

// An Archimedean spiral of n turns from S out to the drag length, one smooth
// piece per degree: starting rightward and turning clockwise for a drag
// wider than tall, otherwise starting downward and turning counter-clockwise.
void DrawSpiral(Figure& f)
{
    const float radius = DragLength(f);
    if (!(radius >= 3))
        return;
    const float n = static_cast<float>(std::min(f.SP(), kMaxSpiralTurns));
    const float total = static_cast<float>(360.0 * n);
    if (!(total > 0))
        return;
    const bool wide = std::fabs(f.DX()) >= std::fabs(f.DY());
    const double sx = f.StartX(), sy = f.StartY();
    Pt previous = f.Start();
    StepLoop(0, total, 1, 0, total, [&](float a) {
        const float share = a / total;
        const float alpha = static_cast<float>(a * 3.1416 / 180);
        const double reach = static_cast<double>(share) * radius;
        const double c = std::cos(static_cast<double>(alpha)),
                     s = std::sin(static_cast<double>(alpha));
        const Pt point =
            wide ? P(sx + reach * c, sy + reach * s) : P(sx + reach * s, sy + reach * c);
        SmoothPiece(f, previous, point);
        previous = point;
    });
}

// Numbers typed into the picker, held within the single range.
float PickedSingle(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

// The single value of a result, or none where it has none (NaN, infinite, or
// beyond the single range): such a point of a graph is left out.
std::optional<float> Single(double v)
{
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(v);
}

// Runs visit(v) for v = from, from + step, ... while v has not passed `to`,
// in single precision, until visit returns false or the step no longer moves v.
template <typename Visit> void Walk(float from, float to, float step, Visit visit)
{
    if (std::isnan(from) || std::isnan(to) || std::isnan(step))
        return;
    for (float v = from; step >= 0 ? v <= to : v >= to;) {
        if (!visit(v))
            return;
        const float next = v + step;
        if (next == v)
            return;
        v = next;
    }
}

// y = oy - (x - a)^n around the origin O = (ox, oy), cut at half the drag
// height from oy. A straight line (n = 1) is measured from the middle row
// instead, so the shift b does not move it.
struct PowerGraph
{
    Pt origin;
    float n, b;
    double root;   // x units: sqrt(|DX| / 2) pixels
    double height; // |DY| / 2

    double U(float x) const
    {
        const double dx = static_cast<double>(x) - origin.x;
        return n == 1 ? dx - b : dx / root;
    }
    // The point at x, or none where it is cut off or the power has no value
    // (a negative base with a fractional exponent, an overflow).
    std::optional<Pt> PointAt(float x, double u) const
    {
        const std::optional<float> uu = Single(u);
        const std::optional<float> v = uu ? Single(std::pow(*uu, n)) : std::nullopt;
        if (!v || !(std::fabs(*v) < height))
            return std::nullopt;
        return P(x, static_cast<double>(origin.y) - *v);
    }
};

// One half of the graph, from the origin's column toward `to`. Each point
// kept joins the previous one (the origin at first); points cut off leave the
// previous one in place. The walk skips what lies before the bitmap (the
// points kept there form one run, whose last piece the margin still holds)
// and ends past it: beyond, pieces join points off the bitmap, but for the
// first piece from the origin of a straight line, which is still sought.
void DrawPowerHalf(Figure& f, const PowerGraph& g, float to, float step)
{
    const Band band = ColumnsNear(f, 0);
    Pt previous = g.origin;
    bool kept = false;
    Walk(g.origin.x, to, step, [&](float x) {
        if (step > 0 ? x < band.low - 2 : x > band.high + 2)
            return true;
        const double u = g.U(x);
        if (const std::optional<Pt> point = g.PointAt(x, u)) {
            SmoothPiece(f, previous, *point);
            previous = *point;
            kept = true;
        }
        if (step > 0 ? x <= band.high : x >= band.low)
            return true;
        return !kept && g.n == 1 && (step > 0 ? u < g.height : u > -g.height);
    });
}

// The graph of y = (x - a)^n in the coordinate system of tool 16, its vertex
// shifted by a to the right and b up from the centre of the drag box.
void DrawPowerGraph(Figure& f)
{
    if (!(std::fabs(f.DX()) >= 5 && std::fabs(f.DY()) >= 5))
        return;
    DrawFullAxes(f);
    const float n = PickedSingle(f.SP()), a = PickedSingle(f.CS()), b = PickedSingle(f.SZ());
    const float mx = (f.StartX() + f.EndX()) / 2, my = (f.StartY() + f.EndY()) / 2;
    const std::optional<float> ox = Single(static_cast<double>(mx) + a);
    const std::optional<float> oy = Single(static_cast<double>(my) - b);
    if (!ox || !oy)
        return; // an origin beyond any coordinate: nothing of the curve can show
    const PowerGraph g{
        {*ox, *oy}, n, b, std::sqrt(std::fabs(f.DX()) / 2.0), std::fabs(f.DY()) / 2.0};
    const float s = Sign(f.DX());
    f.canvas.Point(g.origin);
    DrawPowerHalf(f, g, f.StartX(), -s);
    f.canvas.Point(g.origin);
    DrawPowerHalf(f, g, f.EndX(), s);
}

// The graph of y = C^(x - a) in the coordinate system of tool 16, scaled so
// that with a = 0 it reaches half the drag height above oy - 2 at the right
// edge of the drag box. A piece is drawn when the point it starts from lies
// strictly inside the drag box. A point without a value (the powers overflow,
// or a base of zero meets a negative exponent) is neither joined to nor from.
void DrawExponentialGraph(Figure& f)
{
    if (!(std::fabs(f.DX()) >= 5 && std::fabs(f.DY()) >= 5))
        return;
    DrawFullAxes(f);
    const double c = PickedSingle(f.SP()), a = PickedSingle(f.CS()), b = PickedSingle(f.SZ());
    const float mx = (f.StartX() + f.EndX()) / 2, my = (f.StartY() + f.EndY()) / 2;
    const std::optional<float> ox = Single(a + mx), oy = Single(my - b);
    if (!ox || !oy)
        return;
    const double left = f.Left(), top = f.Top();
    const float w = std::fabs(f.DX()), h = std::fabs(f.DY());
    const float q = static_cast<float>(std::sqrt(2.0 * w));
    auto yAt = [&](float x) {
        double ratio = std::pow(c, (x - *ox) / q) / std::pow(c, (a + w + left - *ox) / q);
        // Both powers may overflow where their quotient does not.
        if (!std::isfinite(ratio))
            ratio = std::pow(c, (x - a - left - w) / q);
        return Single((*oy - 2.0) - (h / 2.0) * ratio);
    };
    const Band band = ColumnsNear(f, 0);
    std::optional<float> previousY;
    float previousX = 0;
    bool first = true;
    Walk(f.Left(), static_cast<float>(left + w), 1, [&](float x) {
        if (x < band.low - 2)
            return true;
        const std::optional<float> y = yAt(x);
        // The first point walked starts the curve: at the left edge the piece
        // into it has no length, further right it lies off the bitmap.
        if (!first && previousY && *previousY > top && *previousY < top + h && y)
            SmoothPiece(f, {previousX, *previousY}, {x, *y});
        first = false;
        previousX = x;
        previousY = y;
        return x <= band.high;
    });
}

constexpr FigureEntry kFigures[] = {
    {102, DrawHalfParabolaH, "DrawHalfParabolaH"},
    {103, DrawHalfParabolaV, "DrawHalfParabolaV"},
    {104, DrawParabolaV, "DrawParabolaV"},
    {105, DrawParabolaH, "DrawParabolaH"},
    {106, DrawHyperbola, "DrawHyperbola"},
    {107, DrawHelix, "DrawHelix"},
    {108, DrawVerticalSine, "DrawVerticalSine"},
    {117, DrawSpiral, "DrawSpiral"},
    {118, DrawPowerGraph, "DrawPowerGraph"},
    {119, DrawExponentialGraph, "DrawExponentialGraph"},
};

} // namespace

std::span<const FigureEntry> CurveFigures()
{
    return kFigures;
}

} // namespace lanqing
