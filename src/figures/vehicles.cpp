#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>

namespace lanqing {

namespace {

// Both vehicles lie along the drag and take their size from its height H:
// a body of the middle quarter of the drag box, wheels of radius H / 6 on its
// lower edge, drawn with a pen H / 12 + 1 wide that grows with the vehicle.
struct Vehicle
{
    double sx, ex, dx, t, h, s; // s: 1 when dragged right, -1 when dragged left

    explicit Vehicle(const Figure& f)
        : sx(f.StartX()), ex(f.EndX()), dx(f.DX()), t(f.Top()), h(std::fabs(f.DY())),
          s(f.DX() > 0 ? 1 : -1)
    {
    }
    double WheelRow() const { return t + 3 * h / 4; }
};

// The user's width waits in PenWidth (which holds it already) while the
// wheels take their own.
void DrawWheels(Figure& f, const Vehicle& v, Pt first, Pt second)
{
    Canvas& c = f.canvas;
    f.state.PenWidth = static_cast<std::int16_t>(c.DrawWidth);
    c.DrawWidth = RoundHalfEven(v.h / 12 + 1);
    const float radius = static_cast<float>(v.h / 6);
    c.Circle(first, radius);
    c.Circle(second, radius);
    c.DrawWidth = f.state.PenWidth;
}

// A saloon from the side: the lower body, the cabin with sloping ends, the
// door line, and the wheels in gaps wiped white in the body's lower edge.
void DrawCar(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const Vehicle v(f);
    const double sx = v.sx, ex = v.ex, t = v.t, h = v.h, s = v.s, row = v.WheelRow();
    c.BoxBy(P(sx, t + h / 2), P(v.dx, h / 4));
    c.Line(P(sx + s * h / 2, t + h / 2), P(sx + s * h, t));
    c.ContinueBy(P(v.dx - 3 * s * h, 0));
    c.ContinueBy(P(s * h, h / 2));
    c.LineBy(P(sx + v.dx / 2, t), P(0, 3 * h / 4));
    c.LineBy(P(ex - s * h - s * h / 6, row), P(-s * h / 3, 0), kWhite);
    c.LineBy(P(sx + s * h / 2 + s * h / 6, row), P(s * h / 3, 0), kWhite);
    DrawWheels(f, v, P(ex - s * h - s * h / 3, row), P(sx + s * h / 2 + s * h / 3, row));
}

// A truck with its cab at the end of the drag: the chassis, the back of the
// cab and its rounded front, a quarter of an ellipse.
void DrawTruck(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const Vehicle v(f);
    const double sx = v.sx, ex = v.ex, t = v.t, h = v.h, s = v.s, row = v.WheelRow();
    c.BoxBy(P(sx, t + h / 2), P(v.dx, h / 4));
    c.LineBy(P(ex - s * h, t + h / 2), P(0, -h / 2));
    const auto r = [](double value) { return RoundHalfEven(static_cast<float>(value)); };
    if (s > 0)
        c.ArcDevice(r(ex - 2 * h), r(t), r(ex), r(t + h), r(ex), r(t + h / 2), r(ex - h), r(t));
    else
        c.ArcDevice(r(ex + 2 * h), r(t), r(ex), r(t + h), r(ex + h), r(t), r(ex), r(t + h / 2));
    c.LineBy(P(ex - s * h / 2 - s * h / 6, row), P(s * h / 3, 0), kWhite);
    c.LineBy(P(sx + v.dx / 4 - s * h / 6, row), P(s * h / 3, 0), kWhite);
    DrawWheels(f, v, P(ex - s * h / 2, row), P(sx + v.dx / 4, row));
}

constexpr FigureEntry kFigures[] = {
    {155, DrawCar, "DrawCar"},
    {156, DrawTruck, "DrawTruck"},
};

} // namespace

std::span<const FigureEntry> VehicleFigures()
{
    return kFigures;
}

} // namespace lanqing
