#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>
#include <initializer_list>

namespace lanqing {

namespace {

// Line from the first point through the others and back to the first.
void ClosedOutline(Canvas& c, std::initializer_list<Pt> points)
{
    const Pt* p = points.begin();
    c.Line(p[0], p[1]);
    for (const Pt* q = p + 2; q != points.end(); ++q)
        c.ContinueTo(*q);
    c.ContinueTo(p[0]);
}

// A cylinder seen from the side, its terminal cap (a quarter of the body's
// width, an eighth of its length) at the press point's end; upright when the
// drag is taller than wide. The last line closes the cap's foot.
void DrawDryCell(Figure& f)
{
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    if (std::fabs(f.DY()) > std::fabs(f.DX())) {
        ClosedOutline(c, {P(sx + 3 * dx / 8, sy), P(sx + 5 * dx / 8, sy),
                          P(sx + 5 * dx / 8, sy + dy / 8), P(ex, sy + dy / 8), P(ex, ey), P(sx, ey),
                          P(sx, sy + dy / 8), P(sx + 3 * dx / 8, sy + dy / 8)});
        c.LineBy(P(sx + dx / 8, sy + dy / 8), P(dx / 2, 0));
    } else {
        ClosedOutline(c, {P(sx, sy + 3 * dy / 8), P(sx, sy + 5 * dy / 8),
                          P(sx + dx / 8, sy + 5 * dy / 8), P(sx + dx / 8, ey), P(ex, ey), P(ex, sy),
                          P(sx + dx / 8, sy), P(sx + dx / 8, sy + 3 * dy / 8)});
        c.LineBy(P(sx + dx / 8, sy + dy / 8), P(0, dy / 2));
    }
}

// A cube in oblique view, s on a side with its depth s/3 toward the upper
// right, in the top-left square of the drag: a post with a plus near the front
// left of the top face, a post with a minus near the back right.
void DrawAccumulator(Figure& f)
{
    Canvas& c = f.canvas;
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    const double l = f.DX() > 0 ? f.StartX() : f.EndX();
    const double t = f.DY() > 0 ? f.StartY() : f.EndY();
    const double s = ady >= adx ? adx : ady;
    c.BoxBy(P(l, t + s / 3), P(2 * s / 3, 2 * s / 3));
    c.Line(P(l, t + s / 3), P(l + s / 3, t));
    c.ContinueBy(P(2 * s / 3, 0));
    c.ContinueBy(P(0, 2 * s / 3));
    c.ContinueBy(P(-s / 3, s / 3));
    c.LineBy(P(l + s, t), P(-s / 3, s / 3));
    c.BoxBy(P(l + s / 10, t + s / 3 - s / 20), P(s / 20, -s / 10));
    c.LineBy(P(l + s / 5, t + s / 3 - s / 20 - s / 30), P(s / 10, 0));
    c.LineBy(P(l + s / 5, t + s / 3 - s / 30), P(s / 10, -s / 10));
    c.BoxBy(P(l + s - s / 10, t + s / 20), P(-s / 20, -s / 10));
    c.LineBy(P(l + s - s / 5, t + s / 20), P(-s / 10, 0));
}

// The board of the wire and the knife switches, a quarter of the height above
// the drag's bottom. Horizontal measures follow the signed drag, so a leftward
// drag mirrors the picture; vertical ones are taken from the top of the drag.
struct Board
{
    double sx, ex, dx, t, h;
};

Board BoardOf(const Figure& f)
{
    return {f.StartX(), f.EndX(), f.DX(), f.DY() > 0 ? f.StartY() : f.EndY(),
            std::fabs(static_cast<double>(f.DY()))};
}

// The board and a binding post near each end, 1/postShare of the height tall.
void DrawBoardAndPosts(Canvas& c, const Board& b, double postShare)
{
    c.BoxBy(P(b.sx, b.t + 3 * b.h / 4), P(b.dx, b.h / 8));
    c.BoxBy(P(b.sx + b.dx / 20, b.t + 3 * b.h / 4), P(b.dx / 20, -b.h / postShare));
    c.BoxBy(P(b.ex - b.dx / 20, b.t + 3 * b.h / 4), P(-b.dx / 20, -b.h / postShare));
}

// Two rods rise from the board; leads from their tops meet the coil, a box
// along the top quarter of the drag.
void DrawResistanceWire(Figure& f)
{
    Canvas& c = f.canvas;
    const Board b = BoardOf(f);
    const double sx = b.sx, ex = b.ex, dx = b.dx, t = b.t, h = b.h;
    DrawBoardAndPosts(c, b, 4);
    c.LineBy(P(sx + dx / 6, t + 3 * h / 4), P(0, -5 * h / 8));
    c.LineBy(P(ex - dx / 6, t + 3 * h / 4), P(0, -5 * h / 8));
    c.LineBy(P(sx + dx / 6, t + h / 8), P(dx / 9, 0));
    c.LineBy(P(ex - dx / 6, t + h / 8), P(-dx / 9, 0));
    c.Box(P(sx + dx / 6 + dx / 9, t), P(ex - dx / 6 - dx / 9, t + h / 4));
}

// The stands at a sixth of the width from either end rise to half the height,
// each topped by a contact circle.
void DrawStands(Canvas& c, const Board& b)
{
    const double sx = b.sx, ex = b.ex, dx = b.dx, t = b.t, h = b.h;
    c.LineBy(P(sx + dx / 6, t + 3 * h / 4), P(0, -h / 4));
    c.Circle(P(sx + dx / 6, t + h / 2), 1);
    c.LineBy(P(ex - dx / 6, t + 3 * h / 4), P(0, -h / 4));
    c.Circle(P(sx + 5 * dx / 6, t + h / 2), 1);
}

// The blade, a smooth line, is hinged on the left stand and raised so that
// its handle lies above the right stand, on the top edge.
void DrawKnifeSwitch(Figure& f)
{
    Canvas& c = f.canvas;
    const Board b = BoardOf(f);
    DrawBoardAndPosts(c, b, 4);
    DrawStands(c, b);
    f.SmoothLine(P(b.sx + b.dx / 6, b.t + b.h / 2), P(b.sx + 5 * b.dx / 6, b.t));
    c.Circle(P(b.ex - b.dx / 6, b.t), 1);
}

// Lower posts and a third stand in the middle, on which the blade is hinged.
void DrawDoubleThrowKnifeSwitch(Figure& f)
{
    Canvas& c = f.canvas;
    const Board b = BoardOf(f);
    DrawBoardAndPosts(c, b, 6);
    DrawStands(c, b);
    c.LineBy(P(b.sx + b.dx / 2, b.t + 3 * b.h / 4), P(0, -b.h / 4));
    c.Circle(P(b.sx + b.dx / 2, b.t + b.h / 2), 1);
    f.SmoothLine(P(b.sx + b.dx / 2, b.t + b.h / 2), P(b.sx + 5 * b.dx / 6, b.t));
    c.Circle(P(b.ex - b.dx / 6, b.t), 1);
}

constexpr FigureEntry kFigures[] = {
    {76, DrawDryCell, "DrawDryCell"},
    {77, DrawAccumulator, "DrawAccumulator"},
    {78, DrawResistanceWire, "DrawResistanceWire"},
    {79, DrawKnifeSwitch, "DrawKnifeSwitch"},
    {80, DrawDoubleThrowKnifeSwitch, "DrawDoubleThrowKnifeSwitch"},
};

} // namespace

std::span<const FigureEntry> CellsSwitchesFigures()
{
    return kFigures;
}

} // namespace lanqing
