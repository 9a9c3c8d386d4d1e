#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/float_loop.h"
#include "figures/smooth_pieces.h"
#include "raster/float_walk.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// Turns a spiral may make. Each turn is 360 smooth pieces, so a count typed
// into the picker would otherwise set the number of pieces without bound (and
// a huge one makes the turn count infinite). The ink grows with the turns: at
// fifty, six pixels apart on a spiral across the start canvas's height, the
// widest pen costs some 20 ms per pointer move there.
constexpr double kMaxSpiralTurns = 50;

// Turns of a helix. Its dots are five per pixel of the axis whatever the
// count, and a preview jumps from one stretch of a turn that can cross the
// bitmap to the next, a few such stretches per turn. Ten thousand turns put a
// turn into less than two pixels of the largest canvas, a smear of dots; the
// cap bounds the stretches (and keeps the angle finite).
constexpr double kMaxHelixTurns = 10000;

// Walks v from `first` to `last` in steps of s, joining P(v) to P(v + 1) with
// smooth lines, where P(v) = at(v); a dashed pen's pattern runs on from piece
// to piece. Only the values `near` accepts can touch the bitmap: the walk is
// limited to them.
template <typename At>
void DrawSteppedCurve(Figure& f, float first, float last, float s, Band near, At at)
{
    StepLoop(first, last, s, near.low, near.high,
             [&](float v) { SmoothPiece(f, at(v), at(static_cast<double>(v) + 1)); });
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
// per pixel of the axis, n turns round it. Only the stretch of the axis whose
// dots can reach the bitmap is walked, and within it only the arcs of each
// turn that can cross the bitmap: the walk jumps over the rest to the very
// steps it would have taken.
void DrawHelix(Figure& f)
{
    const double adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    if (!(adx >= 5 && ady >= 5))
        return;
    Canvas& canvas = f.canvas;
    const double n = std::clamp(f.SP(), -kMaxHelixTurns, kMaxHelixTurns);
    const float c45 = static_cast<float>(std::cos(141.372 / 180));
    const float s45 = static_cast<float>(std::sin(141.372 / 180));
    const bool upright = ady > adx;
    const float w = static_cast<float>(std::fabs(2 * n / (upright ? f.DY() : f.DX())));
    const float r = static_cast<float>((upright ? adx : ady) / 2);
    const double along = upright ? f.StartY() : f.StartX();
    const double across = upright ? f.StartX() : f.StartY();
    const double alongSize = upright ? canvas.Height() : canvas.Width();
    const double acrossSize = upright ? canvas.Width() : canvas.Height();
    const double reach = canvas.DrawWidth + 2.0;
    // Across the axis a dot lies at across + r * cos(theta) - c45 * r * sin(theta),
    // that is across + r * sqrt(1 + c45^2) * cos(theta + atan(c45)).
    const CosineBand arcs =
        CosineBand::Within(std::atan2(static_cast<double>(c45), 1.0), across,
                           r * std::sqrt(1.0 + c45 * c45), -reach, acrossSize + reach);
    if (arcs.Never())
        return;
    // Along the axis a dot strays at most r * s45 from its foot.
    const double lean = static_cast<double>(r) * std::fabs(s45) + reach;
    const double first = -along - lean, last = alongSize - along + lean;
    const float end = static_cast<float>(upright ? ady : adx);
    for (float t = WalkForward(0, 0.2f, first); t <= end && t <= last;) {
        const float theta = static_cast<float>(3.1416 * t * w);
        const double ahead = arcs.At(theta).ahead;
        if (ahead > 0) {
            // Theta is rounded to single: aim a few of its units early.
            const double goal = theta + ahead;
            const float next = WalkForward(t, 0.2f, (goal - 4 * SingleUnit(goal)) / (3.1416 * w));
            if (next > t) {
                t = next;
                continue;
            }
        } else {
            const double c = std::cos(theta), s = std::sin(theta);
            const double a = along + t + s45 * r * s, b = across + r * c - c45 * r * s;
            canvas.Point(upright ? P(b, a) : P(a, b));
        }
        const float next = t + 0.2f;
        if (next == t)
            break;
        t = next;
    }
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
    StepLoop(top, static_cast<float>(static_cast<double>(bottom) - 1), 1, rows.low, rows.high,
             [&](float y) { SmoothPiece(f, at(y), at(static_cast<double>(y) + 1)); });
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
        const float share = static_cast<float>(static_cast<double>(a) / total);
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

constexpr FigureEntry kFigures[] = {
    {102, DrawHalfParabolaH, "DrawHalfParabolaH"}, {103, DrawHalfParabolaV, "DrawHalfParabolaV"},
    {104, DrawParabolaV, "DrawParabolaV"},         {105, DrawParabolaH, "DrawParabolaH"},
    {106, DrawHyperbola, "DrawHyperbola"},         {107, DrawHelix, "DrawHelix"},
    {108, DrawVerticalSine, "DrawVerticalSine"},   {117, DrawSpiral, "DrawSpiral"},
};

} // namespace

std::span<const FigureEntry> CurveFigures()
{
    return kFigures;
}

} // namespace lanqing
