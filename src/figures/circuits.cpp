#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/float_loop.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// The ring of the centred symbols, round the press point through the pointer.
// Returns the radius as the kernel hands it back: with a wide pen the marks
// inside shrink with the innermost pass.
float CentredRing(Figure& f)
{
    float r = DragLength(f);
    if (r > 1)
        f.SmoothArc(f.Start(), r, 0, 360);
    return r;
}

// An X whose ends lie on the ring.
void DrawLampSymbol(Figure& f)
{
    const double r = CentredRing(f), sx = f.StartX(), sy = f.StartY();
    const double k = 1.414 / 2;
    f.canvas.LineBy(P(sx - k * r, sy - k * r), P(1.414 * r, 1.414 * r));
    f.canvas.LineBy(P(sx - k * r, sy + k * r), P(1.414 * r, -1.414 * r));
}

void DrawPositiveCharge(Figure& f)
{
    const double r = CentredRing(f), sx = f.StartX(), sy = f.StartY();
    f.canvas.LineBy(P(sx - 2 * r / 3, sy), P(4 * r / 3, 0));
    f.canvas.LineBy(P(sx, sy - 2 * r / 3), P(0, 4 * r / 3));
}

void DrawNegativeCharge(Figure& f)
{
    const double r = CentredRing(f), sx = f.StartX(), sy = f.StartY();
    f.canvas.LineBy(P(sx - 2 * r / 3, sy), P(4 * r / 3, 0));
}

void DrawAmmeterSymbol(Figure& f)
{
    const double r = CentredRing(f), sx = f.StartX(), sy = f.StartY();
    const Pt apex = P(sx, sy - 2 * r / 3);
    f.SmoothLine(apex, P(sx - r / 2, sy + r / 2));
    f.SmoothLine(apex, P(sx + r / 2, sy + r / 2));
    f.SmoothLine(P(sx - r / 4, sy), P(sx + r / 4, sy));
}

void DrawVoltmeterSymbol(Figure& f)
{
    const double r = CentredRing(f), sx = f.StartX(), sy = f.StartY();
    const Pt foot = P(sx, sy + 2 * r / 3);
    f.SmoothLine(foot, P(sx - r / 2, sy - r / 2));
    f.SmoothLine(foot, P(sx + r / 2, sy - r / 2));
}

// A short plate is drawn with twice the user's width.
void ThickLineBy(Figure& f, Pt a, Pt d)
{
    const int width = f.canvas.DrawWidth;
    f.canvas.DrawWidth = 2 * width;
    f.canvas.LineBy(a, d);
    f.canvas.DrawWidth = width;
}

// Long and short plates alternate, stacked from the start side toward the
// pointer across the drag's shorter extent; a square drag lies.
void DrawSourceSymbol(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    if (std::fabs(dy) <= std::fabs(dx)) {
        f.canvas.LineBy(f.Start(), P(dx, 0));
        ThickLineBy(f, P(ex - dx / 4, sy + dy / 3), P(-dx / 2, 0));
        f.canvas.LineBy(P(sx, sy + 2 * dy / 3), P(dx, 0));
        ThickLineBy(f, P(ex - dx / 4, ey), P(-dx / 2, 0));
    } else if (std::fabs(dy) > std::fabs(dx)) {
        f.canvas.LineBy(f.Start(), P(0, dy));
        ThickLineBy(f, P(sx + dx / 3, sy + dy / 4), P(0, dy / 2));
        f.canvas.LineBy(P(sx + 2 * dx / 3, sy), P(0, dy));
        ThickLineBy(f, P(ex, ey - dy / 4), P(0, -dy / 2));
    }
}

float Sign(float v)
{
    return v > 0 ? 1.0f : -1.0f;
}

// Two equal plates on opposite edges of the drag; the second starts a pixel
// short of the pointer, on the start side, and runs back the full length.
void DrawCapacitorSymbol(Figure& f)
{
    const double ex = f.EndX(), ey = f.EndY(), dx = f.DX(), dy = f.DY();
    if (std::fabs(dy) <= std::fabs(dx) && dx != 0) {
        f.canvas.LineBy(f.Start(), P(dx, 0));
        f.canvas.LineBy(P(ex - Sign(f.DX()), ey), P(-dx, 0));
    } else if (std::fabs(dy) > std::fabs(dx) && dy != 0) {
        f.canvas.LineBy(f.Start(), P(0, dy));
        f.canvas.LineBy(P(ex, ey - Sign(f.DY())), P(0, -dy));
    }
}

// Three level bars narrowing downward, whichever corner the drag starts from.
void DrawGroundSymbol(Figure& f)
{
    const double l = f.Left(), t = f.Top(), w = std::fabs(f.DX()), h = std::fabs(f.DY());
    f.canvas.LineBy({f.Left(), f.Top()}, P(w, 0));
    f.canvas.LineBy(P(l + w / 4, t + h / 2), P(w / 2, 0));
    f.canvas.LineBy(P(l + w / 3, t + h), P(w / 3, 0));
}

// A triangle pointing at a bar along the start edge: the bar and the base
// with the user's pen, the slanting sides smooth.
void DrawDiodeSymbol(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    if (adx < ady && adx > 2) {
        const Pt apex = P(sx, sy + dy / 2);
        f.canvas.LineBy(f.Start(), P(0, dy));
        f.SmoothLine(apex, f.End());
        f.canvas.Line(f.End(), {f.EndX(), f.StartY()});
        f.SmoothLine({f.EndX(), f.StartY()}, apex);
    } else if (ady <= adx && ady > 2) {
        const Pt apex = P(sx + dx / 2, sy);
        f.canvas.LineBy(f.Start(), P(dx, 0));
        f.SmoothLine(apex, f.End());
        f.canvas.Line(f.End(), {f.StartX(), f.EndY()});
        f.SmoothLine({f.StartX(), f.EndY()}, apex);
    }
}

// Two resistors side by side (upright drag) or one above the other, each
// pair of ends joined by a bus.
void DrawParallelResistors(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    Canvas& c = f.canvas;
    if (std::fabs(dy) >= std::fabs(dx)) {
        c.BoxBy(P(sx, sy + dy / 4), P(dx / 4, dy / 2));
        c.BoxBy(P(sx + 3 * dx / 4, sy + dy / 4), P(dx / 4, dy / 2));
        c.LineBy(P(sx + dx / 8, sy), P(0, dy / 4));
        c.LineBy(P(sx + dx / 8, sy), P(3 * dx / 4, 0));
        c.LineBy(P(sx + 7 * dx / 8, sy), P(0, dy / 4));
        c.LineBy(P(sx + dx / 8, sy + 3 * dy / 4), P(0, dy / 4));
        c.LineBy(P(sx + dx / 8, f.EndY()), P(3 * dx / 4, 0));
        c.LineBy(P(sx + 7 * dx / 8, sy + 3 * dy / 4), P(0, dy / 4));
    } else {
        c.BoxBy(P(sx + dx / 4, sy), P(dx / 2, dy / 4));
        c.BoxBy(P(sx + dx / 4, sy + 3 * dy / 4), P(dx / 2, dy / 4));
        c.LineBy(P(sx, sy + dy / 8), P(dx / 4, 0));
        c.LineBy(P(sx, sy + dy / 8), P(0, 3 * dy / 4));
        c.LineBy(P(sx, sy + 7 * dy / 8), P(dx / 4, 0));
        c.LineBy(P(sx + 3 * dx / 4, sy + dy / 8), P(dx / 4, 0));
        c.LineBy(P(f.EndX(), sy + dy / 8), P(0, 3 * dy / 4));
        c.LineBy(P(sx + 3 * dx / 4, sy + 7 * dy / 8), P(dx / 4, 0));
    }
}

// Two resistors in a row along the drag's longer side, a lead between them.
void DrawSeriesResistors(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    Canvas& c = f.canvas;
    if (std::fabs(dy) >= std::fabs(dx)) {
        c.BoxBy(f.Start(), P(dx, dy / 3));
        c.BoxBy(P(sx, sy + 2 * dy / 3), P(dx, dy / 3));
        c.LineBy(P(sx + dx / 2, sy + dy / 3), P(0, dy / 3));
    } else {
        c.BoxBy(f.Start(), P(dx / 3, dy));
        c.BoxBy(P(sx + 2 * dx / 3, sy), P(dx / 3, dy));
        c.LineBy(P(sx + dx / 3, sy + dy / 2), P(dx / 3, 0));
    }
}

// A resistor box, a lead from it round the drag to a slider whose arrow tip
// touches the box's near edge; the barbs are smooth, 10 along and 2 across.
void DrawRheostatSymbol(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    Canvas& c = f.canvas;
    if (std::fabs(dy) >= std::fabs(dx)) {
        c.BoxBy({f.EndX(), f.StartY()}, P(-dx / 4, 3 * dy / 4));
        c.LineBy(P(ex - dx / 8, sy + 3 * dy / 4), P(0, dy / 4));
        c.ContinueBy(P(-7 * dx / 8, 0));
        c.ContinueBy(P(0, -5 * dy / 8));
        c.ContinueBy(P(3 * dx / 4, 0));
        const Pt tip = P(sx + 3 * dx / 4, sy + 3 * dy / 8);
        const double s = 10 * Sign(f.DX());
        f.SmoothLine(tip, P(tip.x - s, tip.y - 2.0));
        f.SmoothLine(tip, P(tip.x - s, tip.y + 2.0));
    } else {
        c.BoxBy({f.StartX(), f.EndY()}, P(3 * dx / 4, -dy / 4));
        const Pt lead = P(ex, ey - dy / 8), corner{f.EndX(), f.StartY()};
        const Pt tip = P(ex - 5 * dx / 8, sy + 3 * dy / 4), slider = P(ex - 5 * dx / 8, sy);
        c.Line(P(sx + 3 * dx / 4, ey - dy / 8), lead);
        c.Line(lead, corner);
        c.Line(corner, slider);
        c.Line(slider, tip);
        const double s = 10 * Sign(f.DY());
        f.SmoothLine(tip, P(tip.x - 2.0, tip.y - s));
        f.SmoothLine(tip, P(tip.x + 2.0, tip.y - s));
    }
}

// Level leg first, then down (or up) to the pointer.
void DrawCircuitWire(Figure& f)
{
    f.canvas.LineBy(f.Start(), {f.DX(), 0});
    f.canvas.ContinueBy({0, f.DY()});
}

// Every turn costs two kernel calls and a step of the winding loop on each
// preview, however small it is. Past one turn per four rows of the tallest
// canvas a winding is a dark band on any canvas, so the counts from the picker
// are held at that: the dearest winding then costs about 2 ms a preview at
// the widest pen, and no number typed into the picker stalls it.
constexpr double kMaxTurns = Canvas::kMaxSide / 4;

// Pitch of a winding of n turns down the middle four fifths of the height h.
// No turns, or so few that the pitch is beyond single precision, give an
// endless pitch, a negative n one pointing the wrong way: such a winding
// draws no half-loop.
float WindingPitch(double h, double n)
{
    return static_cast<float>(4 * h / (5 * std::min(n, kMaxTurns)));
}

// One half-loop per pitch, centred from a half pitch below the top fifth down
// to a half pitch above the bottom fifth. The loop value accumulates in single
// precision, so the last half-loop drops out when rounding carries it just
// past the end. Half-loops whose rows lie off the canvas are skipped: they
// reach half a pitch above and below their centre.
template <typename HalfLoop>
void Winding(Figure& f, double top, double h, float pitch, HalfLoop halfLoop)
{
    const double p = pitch;
    const float from = static_cast<float>(top + h / 10 + p / 2);
    const float to = static_cast<float>(top + 9 * h / 10 - p / 2);
    const double reach = std::fabs(p) / 2 + 2;
    StepLoop(from, to, pitch, -reach, f.canvas.Height() + reach, halfLoop);
}

// Core down the middle, leads and terminals at the four corners, the primary
// winding (SP turns) of half circles on the left lead, the secondary (SZ
// turns) of half ellipses as deep as the primary's on the right one.
void DrawTransformerSymbol(Figure& f)
{
    const double w = std::fabs(f.DX()), h = std::fabs(f.DY());
    if (!(w >= 10 && h >= 10))
        return;
    const double l = f.Left(), t = f.Top();
    Canvas& c = f.canvas;
    c.LineBy(P(l + w / 2, t), P(0, h));
    c.LineBy({f.Left(), f.Top()}, P(2 * w / 5, 0));
    c.ContinueBy(P(0, h / 10));
    c.LineBy(P(l + 2 * w / 5, t + h), P(0, -h / 10));
    c.LineBy(P(l, t + h), P(2 * w / 5, 0));
    c.LineBy(P(l + w, t), P(-2 * w / 5, 0));
    c.ContinueBy(P(0, h / 10));
    c.LineBy(P(l + 3 * w / 5, t + h), P(0, -h / 10));
    c.LineBy(P(l + w, t + h), P(-2 * w / 5, 0));
    for (const Pt& terminal : {Pt{f.Left(), f.Top()}, P(l, t + h), P(l + w, t), P(l + w, t + h)})
        c.Circle(terminal, 2);

    const float p1 = WindingPitch(h, f.SP());
    const float primaryX = static_cast<float>(l + 2 * w / 5);
    Winding(f, t, h, p1, [&](float y) {
        float r = static_cast<float>(p1 / 2.0);
        f.SmoothArc({primaryX, y}, r, -90, 90);
    });
    const float p2 = WindingPitch(h, f.SZ());
    const float aspect = static_cast<float>(static_cast<double>(p1) / p2);
    // A primary without turns has no depth to give: the secondary's half
    // ellipses would lie at infinity.
    if (!std::isfinite(aspect))
        return;
    const float secondaryX = static_cast<float>(l + 3 * w / 5);
    Winding(f, t, h, p2, [&](float y) {
        float r = static_cast<float>(p2 / 2.0);
        f.SmoothEllipseArc({secondaryX, y}, r, 90, 270, false, aspect);
    });
}

constexpr FigureEntry kFigures[] = {
    {52, DrawLampSymbol, "DrawLampSymbol"},
    {53, DrawSourceSymbol, "DrawSourceSymbol"},
    {54, DrawCapacitorSymbol, "DrawCapacitorSymbol"},
    {55, DrawPositiveCharge, "DrawPositiveCharge"},
    {56, DrawNegativeCharge, "DrawNegativeCharge"},
    {57, DrawAmmeterSymbol, "DrawAmmeterSymbol"},
    {58, DrawVoltmeterSymbol, "DrawVoltmeterSymbol"},
    {59, DrawGroundSymbol, "DrawGroundSymbol"},
    {61, DrawDiodeSymbol, "DrawDiodeSymbol"},
    {64, DrawParallelResistors, "DrawParallelResistors"},
    {65, DrawSeriesResistors, "DrawSeriesResistors"},
    {66, DrawRheostatSymbol, "DrawRheostatSymbol"},
    {71, DrawCircuitWire, "DrawCircuitWire"},
    {72, DrawTransformerSymbol, "DrawTransformerSymbol"},
};

} // namespace

std::span<const FigureEntry> CircuitFigures()
{
    return kFigures;
}

} // namespace lanqing
