#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/smooth_pieces.h"
#include "raster/float_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace lanqing {

namespace {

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

// Runs visit(v) for the values v = from, from + step, ... of a
// single-precision walk while v has not passed `to`. visit returns how the
// walk goes on: v itself for one step; a value further on to jump to the first
// walk value at or beyond it (the values skipped change nothing); NaN to end.
// The walk also ends where the step no longer moves v.
template <typename Visit> void Walk(float from, float to, float step, Visit visit)
{
    if (std::isnan(from) || std::isnan(to) || !(step != 0))
        return;
    for (float v = from; step > 0 ? v <= to : v >= to;) {
        const double goal = visit(v);
        float next = v + step;
        if (std::isnan(goal) || next == v)
            return;
        if (step > 0 && goal > next)
            next = WalkForward(next, step, goal);
        else if (step < 0 && goal < next)
            next = -WalkForward(-next, -step, -goal);
        v = next;
    }
}

constexpr double kEnd = std::numeric_limits<double>::quiet_NaN();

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
// previous one in place. The walk jumps over what lies before the bitmap (the
// points kept there form one run, whose last piece the margin still holds)
// and ends past it: beyond, pieces join points off the bitmap, but for the
// first piece from the origin of a straight line, which it jumps ahead to.
void DrawPowerHalf(Figure& f, const PowerGraph& g, float to, float step)
{
    const Band band = ColumnsNear(f, 0);
    const double before = step > 0 ? band.low - 2 : band.high + 2;
    Pt previous = g.origin;
    bool kept = false;
    Walk(g.origin.x, to, step, [&](float x) -> double {
        if (step > 0 ? x < before : x > before)
            return before;
        const double u = g.U(x);
        if (const std::optional<Pt> point = g.PointAt(x, u)) {
            SmoothPiece(f, previous, *point);
            previous = *point;
            kept = true;
        }
        if (step > 0 ? x <= band.high : x >= band.low)
            return x;
        // The line's points lie where |x - ox - b| < |DY| / 2.
        if (kept || g.n != 1 || (step > 0 ? u >= g.height : u <= -g.height))
            return kEnd;
        return static_cast<double>(g.origin.x) + g.b - step * (g.height + 2);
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
    Walk(f.Left(), static_cast<float>(left + w), 1, [&](float x) -> double {
        if (x < band.low - 2)
            return band.low - 2;
        const std::optional<float> y = yAt(x);
        // The first point walked starts the curve: at the left edge the piece
        // into it has no length, further right it lies off the bitmap.
        if (!first && previousY && *previousY > top && *previousY < top + h && y)
            SmoothPiece(f, {previousX, *previousY}, {x, *y});
        first = false;
        previousX = x;
        previousY = y;
        return x <= band.high ? x : kEnd;
    });
}

constexpr FigureEntry kFigures[] = {
    {118, DrawPowerGraph, "DrawPowerGraph"},
    {119, DrawExponentialGraph, "DrawExponentialGraph"},
};

} // namespace

std::span<const FigureEntry> FunctionGraphFigures()
{
    return kFigures;
}

} // namespace lanqing
