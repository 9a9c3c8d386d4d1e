#include "figures/families.h"
#include "figures/float_loop.h"

#include <cmath>

namespace lanqing {

namespace {

// How far beyond its path a canvas line may colour pixels.
double PenReach(const Canvas& c)
{
    return c.DrawWidth + 3.0;
}

// Where the two axes run and where their arrow tips sit.
struct AxesLayout
{
    Pt verticalFrom, verticalTo;
    Pt horizontalFrom, horizontalTo;
    Pt verticalTip, horizontalTip;
};

// Both axes, then the vertical arrow's barbs, then the horizontal arrow's; the
// tips point the way the drag went.
void DrawAxes(Figure& f, const AxesLayout& a)
{
    Canvas& c = f.canvas;
    const float v = f.EndY() > f.StartY() ? 1.0f : -1.0f;
    const float h = f.EndX() > f.StartX() ? 1.0f : -1.0f;
    c.Line(a.verticalFrom, a.verticalTo);
    c.Line(a.horizontalFrom, a.horizontalTo);
    c.LineBy(a.verticalTip, {2, 8 * v});
    c.LineBy(a.verticalTip, {-2, 8 * v});
    c.LineBy(a.horizontalTip, {-8 * h, 2});
    c.LineBy(a.horizontalTip, {-8 * h, -2});
}

float MidX(const Figure& f)
{
    return (f.StartX() + f.EndX()) / 2;
}

float MidY(const Figure& f)
{
    return (f.StartY() + f.EndY()) / 2;
}

// Origin at the corner below (or above) the press point.
void DrawHalfAxes(Figure& f)
{
    const Pt corner{f.StartX(), f.EndY()};
    DrawAxes(f, {f.Start(), corner, corner, f.End(), f.Start(), f.End()});
}

// The x axis runs through the middle of the drag, for graphs that go below zero.
void DrawHalfXAxes(Figure& f)
{
    const float my = MidY(f);
    const Pt xTip{f.EndX(), my};
    DrawAxes(f, {f.Start(), {f.StartX(), f.EndY()}, {f.StartX(), my}, xTip, f.Start(), xTip});
}

} // namespace

// Both axes through the middle of the drag; the function graphs draw it first.
void DrawFullAxes(Figure& f)
{
    const float mx = MidX(f);
    const float my = MidY(f);
    const Pt yTip{mx, f.StartY()};
    const Pt xTip{f.EndX(), my};
    DrawAxes(f, {yTip, {mx, f.EndY()}, {f.StartX(), my}, xTip, yTip, xTip});
}

namespace {

// Ticks only (the axis is drawn with another tool): SP divisions across a
// level drag, pointing up, or SZ down an upright one, pointing right; every
// fifth tick is long. A count above the drag extent draws nothing, so the
// ticks are at least a pixel apart and their number is bounded by the drag,
// whatever the picker holds.
void DrawTickMarks(Figure& f)
{
    Canvas& c = f.canvas;
    const float nx = static_cast<float>(f.SP());
    const float ny = static_cast<float>(f.SZ());
    const float sx = f.DX() / nx;
    const float sy = f.DY() / ny;
    const float adx = std::fabs(f.DX());
    const float ady = std::fabs(f.DY());
    const double reach = PenReach(c);
    auto isLong = [](double share) { return RoundHalfEven(share) % 5 == 0; };
    if (adx >= ady && adx > 0 && nx <= adx) {
        StepLoop(f.StartX(), f.EndX(), sx, -reach, c.Width() + reach, [&](float x) {
            const bool longTick = isLong((static_cast<double>(x) - f.StartX()) / sx);
            c.LineBy({x, f.StartY()}, {0, longTick ? -6.0f : -3.0f});
        });
    }
    if (ady > adx && ny <= ady) {
        StepLoop(f.StartY(), f.EndY(), sy, -reach, c.Height() + reach, [&](float y) {
            const bool longTick = isLong((static_cast<double>(y) - f.StartY()) / sy);
            c.LineBy({f.StartX(), y}, {longTick ? 6.0f : 3.0f, 0});
        });
    }
}

// SP columns and SZ rows; like the ticks, a count above the drag extent draws
// nothing in that direction, which bounds the lines by the drag.
void DrawGridPaper(Figure& f)
{
    Canvas& c = f.canvas;
    const float nx = static_cast<float>(f.SP());
    const float ny = static_cast<float>(f.SZ());
    const float sx = f.DX() / nx;
    const float sy = f.DY() / ny;
    const double reach = PenReach(c);
    if (nx <= std::fabs(f.DX()))
        StepLoop(f.StartX(), f.EndX(), sx, -reach, c.Width() + reach, [&](float x) {
            c.Line({x, f.StartY()}, {x, f.EndY()});
        });
    if (ny <= std::fabs(f.DY()))
        StepLoop(f.StartY(), f.EndY(), sy, -reach, c.Height() + reach, [&](float y) {
            c.Line({f.StartX(), y}, {f.EndX(), y});
        });
}

// Extension lines at both ends of a distance and a double arrow between
// them. Above 30 pixels the heads sit inside and point out; at 30 or less
// they stand outside, point in, and trail short tails.
void DrawLevelDistance(Figure& f)
{
    Canvas& c = f.canvas;
    const float my = f.StartY() + f.DY() / 2;
    const Pt a{f.StartX(), my};
    const Pt b{f.EndX(), my};
    const float sigma = f.DX() > 0 ? 1.0f : -1.0f;
    c.LineBy(f.Start(), {0, f.DY()});
    c.LineBy({f.EndX(), f.StartY()}, {0, f.DY()});
    if (std::fabs(f.DX()) > 30) {
        c.LineBy(a, {f.DX(), 0});
        c.LineBy(a, {9 * sigma, 2});
        c.LineBy(a, {9 * sigma, -2});
        c.LineBy(b, {-9 * sigma, 2});
        c.LineBy(b, {-9 * sigma, -2});
    } else {
        c.LineBy(a, {-12 * sigma, 0});
        c.LineBy(b, {12 * sigma, 0});
        c.LineBy(a, {-9 * sigma, 2});
        c.LineBy(a, {-9 * sigma, -2});
        c.LineBy(b, {9 * sigma, 2});
        c.LineBy(b, {9 * sigma, -2});
    }
}

void DrawUprightDistance(Figure& f)
{
    Canvas& c = f.canvas;
    const float mx = f.StartX() + f.DX() / 2;
    const Pt a{mx, f.StartY()};
    const Pt b{mx, f.EndY()};
    const float tau = f.DY() > 0 ? 1.0f : -1.0f;
    c.LineBy(f.Start(), {f.DX(), 0});
    c.LineBy({f.StartX(), f.EndY()}, {f.DX(), 0});
    if (std::fabs(f.DY()) > 30) {
        c.LineBy(a, {0, f.DY()});
        c.LineBy(a, {2, 9 * tau});
        c.LineBy(a, {-2, 9 * tau});
        c.LineBy(b, {2, -9 * tau});
        c.LineBy(b, {-2, -9 * tau});
    } else {
        c.LineBy(a, {0, -12 * tau});
        c.LineBy(b, {0, 12 * tau});
        c.LineBy(a, {2, -9 * tau});
        c.LineBy(a, {-2, -9 * tau});
        c.LineBy(b, {2, 9 * tau});
        c.LineBy(b, {-2, 9 * tau});
    }
}

// A drag at exactly 45 degrees lies, as the wider drags do.
void DrawDistanceArrow(Figure& f)
{
    const float adx = std::fabs(f.DX());
    const float ady = std::fabs(f.DY());
    if (adx >= ady && adx > 0)
        DrawLevelDistance(f);
    else if (ady > adx)
        DrawUprightDistance(f);
}

constexpr FigureEntry kFigures[] = {
    {14, DrawHalfAxes, "DrawHalfAxes"},   {15, DrawHalfXAxes, "DrawHalfXAxes"},
    {16, DrawFullAxes, "DrawFullAxes"},   {17, DrawTickMarks, "DrawTickMarks"},
    {18, DrawGridPaper, "DrawGridPaper"}, {22, DrawDistanceArrow, "DrawDistanceArrow"},
};

} // namespace

std::span<const FigureEntry> AxesMarksFigures()
{
    return kFigures;
}

} // namespace lanqing
