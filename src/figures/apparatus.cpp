#include "figures/apparatus_loops.h"
#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// How far beyond its path a canvas line may colour pixels.
double PenReach(const Canvas& c)
{
    return c.DrawWidth + 3.0;
}

float Sign(float v)
{
    return v > 0 ? 1.0f : -1.0f;
}

bool Sized(const Figure& f)
{
    return f.DX() != 0 && f.DY() != 0;
}

// Top of the drag; the pictures that stand on the press column hang from it.
float TopOf(const Figure& f)
{
    return f.DY() > 0 ? f.StartY() : f.EndY();
}

// Evenly spaced lines across a body, at `from`, `from + step`, ... up to `to`,
// the loop value accumulating in single precision; only those that can reach
// the bitmap are drawn.
template <typename Line>
void Windings(float from, float to, float step, int extent, double reach, Line line)
{
    SteppedRun(from, to, step, -reach, extent + reach, line);
}

// Side view: tube with its windings, slide rod on two legs, and the slider
// touching the tube at the middle. Horizontal measures follow the signed DX.
void DrawRheostat(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const double sx = f.StartX(), ex = f.EndX(), dx = f.DX(), h = std::fabs(f.DY());
    const double t = TopOf(f);
    c.BoxBy(P(sx, t + h / 3), P(dx, h / 3));
    c.LineBy(P(sx, t + h / 6), P(dx, 0));
    c.FilledBoxBy(P(sx, t + h / 6 - h / 20), P(dx / 20, h / 10));
    c.FilledBoxBy(P(ex, t + h / 6 - h / 20), P(-dx / 20, h / 10));
    c.FilledBoxBy(P(sx + dx / 8, t + 2 * h / 3), P(dx / 30, h / 10));
    c.FilledBoxBy(P(ex - dx / 8, t + 2 * h / 3), P(-dx / 30, h / 10));
    c.LineBy(P(sx + dx / 2 - dx / 20, t), P(dx / 10, 0));
    c.ContinueBy(P(-dx / 20, h / 3));
    c.ContinueBy(P(-dx / 20, -h / 3));
    c.LineBy(P(sx + dx / 12, t + h / 6), P(0, 2 * h / 3));
    c.ContinueBy(P(-dx / 12, h / 6));
    c.LineBy(P(ex - dx / 12, t + h / 6), P(0, 2 * h / 3));
    c.ContinueBy(P(dx / 12, h / 6));
    const float windingTop = static_cast<float>(t + h / 3);
    const Pt windingLength = P(0, h / 3);
    Windings(static_cast<float>(sx + dx / 8), static_cast<float>(ex - dx / 8), 2 * Sign(f.DX()),
             c.Width(), PenReach(c), [&](float x) {
                 c.LineBy({x, windingTop}, windingLength);
             });
}

// Zigzag teeth as wide as the drag's short side along its long side, with a
// straight core two pixels outside; a remainder shorter than a tooth stays
// empty.
void DrawInductor(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const float l = f.Left(), r = f.Right(), t = f.Top(), b = f.Bottom();
    const float w = std::fabs(f.DX()), h = std::fabs(f.DY());
    const int margin = c.DrawWidth + 3;
    if (w > h) {
        c.Line(P(l, t - 2.0), P(r, t - 2.0));
        const float teeth = static_cast<float>(static_cast<double>(w) / h);
        Teeth(l, h, teeth, c.Width(), margin, [&](float a, float m, float e) {
            c.Line({a, b}, {m, t});
            c.ContinueTo({e, b});
        });
    } else {
        c.Line(P(l - 2.0, t), P(l - 2.0, b));
        const float teeth = static_cast<float>(static_cast<double>(h) / w);
        Teeth(t, w, teeth, c.Height(), margin, [&](float a, float m, float e) {
            c.Line({r, a}, {l, m});
            c.ContinueTo({r, e});
        });
    }
}

// A smooth line is left out when none of its samples can touch the bitmap:
// they stray at most a pixel from the line and colour the pixel beyond.
void SmoothLineNearCanvas(Figure& f, Pt a, Pt b)
{
    const double margin = 3;
    if (std::max(a.x, b.x) + margin < 0 || std::min(a.x, b.x) - margin > f.canvas.Width() ||
        std::max(a.y, b.y) + margin < 0 || std::min(a.y, b.y) - margin > f.canvas.Height())
        return;
    f.SmoothLine(a, b);
}

// Knob on a rod through a round case; the needle hangs from the pivot and
// swings toward the side the drag goes to, by the angle whose tangent is DX/H.
void DrawElectroscope(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const double sx = f.StartX(), h = std::fabs(f.DY()), t = TopOf(f);
    float r = static_cast<float>(h / 30);
    f.SmoothArc(P(sx, t + h / 30), r, 0, 360);
    const Pt pivot = P(sx, t + 4 * h / 9);
    r = static_cast<float>(h / 3);
    f.SmoothArc(pivot, r, 0, 360);
    c.Circle(pivot, 2);
    c.Line(P(sx, t + h / 15), P(sx, t + 7 * h / 10));
    c.Line(P(sx, t + 7 * h / 9), P(sx, t + 8 * h / 9));
    c.Line(P(sx - h / 15, t + 8 * h / 9), P(sx + h / 15, t + 8 * h / 9));
    c.LineBy(P(sx + h / 15, t + 8 * h / 9), P(h / 9, h / 9));
    c.LineBy(P(sx - h / 15, t + 8 * h / 9), P(-h / 9, h / 9));
    const float a = static_cast<float>(std::atan(static_cast<double>(f.DX()) / h));
    const double needle = h / 4;
    SmoothLineNearCanvas(
        f, pivot,
        P(sx + needle * std::sin(static_cast<double>(a)),
          static_cast<double>(pivot.y) + needle * std::cos(static_cast<double>(a))));
}

bool Lying(const Figure& f)
{
    return std::fabs(f.DX()) >= std::fabs(f.DY());
}

// The primary coil: one flange with the terminal blocks at the start end, the
// wound body beyond it.
void DrawInnerCoil(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    const double reach = PenReach(c);
    if (Lying(f)) {
        c.FilledBox(P(sx, sy + dy / 10), P(sx + dx / 20, sy + dy / 5));
        c.FilledBox(P(sx, ey - dy / 10), P(sx + dx / 20, ey - dy / 5));
        c.FilledBox(P(sx + dx / 20, sy), P(sx + dx / 10, ey));
        c.Box(P(sx + dx / 10, sy + dy / 8), P(ex, ey - dy / 8));
        const float y0 = static_cast<float>(sy + dy / 8), y1 = static_cast<float>(ey - dy / 8);
        Windings(static_cast<float>(sx + dx / 10), f.EndX(), 3 * Sign(f.DX()), c.Width(), reach,
                 [&](float x) {
                     c.Line({x, y0}, {x, y1});
                 });
    } else {
        c.FilledBox(P(sx + dx / 10, sy), P(sx + dx / 5, sy + dy / 20));
        c.FilledBox(P(ex - dx / 10, sy), P(ex - dx / 5, sy + dy / 20));
        c.FilledBox(P(sx, sy + dy / 20), P(ex, sy + dy / 10));
        c.Box(P(sx + dx / 8, sy + dy / 10), P(ex - dx / 8, ey));
        const float x0 = static_cast<float>(sx + dx / 8), x1 = static_cast<float>(ex - dx / 8);
        Windings(static_cast<float>(sy + dy / 10), f.EndY(), 3 * Sign(f.DY()), c.Height(), reach,
                 [&](float y) {
                     c.Line({x0, y}, {x1, y});
                 });
    }
}

// The secondary coil: flanges at both ends, the terminal blocks on the end
// side of the body.
void DrawOuterCoil(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    const double reach = PenReach(c);
    if (Lying(f)) {
        c.FilledBox(P(sx + dx / 10, ey - dy / 8), P(sx + dx / 7, ey - dy / 20));
        c.FilledBox(P(ex - dx / 10, ey - dy / 8), P(ex - dx / 7, ey - dy / 20));
        c.FilledBox(P(sx, sy), P(sx + dx / 20, ey));
        c.FilledBox(P(ex, sy), P(ex - dx / 20, ey));
        c.Box(P(sx + dx / 20, sy + dy / 8), P(ex - dx / 20, ey - dy / 8));
        const float y0 = static_cast<float>(sy + dy / 8), y1 = static_cast<float>(ey - dy / 8);
        Windings(static_cast<float>(sx + dx / 10), static_cast<float>(ex - dx / 10),
                 3 * Sign(f.DX()), c.Width(), reach, [&](float x) {
                     c.Line({x, y0}, {x, y1});
                 });
    } else {
        c.FilledBox(P(ex - dx / 8, sy + dy / 10), P(ex - dx / 20, sy + dy / 7));
        c.FilledBox(P(ex - dx / 8, ey - dy / 10), P(ex - dx / 20, ey - dy / 7));
        c.FilledBox(P(sx, sy), P(ex, sy + dy / 20));
        c.FilledBox(P(sx, ey), P(ex, ey - dy / 20));
        c.Box(P(sx + dx / 8, sy + dy / 20), P(ex - dx / 8, ey - dy / 20));
        const float x0 = static_cast<float>(sx + dx / 8), x1 = static_cast<float>(ex - dx / 8);
        Windings(static_cast<float>(sy + dy / 10), static_cast<float>(ey - dy / 10),
                 3 * Sign(f.DY()), c.Height(), reach, [&](float y) {
                     c.Line({x0, y}, {x1, y});
                 });
    }
}

// A bulb open at the bottom, sitting on a screw cap, with a looped filament
// on two supports; sized by the drag's height alone.
void DrawLampBulb(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const double l = f.Left(), t = f.Top(), b = f.Bottom(), h = std::fabs(f.DY());
    const auto px = [](double v) { return RoundHalfEven(static_cast<float>(v)); };
    c.ArcDevice(px(l), px(t), px(l + 3 * h / 5), px(t + 4 * h / 5), px(l + 3 * h / 5), px(b), px(l),
                px(b));
    const Pt capTop = P(l + 0.14 * h, t + 0.73 * h);
    c.LineBy(capTop, P(0.32 * h, 0));
    c.ContinueBy(P(0, 0.22 * h));
    c.ContinueBy(P(-0.05 * h, 0.05 * h));
    c.ContinueBy(P(-0.22 * h, 0));
    c.ContinueBy(P(-0.05 * h, -0.05 * h));
    c.ContinueTo(capTop);
    for (double y : {0.95, 0.88, 0.81})
        c.LineBy(P(l + 0.14 * h, t + y * h), P(0.32 * h, 0));
    c.LineBy(P(l + 0.25 * h, t + 0.4 * h), P(-0.11 * h, -0.05 * h));
    constexpr double kFilament[][2] = {{0.11, -0.05}, {0.11, 0},     {0.11, 0.05},
                                       {-0.11, 0.05}, {0.1, -0.055}, {-0.12, -0.045},
                                       {-0.12, 0.01}, {-0.1, 0.045}, {0.13, 0.045}};
    for (const auto& d : kFilament)
        c.ContinueBy(P(d[0] * h, d[1] * h));
    c.LineBy(P(l + 0.36 * h, t + 0.4 * h), P(0, 0.33 * h));
    c.LineBy(P(l + 0.25 * h, t + 0.4 * h), P(0, 0.33 * h));
}

constexpr FigureEntry kFigures[] = {
    {84, DrawRheostat, "DrawRheostat"},         {85, DrawInductor, "DrawInductor"},
    {86, DrawElectroscope, "DrawElectroscope"}, {87, DrawInnerCoil, "DrawInnerCoil"},
    {88, DrawOuterCoil, "DrawOuterCoil"},       {89, DrawLampBulb, "DrawLampBulb"},
};

} // namespace

std::span<const FigureEntry> ApparatusFigures()
{
    return kFigures;
}

} // namespace lanqing
