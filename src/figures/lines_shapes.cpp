#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/float_loop.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// A rod's two short edges take about |t| samples each per pen pass, so the
// thickness is held within this many pixels: whatever the picker holds, a
// preview then costs about a millisecond on the start canvas. That far out the
// second long edge lies off any canvas; the short edges still start at S and E.
constexpr double kMaxRodThickness = 10000;

// How far beyond its path a canvas line may colour pixels.
double PenReach(const Canvas& c)
{
    return c.DrawWidth + 3.0;
}

double Hypot(float a, float b)
{
    return std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
}

// Dotted frame of a rectangle selection, covering exactly |DX| x |DY| pixels.
// The user's style and width wait in PenStyle and PenWidth while it draws.
void DrawSelectionFrame(Figure& f)
{
    Canvas& c = f.canvas;
    f.state.PenStyle = static_cast<std::int16_t>(c.DrawStyle);
    f.state.PenWidth = static_cast<std::int16_t>(c.DrawWidth);
    const int fillStyle = c.FillStyle;
    c.DrawStyle = 2;
    c.DrawWidth = 1;
    c.FillStyle = 1;
    c.BoxBy({f.Left(), f.Top()}, {std::fabs(f.DX()) - 1, std::fabs(f.DY()) - 1});
    c.DrawStyle = f.state.PenStyle;
    c.DrawWidth = f.state.PenWidth;
    c.FillStyle = fillStyle;
}

// One smooth piece from the previous pointer position; the anchor then moves
// on, so the next call continues from here.
void DrawFreehand(Figure& f)
{
    f.SmoothLine(f.Start(), f.End());
    f.state.StartX = f.state.EndX;
    f.state.StartY = f.state.EndY;
}

// Horizontal or vertical, whichever the drag leans to; a drag at exactly 45
// degrees counts as vertical.
void DrawLevelLine(Figure& f)
{
    if (std::fabs(f.DY()) >= std::fabs(f.DX()))
        f.canvas.Line(f.Start(), {f.StartX(), f.EndY()});
    else
        f.canvas.Line(f.Start(), {f.EndX(), f.StartY()});
}

void DrawStraightLine(Figure& f)
{
    f.SmoothLine(f.Start(), f.End());
}

void DrawRectangle(Figure& f)
{
    f.canvas.Box(f.Start(), f.End());
}

// The device clamps the corner ellipse to the box, so no corner size costs
// more than the box itself.
void DrawRoundedBox(Figure& f)
{
    const int n = RoundHalfEven(f.SP());
    f.canvas.RoundRect(RoundHalfEven(f.StartX()), RoundHalfEven(f.StartY()),
                       RoundHalfEven(f.EndX()), RoundHalfEven(f.EndY()), n, n);
}

// Centred on the press point; the longer semi-axis is the drag length, so the
// ellipse does not pass through the pointer.
void DrawEllipse(Figure& f)
{
    const float a = std::fabs(f.DX());
    const float b = std::fabs(f.DY());
    float r = static_cast<float>(Hypot(a, b));
    if (r <= f.state.PenWidth)
        return;
    if (a > b)
        f.SmoothEllipseArc(f.Start(), r, 0, 360, true, b / a);
    else if (a < b)
        f.SmoothEllipseArc(f.Start(), r, 0, 360, false, a / b);
    else
        f.SmoothArc(f.Start(), r, 0, 360);
}

// The centre mark is a canvas point in the user's colour; the circle itself
// only once it is wider than the pen.
void DrawCircle(Figure& f)
{
    float r = static_cast<float>(Hypot(f.DX(), f.DY()));
    f.canvas.Point(f.Start());
    if (r > f.state.PenWidth)
        f.SmoothArc(f.Start(), r, 0, 360);
}

// SP full periods across the drag, centred on the press point's row.
void DrawSineWave(Figure& f)
{
    const float amplitude = f.DY();
    const float span = f.DX();
    if (span == 0)
        return;
    const float xl = f.Left();
    const float xr = f.Right();
    const double periods = std::clamp(f.SP(), -kMaxWavePeriods, kMaxWavePeriods);
    const float k = static_cast<float>(2 * periods);
    const double startY = f.StartY();
    auto y = [&](float x) {
        return static_cast<float>(
            startY + amplitude * std::sin((static_cast<double>(x) - xl) * k * 3.1416 / span));
    };
    // A sample colours the pixels up to one beyond it, and the passes of a
    // wide pen lie up to a pixel left of or above the path: pieces farther
    // off the bitmap than that are left out.
    const double width = f.canvas.Width();
    const double height = f.canvas.Height();
    auto offCanvas = [&](float y0, float y1) {
        return !(std::max(y0, y1) + 2.0 >= 0 && std::min(y0, y1) - 2.0 <= height);
    };
    // Pieces a pixel long in every style: a dashed pen's pattern runs on
    // from piece to piece.
    StepLoop(xl, xr - 1, 1, -3, width + 2, [&](float x) {
        const float next = x + 1;
        const float y0 = y(x);
        const float y1 = y(next);
        if (!offCanvas(y0, y1))
            f.SmoothLine({x, y0}, {next, y1});
    });
}

// Head at the pointer: two 10-pixel barbs 15 degrees off the shaft; a vertical
// arrow's barbs are offset 3 across and 10 along.
void DrawArrow(Figure& f)
{
    f.SmoothLine(f.Start(), f.End());
    Pt b1, b2;
    if (f.DX() == 0) {
        const float v = f.EndY() <= f.StartY() ? -10.0f : 10.0f;
        b1 = {3, v};
        b2 = {-3, v};
    } else {
        const float theta = static_cast<float>(std::atan(static_cast<double>(f.DY()) / f.DX()));
        const float alpha = static_cast<float>(3.1416 / 12);
        const float s = f.EndX() > f.StartX() ? 10.0f : -10.0f;
        const double before = static_cast<double>(theta) - alpha;
        const double after = static_cast<double>(theta) + alpha;
        b1 = {static_cast<float>(s * std::cos(before)), static_cast<float>(s * std::sin(before))};
        b2 = {static_cast<float>(s * std::cos(after)), static_cast<float>(s * std::sin(after))};
    }
    f.SmoothLine(f.End(), f.End() - b1);
    f.SmoothLine(f.End(), f.End() - b2);
}

// A wall, floor, ceiling or mirror with short 45-degree hatches on the side
// the drag leans to (a square drag lies), spaced by the drag's smaller extent.
void DrawHatchedSurface(Figure& f)
{
    Canvas& c = f.canvas;
    const float adx = std::fabs(f.DX());
    const float ady = std::fabs(f.DY());
    const double reach = PenReach(c);
    if (ady > adx) {
        c.Line(f.Start(), {f.StartX(), f.EndY()});
        // A wall dragged straight up or down has no hatches: their spacing
        // would be zero.
        if (adx == 0)
            return;
        StepLoop(f.Top() + 5, f.Bottom(), adx, -(adx + reach), c.Height() + reach, [&](float y) {
            c.LineBy({f.StartX(), y}, {f.DX(), adx});
        });
    } else if (adx >= ady && adx > 0) {
        c.Line(f.Start(), {f.EndX(), f.StartY()});
        if (f.DY() == 0)
            return;
        StepLoop(f.Left() + 5, f.Right(), ady, -(ady + reach), c.Width() + ady + reach,
                 [&](float x) {
                     c.LineBy({x, f.StartY()}, {-f.DY(), f.DY()});
                 });
    }
}

// S-E is one long edge; the other lies t pixels off it, reached by the same
// offset from both ends. Level and upright rods are plain boxes.
void DrawRod(Figure& f)
{
    const float t = static_cast<float>(std::clamp(f.SP(), -kMaxRodThickness, kMaxRodThickness));
    if (f.DX() != 0 && f.DY() != 0) {
        const float phi = static_cast<float>(std::atan(static_cast<double>(f.DY()) / f.DX()));
        const Pt o{static_cast<float>(-t * std::sin(static_cast<double>(phi))),
                   static_cast<float>(t * std::cos(static_cast<double>(phi)))};
        const Pt p = f.End() - o;
        const Pt q = f.Start() - o;
        f.SmoothLine(f.Start(), f.End());
        f.SmoothLine(p, f.End());
        f.SmoothLine(p, q);
        f.SmoothLine(f.Start(), q);
    } else if (f.DX() == 0 && f.DY() != 0) {
        f.canvas.Box(f.Start(), {f.EndX() + t, f.EndY()});
    } else if (f.DX() != 0) {
        f.canvas.Box(f.Start(), {f.EndX(), f.EndY() - t});
    }
}

// A square standing on S-E, on its left as seen along the drag.
void DrawSquareBlock(Figure& f)
{
    if (f.DX() != 0) {
        const Pt p{f.EndX() + f.DY(), f.EndY() - f.DX()};
        const Pt q{f.StartX() + f.DY(), f.StartY() - f.DX()};
        f.SmoothLine(f.Start(), f.End());
        f.SmoothLine(p, f.End());
        f.SmoothLine(p, q);
        f.SmoothLine(f.Start(), q);
    } else {
        f.canvas.Box(f.Start(), {f.StartX() + f.DY(), f.EndY()});
    }
}

// Right-angled triangle whose slope runs from the press point to the pointer.
void DrawIncline(Figure& f)
{
    const Pt corner{f.StartX(), f.EndY()};
    f.SmoothLine(f.Start(), f.End());
    f.SmoothLine(corner, f.End());
    f.SmoothLine(corner, f.Start());
}

// Flood fill of the region under the press point with the user's fill.
void FillArea(Figure& f)
{
    const Colour under = f.canvas.ReadPoint(f.Start());
    f.canvas.ExtFloodFill(RoundHalfEven(f.StartX()), RoundHalfEven(f.StartY()), under);
}

constexpr FigureEntry kFigures[] = {
    {1, DrawSelectionFrame, "DrawSelectionFrame"},
    {4, DrawFreehand, "DrawFreehand"},
    {5, DrawLevelLine, "DrawLevelLine"},
    {6, DrawStraightLine, "DrawStraightLine"},
    {7, DrawRectangle, "DrawRectangle"},
    {8, DrawRoundedBox, "DrawRoundedBox"},
    {9, DrawEllipse, "DrawEllipse"},
    {10, DrawCircle, "DrawCircle"},
    {11, DrawSineWave, "DrawSineWave"},
    {12, DrawArrow, "DrawArrow"},
    {13, DrawHatchedSurface, "DrawHatchedSurface"},
    {19, DrawRod, "DrawRod"},
    {20, DrawSquareBlock, "DrawSquareBlock"},
    {21, DrawIncline, "DrawIncline"},
    {24, FillArea, "FillArea"},
};

} // namespace

std::span<const FigureEntry> LinesShapesFigures()
{
    return kFigures;
}

} // namespace lanqing
