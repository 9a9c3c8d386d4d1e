#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>

namespace lanqing {

namespace {

// The drag's signed values in double, for the symbols that fill the drag box
// and mirror with the drag direction.
struct Drag
{
    double sx, sy, ex, ey, dx, dy;
    float signX, signY;
};

Drag DragOf(const Figure& f)
{
    return {f.StartX(),
            f.StartY(),
            f.EndX(),
            f.EndY(),
            f.DX(),
            f.DY(),
            f.DX() > 0 ? 1.0f : -1.0f,
            f.DY() > 0 ? 1.0f : -1.0f};
}

bool Sized(const Figure& f)
{
    return f.DX() != 0 && f.DY() != 0;
}

// Upright when the drag is taller than wide; `squareUpright` decides a square.
bool Upright(const Figure& f, bool squareUpright)
{
    const float w = std::fabs(f.DX()), h = std::fabs(f.DY());
    return squareUpright ? h >= w : h > w;
}

// Straight plate on the lead from the start side, hollow plate (a box a tenth
// deep) on the lead to the end side, minus and plus beside the leads.
void DrawElectrolyticCapacitor(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const auto [sx, sy, ex, ey, dx, dy, signX, signY] = DragOf(f);
    if (Upright(f, false)) {
        c.Line(P(sx + dx / 2, sy), P(sx + dx / 2, sy + 2 * dy / 5));
        c.LineBy(P(sx, sy + 2 * dy / 5), P(dx, 0));
        c.Line(P(sx + dx / 2, sy + 3 * dy / 5), P(sx + dx / 2, ey));
        c.BoxBy(P(sx, sy + 3 * dy / 5), P(dx, -dy / 10));
        c.LineBy(P(sx + 2 * dx / 3, sy + dy / 5), P(dx / 6, 0));
        c.LineBy(P(sx + 2 * dx / 3, ey - dy / 5), P(dx / 6, 0));
        c.LineBy(P(sx + 3 * dx / 4, ey - dy / 5 - dx / 12), P(0, dx / 6));
    } else {
        c.Line(P(sx, sy + dy / 2), P(sx + 2 * dx / 5, sy + dy / 2));
        c.LineBy(P(sx + 2 * dx / 5, sy), P(0, dy));
        c.Line(P(sx + 3 * dx / 5, sy + dy / 2), P(ex, sy + dy / 2));
        c.BoxBy(P(sx + 3 * dx / 5, sy), P(-dx / 10, dy));
        c.LineBy(P(sx + dx / 3, sy + dy / 4), P(-2 * dx / 15, 0));
        c.LineBy(P(ex - dx / 3, sy + dy / 4), P(2 * dx / 15, 0));
        c.LineBy(P(ex - 4 * dx / 15, sy + dy / 4 - dx / 15), P(0, 2 * dx / 15));
    }
}

int Px(double v)
{
    return RoundHalfEven(static_cast<float>(v));
}

// The curved plate is the half of its ellipse on the straight plate's side of
// the chord PQ: the arc runs counter-clockwise, so the drag's quadrant decides
// which end it starts from.
void DrawCurvedPlateCapacitor(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const auto [sx, sy, ex, ey, dx, dy, signX, signY] = DragOf(f);
    const bool fromP = dx * dy > 0;
    if (Upright(f, false)) {
        c.Line(P(sx + dx / 2, sy), P(sx + dx / 2, sy + dy / 5));
        c.Line(P(sx, sy + dy / 5), P(ex, sy + dy / 5));
        c.Line(P(sx + dx / 2, sy + 2 * dy / 5), P(sx + dx / 2, ey));
        const int px = Px(ex), qx = Px(sx), y = Px(sy + 3 * dy / 5);
        c.ArcDevice(Px(ex), Px(ey), Px(sx), Px(sy + 2 * dy / 5), fromP ? px : qx, y,
                    fromP ? qx : px, y);
    } else {
        c.Line(P(sx, sy + dy / 2), P(sx + dx / 5, sy + dy / 2));
        c.Line(P(sx + dx / 5, sy), P(sx + dx / 5, ey));
        c.LineBy(P(sx + 2 * dx / 5, sy + dy / 2), P(3 * dx / 5, 0));
        const int x = Px(sx + 3 * dx / 5), py = Px(sy), qy = Px(ey);
        c.ArcDevice(Px(sx + 2 * dx / 5), Px(sy), Px(ex), Px(ey), x, fromP ? py : qy, x,
                    fromP ? qy : py);
    }
}

// Gate, channel and three leads, with a small arrowhead where the middle lead
// meets the channel.
void DrawFieldEffectTransistor(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const auto [sx, sy, ex, ey, dx, dy, signX, signY] = DragOf(f);
    const Pt middle = P(sx + dx / 2, sy + dy / 2);
    if (Upright(f, true)) {
        c.LineBy(P(sx + dx / 2, sy), P(0, dy / 3));
        c.LineBy(P(sx, sy + dy / 3), P(dx, 0));
        c.LineBy(P(sx, sy + dy / 2), P(dx, 0));
        c.LineBy(P(sx, ey), P(dx / 3, 0));
        c.ContinueTo(P(sx + dx / 3, sy + dy / 2));
        c.LineBy(middle, P(0, dy / 2));
        c.ContinueBy(P(dx / 2, 0));
        c.LineBy(P(sx + 3 * dx / 4, sy + dy / 2), P(0, dy / 2));
        c.LineBy(middle, {2, 10 * signY});
        c.LineBy(middle, {-2, 10 * signY});
    } else {
        c.LineBy(P(sx, sy + dy / 2), P(dx / 3, 0));
        c.LineBy(P(sx + dx / 3, sy), P(0, dy));
        c.LineBy(P(sx + dx / 2, sy), P(0, dy));
        c.LineBy(P(ex, sy), P(0, dy / 3));
        c.ContinueTo(P(sx + dx / 2, sy + dy / 3));
        c.LineBy(middle, P(dx / 2, 0));
        c.ContinueBy(P(0, dy / 2));
        c.LineBy(P(sx + dx / 2, sy + 3 * dy / 4), P(dx / 2, 0));
        c.LineBy(middle, {10 * signX, 2});
        c.LineBy(middle, {10 * signX, -2});
    }
}

// Base lead to a bar as wide as the short side, two legs from the bar's
// middle; the leg on the end side bends into a short lead with a bar across.
// The emitter arrow is left to the arrow tool.
void DrawTransistor(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const auto [sx, sy, ex, ey, dx, dy, signX, signY] = DragOf(f);
    const double w = std::fabs(dx), h = std::fabs(dy);
    if (Upright(f, true)) {
        const float b = static_cast<float>(sy + dy * (h - w) / h);
        const double leg = signY * w / 2;
        c.LineBy(P(sx + dx / 2, sy), P(0, b - sy));
        c.LineByThenBy(P(dx / 2, 0), P(-dx, 0));
        c.LineByThenBy(P(dx / 2, 0), P(dx / 2, leg));
        c.ContinueBy(P(dx / 5, 0));
        c.LineByThenBy({0, -3}, {0, 7});
        c.LineBy(P(sx + dx / 2, b), P(-dx / 2, leg));
    } else {
        const float a = static_cast<float>(sx + dx * (w - h) / w);
        const double leg = signX * h / 2;
        c.LineBy(P(sx, sy + dy / 2), P(a - sx, 0));
        c.LineByThenBy(P(0, dy / 2), P(0, -dy));
        c.LineByThenBy(P(0, dy / 2), P(leg, dy / 2));
        c.ContinueBy(P(0, dy / 5));
        c.LineByThenBy({-3, 0}, {7, 0});
        c.LineBy(P(a, sy + dy / 2), P(leg, -dy / 2));
    }
}

// Triangle pointing to the end side, two inputs bent into its base, the output
// at its apex, and + and - beside the inputs whichever way the drag runs.
void DrawOpAmp(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const auto [sx, sy, ex, ey, dx, dy, signX, signY] = DragOf(f);
    const double kx = signX, ky = signY;
    if (Upright(f, true)) {
        c.LineBy(P(sx, sy), P(dx / 3, 0));
        c.ContinueBy(P(0, dy / 5));
        c.LineBy(P(ex, sy), P(-dx / 3, 0));
        c.ContinueBy(P(0, dy / 5));
        c.LineBy(P(sx, sy + dy / 5), P(dx, 0));
        c.ContinueBy(P(-dx / 2, 3 * dy / 5));
        c.ContinueBy(P(-dx / 2, -3 * dy / 5));
        c.LineBy(P(sx + dx / 2, sy + 4 * dy / 5), P(0, dy / 5));
        c.LineBy(P(sx + dx / 3, sy + dy / 5 + 2 * ky), P(0, 5 * ky));
        c.LineBy(P(sx + dx / 3 - 2 * kx, sy + dy / 5 + 4 * ky), P(5 * kx, 0));
        c.LineBy(P(ex - dx / 3 - 2 * kx, sy + dy / 5 + 4 * ky), P(5 * kx, 0));
    } else {
        c.LineBy(P(sx, sy), P(0, dy / 3));
        c.ContinueBy(P(dx / 5, 0));
        c.LineBy(P(sx, ey), P(0, -dy / 3));
        c.ContinueBy(P(dx / 5, 0));
        c.LineBy(P(sx + dx / 5, sy), P(0, dy));
        c.ContinueBy(P(3 * dx / 5, -dy / 2));
        c.ContinueBy(P(-3 * dx / 5, -dy / 2));
        c.LineBy(P(sx + 4 * dx / 5, sy + dy / 2), P(dx / 5, 0));
        c.LineBy(P(sx + dx / 5 + 2 * kx, sy + dy / 3), P(5 * kx, 0));
        c.LineBy(P(sx + dx / 5 + 4 * kx, sy + dy / 3 - 2), P(0, 5));
        c.LineBy(P(sx + dx / 5 + 2 * kx, ey - dy / 3), P(5 * kx, 0));
    }
}

constexpr FigureEntry kFigures[] = {
    {96, DrawElectrolyticCapacitor, "DrawElectrolyticCapacitor"},
    {97, DrawCurvedPlateCapacitor, "DrawCurvedPlateCapacitor"},
    {98, DrawFieldEffectTransistor, "DrawFieldEffectTransistor"},
    {99, DrawTransistor, "DrawTransistor"},
    {100, DrawOpAmp, "DrawOpAmp"},
};

} // namespace

std::span<const FigureEntry> ComponentFigures()
{
    return kFigures;
}

} // namespace lanqing
