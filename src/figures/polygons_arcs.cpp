#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// Isosceles triangle: the base lies on the row of the press point, the apex
// on the row of the pointer.
void DrawTriangleHorizontalBase(Figure& f)
{
    const Pt p0 = f.Start();
    const Pt p1{f.EndX(), f.StartY()};
    const Pt p2 = P((static_cast<double>(f.StartX()) + f.EndX()) / 2, f.EndY());
    f.SmoothLine(p0, p1);
    f.SmoothLine(p2, p1);
    f.SmoothLine(p2, p0);
}

// The same triangle on its side: the base on the column of the press point.
void DrawTriangleVerticalBase(Figure& f)
{
    const Pt p0 = f.Start();
    const Pt p1{f.StartX(), f.EndY()};
    const Pt p2 = P(f.EndX(), (static_cast<double>(f.StartY()) + f.EndY()) / 2);
    f.SmoothLine(p0, p1);
    f.SmoothLine(p2, p1);
    f.SmoothLine(p2, p0);
}

bool LargerThanSixEachWay(const Figure& f)
{
    return std::fabs(f.DX()) > 6 && std::fabs(f.DY()) > 6;
}

// The first vertex sits on the start side's edge, so a drag downward gives a
// pentagon standing on its base.
void DrawPentagon(Figure& f)
{
    if (!LargerThanSixEachWay(f))
        return;
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    const Pt v[] = {
        P(sx + dx / 2, sy),
        P(f.EndX(), sy + dy * 10 / 21),
        P(sx + dx * 105 / 132, f.EndY()),
        P(sx + dx * 25 / 132, f.EndY()),
        P(sx, sy + dy * 10 / 21),
    };
    f.SmoothLine(v[0], v[1]);
    f.SmoothLine(v[2], v[1]);
    f.SmoothLine(v[2], v[3]);
    f.SmoothLine(v[4], v[3]);
    f.SmoothLine(v[4], v[0]);
}

void DrawHexagon(Figure& f)
{
    if (!LargerThanSixEachWay(f))
        return;
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    const Pt v[] = {
        P(sx + dx / 4, sy),          P(sx + dx * 3 / 4, sy),  P(sx + dx, sy + dy / 2),
        P(sx + dx * 3 / 4, sy + dy), P(sx + dx / 4, sy + dy), P(sx, sy + dy / 2),
    };
    f.SmoothLine(v[0], v[1]);
    f.SmoothLine(v[2], v[1]);
    f.SmoothLine(v[2], v[3]);
    f.SmoothLine(v[4], v[3]);
    f.SmoothLine(v[4], v[5]);
    f.SmoothLine(v[0], v[5]);
}

void DrawRhombus(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    const Pt v[] = {
        P(sx + dx / 2, sy),
        P(f.EndX(), sy + dy / 2),
        P(sx + dx / 2, f.EndY()),
        P(sx, sy + dy / 2),
    };
    f.SmoothLine(v[0], v[1]);
    f.SmoothLine(v[2], v[1]);
    f.SmoothLine(v[2], v[3]);
    f.SmoothLine(v[0], v[3]);
}

// Half circle round the press point on the side the drag goes; a drag at
// exactly 45 degrees takes the side it goes across.
void DrawHalfArc(Figure& f)
{
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    float from;
    if (adx >= ady && adx > 0)
        from = f.DX() > 0 ? -90.0f : 90.0f;
    else if (ady > adx)
        from = f.DY() > 0 ? 0.0f : 180.0f;
    else
        return;
    float r = DragLength(f);
    f.SmoothArc(f.Start(), r, from, from + 180);
}

// The quarter circle that holds the pointer, so the arc passes through it.
void DrawQuarterArc(Figure& f)
{
    const float dx = f.DX(), dy = f.DY();
    if (dx == 0 || dy == 0)
        return;
    const float from = dx > 0 ? (dy > 0 ? 0.0f : 270.0f) : (dy > 0 ? 90.0f : 180.0f);
    float r = DragLength(f);
    f.SmoothArc(f.Start(), r, from, from + 90);
}

// Beyond this many, the circles R/k differ by less than a thousandth of the
// drag length and pile up on the centre mark; drawing them all would let a
// large count typed into the picker stall every pointer move.
constexpr double kMaxConcentricCircles = 1000;

// Radii R, R/2, R/3, ...: the circles crowd toward the centre.
void DrawConcentricCircles(Figure& f)
{
    const double n = std::min(f.SP(), kMaxConcentricCircles);
    const float r = DragLength(f);
    for (int k = 1; k <= n; ++k) {
        if (r > 0) {
            float rk = static_cast<float>(static_cast<double>(r) / k);
            f.SmoothArc(f.Start(), rk, 0, 360);
        }
    }
    f.canvas.Point(f.Start());
}

// The inner circle begins t pixels inside the innermost pass of the outer one:
// it takes the radius the outer arc hands back, which a wide pen has shrunk.
void DrawRing(Figure& f)
{
    const float t = static_cast<float>(f.SP());
    float r = DragLength(f);
    if (r > 0)
        f.SmoothArc(f.Start(), r, 0, 360);
    if (t < r) {
        float inner = r - t;
        f.SmoothArc(f.Start(), inner, 0, 360);
        f.canvas.Point(f.Start());
    }
}

// The string hangs from the press point; the picker number is the bob's radius.
void DrawPendulum(Figure& f)
{
    float r = PickedRadius(f);
    f.SmoothLine(f.Start(), f.End());
    f.SmoothArc(f.End(), r, 0, 360);
}

constexpr FigureEntry kFigures[] = {
    {26, DrawTriangleHorizontalBase, "DrawTriangleHorizontalBase"},
    {27, DrawTriangleVerticalBase, "DrawTriangleVerticalBase"},
    {28, DrawPentagon, "DrawPentagon"},
    {29, DrawHexagon, "DrawHexagon"},
    {30, DrawHalfArc, "DrawHalfArc"},
    {31, DrawQuarterArc, "DrawQuarterArc"},
    {32, DrawConcentricCircles, "DrawConcentricCircles"},
    {33, DrawRing, "DrawRing"},
    {34, DrawPendulum, "DrawPendulum"},
    {45, DrawRhombus, "DrawRhombus"},
};

} // namespace

std::span<const FigureEntry> PolygonsArcsFigures()
{
    return kFigures;
}

} // namespace lanqing
