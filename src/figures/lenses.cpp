#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>

namespace lanqing {

namespace {

// The device arc of the ellipse inscribed in the box of the first two
// corners, counter-clockwise from the ray toward `from` to the ray toward
// `to`; every coordinate is rounded to a whole pixel, halves to even.
void DeviceArc(Canvas& c, double x1, double y1, double x2, double y2, double xs, double ys,
               double xe, double ye)
{
    c.ArcDevice(RoundHalfEven(x1), RoundHalfEven(y1), RoundHalfEven(x2), RoundHalfEven(y2),
                RoundHalfEven(xs), RoundHalfEven(ys), RoundHalfEven(xe), RoundHalfEven(ye));
}

// Two flat edges across the lens and two arcs bulging in from the other
// edges toward the middle, where the lens is thinnest. Upright when the drag
// is at least as tall as it is wide.
void DrawConcaveLens(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const double l = f.Left(), r = f.Right(), t = f.Top(), b = f.Bottom();
    const double hw = std::fabs(f.DX()) / 2.0, hh = std::fabs(f.DY()) / 2.0;
    if (std::fabs(f.DY()) >= std::fabs(f.DX())) {
        c.LineBy(f.Start(), {f.DX(), 0});
        c.LineBy({f.StartX(), f.EndY()}, {f.DX(), 0});
        DeviceArc(c, l + 0.9 * hw, b, l - 0.9 * hw, t, l, b, l, t);
        DeviceArc(c, r - 0.9 * hw, t, r + 0.9 * hw, b, r, t, r, b);
    } else {
        c.LineBy(f.Start(), {0, f.DY()});
        c.LineBy({f.EndX(), f.StartY()}, {0, f.DY()});
        DeviceArc(c, l, t - 0.9 * hh, r, t + 0.9 * hh, l, t, r, t);
        DeviceArc(c, l, b - 0.9 * hh, r, b + 0.9 * hh, r, b, l, b);
    }
}

// The optical symbol: a line with arrowheads pointing inward at both ends.
void DrawConcaveLensSymbol(Figure& f)
{
    Canvas& c = f.canvas;
    const double dx = f.DX(), dy = f.DY();
    if (std::fabs(dy) >= std::fabs(dx)) {
        const double mx = f.StartX() + dx / 2;
        c.LineBy(f.Start(), P(dx / 2, dy / 10));
        c.LineBy({f.EndX(), f.StartY()}, P(-dx / 2, dy / 10));
        c.LineBy(P(mx, f.StartY() + dy / 10), P(0, 4 * dy / 5));
        c.LineBy({f.StartX(), f.EndY()}, P(dx / 2, -dy / 10));
        c.LineBy(f.End(), P(-dx / 2, -dy / 10));
    } else {
        const double my = f.StartY() + dy / 2;
        c.LineBy(f.Start(), P(dx / 10, dy / 2));
        c.LineBy({f.StartX(), f.EndY()}, P(dx / 10, -dy / 2));
        c.LineBy(P(f.StartX() + dx / 10, my), P(4 * dx / 5, 0));
        c.LineBy({f.EndX(), f.StartY()}, P(-dx / 10, dy / 2));
        c.LineBy(f.End(), P(-dx / 10, -dy / 2));
    }
}

// Two arcs of ellipses whose semi-axis across the lens is one and a half times
// the lens's half-thickness, each reaching one side of the drag box.
void DrawConvexLens(Figure& f)
{
    if (f.DX() == 0 || f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const double l = f.Left(), r = f.Right(), t = f.Top(), b = f.Bottom();
    const double hw = std::fabs(f.DX()) / 2.0, hh = std::fabs(f.DY()) / 2.0;
    if (std::fabs(f.DY()) >= std::fabs(f.DX())) {
        DeviceArc(c, l, t, r + hw, b, l + hw, t, l + hw, b);
        DeviceArc(c, l - hw, b, r, t, l + hw, b, l + hw, t);
    } else {
        DeviceArc(c, l, t, r, b + hh, r, t + hh, l, t + hh);
        DeviceArc(c, l, b, r, t - hh, l, t + hh, r, t + hh);
    }
}

// The optical symbol: a line with arrowheads pointing outward at both ends.
void DrawConvexLensSymbol(Figure& f)
{
    Canvas& c = f.canvas;
    const double dx = f.DX(), dy = f.DY();
    if (std::fabs(dy) >= std::fabs(dx)) {
        const Pt top = P(f.StartX() + dx / 2, f.StartY()),
                 bottom = P(f.StartX() + dx / 2, f.EndY());
        c.LineBy(top, P(dx / 2, dy / 10));
        c.LineBy(top, P(-dx / 2, dy / 10));
        c.LineBy(top, {0, f.DY()});
        c.LineBy(bottom, P(dx / 2, -dy / 10));
        c.LineBy(bottom, P(-dx / 2, -dy / 10));
    } else {
        const Pt left = P(f.StartX(), f.StartY() + dy / 2),
                 right = P(f.EndX(), f.StartY() + dy / 2);
        c.LineBy(left, P(dx / 10, dy / 2));
        c.LineBy(left, P(dx / 10, -dy / 2));
        c.LineBy(left, {f.DX(), 0});
        c.LineBy(right, P(-dx / 10, dy / 2));
        c.LineBy(right, P(-dx / 10, -dy / 2));
    }
}

constexpr FigureEntry kFigures[] = {
    {126, DrawConcaveLens, "DrawConcaveLens"},
    {127, DrawConcaveLensSymbol, "DrawConcaveLensSymbol"},
    {128, DrawConvexLens, "DrawConvexLens"},
    {129, DrawConvexLensSymbol, "DrawConvexLensSymbol"},
};

} // namespace

std::span<const FigureEntry> LensFigures()
{
    return kFigures;
}

} // namespace lanqing
