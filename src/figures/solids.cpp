#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>

namespace lanqing {

namespace {

// Hidden edges are dotted. Smooth ones switch the smooth pen to dots and
// then take the user's style back from the canvas.
template <typename Draw> void SmoothDotted(Figure& f, Draw draw)
{
    f.state.PenStyle = 2;
    draw();
    f.state.PenStyle = static_cast<std::int16_t>(f.canvas.DrawStyle);
}

// Canvas parts keep the user's style aside while they draw dotted. The wedges
// dot their hidden edges only when dragged down; dragged up they show every
// edge in the user's style.
template <typename Draw> void CanvasDotted(Figure& f, bool dotted, Draw draw)
{
    const int style = f.canvas.DrawStyle;
    if (dotted)
        f.canvas.DrawStyle = 2;
    draw();
    f.canvas.DrawStyle = style;
}

bool HasArea(const Figure& f)
{
    return f.DX() != 0 && f.DY() != 0;
}

double MidX(const Figure& f)
{
    return static_cast<double>(f.StartX()) + f.DX() / 2.0;
}

double MidY(const Figure& f)
{
    return static_cast<double>(f.StartY()) + f.DY() / 2.0;
}

// Outline, front half of the equator and left half of a meridian round S.
// One radius runs through all three arcs, so a wide pen starts each arc where
// the previous one's last pass ended.
void DrawSphere(Figure& f)
{
    if (!HasArea(f))
        return;
    float r = DragLength(f);
    f.canvas.Point(f.Start());
    f.SmoothArc(f.Start(), r, 0, 360);
    f.SmoothEllipseArc(f.Start(), r, 0, 180, true, 0.25f);
    f.SmoothEllipseArc(f.Start(), r, 90, 270, false, 0.25f);
}

// Front face in the three quarters of the drag box next to (StartX, EndY),
// the depth a quarter of the drag up and across; the three edges meeting at
// the hidden corner are dotted.
void DrawCuboid(Figure& f)
{
    if (!HasArea(f))
        return;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    f.canvas.BoxBy({f.StartX(), f.EndY()}, P(3 * dx / 4, -3 * dy / 4));
    f.SmoothLine(P(sx, sy + dy / 4), P(sx + dx / 4, sy));
    f.canvas.Line(P(sx + dx / 4, sy), {f.EndX(), f.StartY()});
    f.SmoothLine({f.EndX(), f.StartY()}, P(ex - dx / 4, sy + dy / 4));
    f.canvas.Line({f.EndX(), f.StartY()}, P(ex, sy + 3 * dy / 4));
    f.SmoothLine(P(ex, sy + 3 * dy / 4), P(ex - dx / 4, ey));
    const Pt hidden = P(sx + dx / 4, ey - dy / 4);
    SmoothDotted(f, [&] {
        f.SmoothLine({f.StartX(), f.EndY()}, hidden);
        f.SmoothLine(hidden, P(sx + dx / 4, sy));
        f.SmoothLine(P(ex, sy + 3 * dy / 4), P(sx + dx / 4, sy + 3 * dy / 4));
    });
}

// Ends are ellipses a third as wide as they are tall (or the other way
// round). The end at EndX (lying) or StartY (upright) is drawn whole; the
// other shows its inner half dotted.
void DrawLongCylinder(Figure& f)
{
    const float ax = std::fabs(f.DX()), ay = std::fabs(f.DY());
    if (!(ax >= 2 && ay >= 2))
        return;
    constexpr float kAspect = 1.0f / 3;
    const float mx = static_cast<float>(MidX(f)), my = static_cast<float>(MidY(f));
    if (ax >= ay) {
        const Pt whole{f.EndX(), my}, split{f.StartX(), my};
        f.canvas.LineBy(f.Start(), {f.DX(), 0});
        f.canvas.LineBy({f.StartX(), f.EndY()}, {f.DX(), 0});
        f.canvas.Point(whole);
        f.canvas.Point(split);
        float r = ay / 2;
        f.SmoothEllipseArc(whole, r, 0, 360, false, kAspect);
        const bool right = f.DX() > 0;
        r = ay / 2;
        SmoothDotted(f, [&] {
            f.SmoothEllipseArc(split, r, right ? -90 : 90, right ? 90 : 270, false, kAspect);
        });
        r = ay / 2;
        f.SmoothEllipseArc(split, r, right ? 90 : -90, right ? 270 : 90, false, kAspect);
    } else {
        const Pt whole{mx, f.StartY()}, split{mx, f.EndY()};
        f.canvas.LineBy(f.Start(), {0, f.DY()});
        f.canvas.LineBy({f.EndX(), f.StartY()}, {0, f.DY()});
        f.canvas.Point(whole);
        f.canvas.Point(split);
        float r = ax / 2;
        f.SmoothEllipseArc(whole, r, 0, 360, true, kAspect);
        const bool down = f.DY() > 0;
        r = ax / 2;
        SmoothDotted(f, [&] {
            f.SmoothEllipseArc(split, r, down ? 180 : 0, down ? 360 : 180, true, kAspect);
        });
        r = ax / 2;
        f.SmoothEllipseArc(split, r, down ? 0 : 180, down ? 180 : 360, true, kAspect);
    }
}

// A disc: canvas ellipses and arcs, the front face filled by the user's fill.
// A square drag gives the lying disc.
void DrawFlatCylinder(Figure& f)
{
    const float ax = std::fabs(f.DX()), ay = std::fabs(f.DY());
    if (!HasArea(f))
        return;
    Canvas& c = f.canvas;
    const float mx = static_cast<float>(MidX(f)), my = static_cast<float>(MidY(f));
    constexpr float kUp = 1.5708f, kDown = 4.7124f, kLeft = 3.1416f;
    if (ay > ax) {
        const Pt back{f.StartX(), my};
        c.LineBy(f.Start(), {f.DX(), 0});
        c.LineBy({f.StartX(), f.EndY()}, {f.DX(), 0});
        c.Point({f.EndX(), my});
        c.Point(back);
        c.EllipseAspect({f.EndX(), my}, ay / 2, 3);
        const bool right = f.DX() > 0;
        CanvasDotted(f, true,
                     [&] { c.Arc(back, ay / 2, right ? kDown : kUp, right ? kUp : kDown, 3); });
        c.Arc(back, ay / 2, right ? kUp : kDown, right ? kDown : kUp, 3);
    } else {
        const Pt back{mx, f.EndY()};
        c.LineBy(f.Start(), {0, f.DY()});
        c.LineBy({f.EndX(), f.StartY()}, {0, f.DY()});
        c.Point({mx, f.StartY()});
        c.Point(back);
        const float third = 1.0f / 3;
        c.EllipseAspect({mx, f.StartY()}, ax / 2, third);
        const bool down = f.DY() > 0;
        CanvasDotted(f, true,
                     [&] { c.Arc(back, ax / 2, down ? 0 : kLeft, down ? kLeft : 0, third); });
        c.Arc(back, ax / 2, down ? kLeft : 0, down ? 0 : kLeft, third);
    }
}

// Apex on the start row, base on the pointer's row. Seen from above (drag
// down) the back half of the base is hidden; seen from below it is whole.
void DrawCone(Figure& f)
{
    if (!HasArea(f))
        return;
    Canvas& c = f.canvas;
    const float mx = static_cast<float>(MidX(f));
    const Pt apex{mx, f.StartY()}, base{mx, f.EndY()};
    const float r = std::fabs(f.DX()) / 2;
    c.LineBy(apex, P(-f.DX() / 2.0, f.DY()));
    c.LineBy(apex, P(f.DX() / 2.0, f.DY()));
    if (f.DY() > 0) {
        c.Arc(base, r, 3.1416f, 0, 0.25f);
        CanvasDotted(f, true, [&] { c.Arc(base, r, 0, 3.1416f, 0.25f); });
        c.Point(base);
    } else {
        c.EllipseAspect(base, r, 0.25f);
    }
}

// A wedge whose sloping face is a parallelogram with 45-degree sides.
void DrawInclineBlock(Figure& f)
{
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    const Pt p0{f.StartX(), f.EndY()}, p1 = P(ex - dy, ey), p2{f.EndX(), f.StartY()},
                                       p3 = P(sx + dy, sy);
    f.SmoothLine(p0, p1);
    f.SmoothLine(p1, p2);
    f.SmoothLine(p2, p3);
    f.SmoothLine(p3, p0);
    const bool down = dy > 0;
    const Pt halfDown = P(0, dy / 2);
    if (dx <= 0) {
        CanvasDotted(f, down, [&] {
            c.LineBy(p2, halfDown);
            c.ContinueBy(P(-dy, dy / 2));
        });
        c.LineBy(p3, halfDown);
        CanvasDotted(f, down, [&] { c.ContinueBy(P(dx - dy, 0)); });
        c.LineBy(p0, P(dy, -dy / 2));
    } else {
        c.LineBy(p2, halfDown);
        c.ContinueBy(P(-dy, dy / 2));
        CanvasDotted(f, down, [&] {
            c.LineBy(p3, halfDown);
            c.ContinueBy(P(dx - dy, 0));
            c.LineBy(p0, P(dy, -dy / 2));
        });
    }
}

// A triangular prism lying on its side: the sloping face, the front triangle
// (its hypotenuse drawn a second time, which darkens it as the face's edge
// did), and three hidden edges meeting at (StartX + h, EndY - |h|).
void DrawInclineWedge(Figure& f)
{
    Canvas& c = f.canvas;
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double h = f.DX() / 2.0, ah = std::fabs(h), dy = f.DY();
    const Pt p0 = P(sx, sy + ah), p1 = P(ex - h, ey), p2 = P(ex, ey - ah), p3 = P(sx + h, sy);
    const Pt corner{f.StartX(), f.EndY()};
    f.SmoothLine(p0, p1);
    f.SmoothLine(p1, p2);
    f.SmoothLine(p2, p3);
    f.SmoothLine(p3, p0);
    f.SmoothLine(p0, p1);
    f.SmoothLine(p1, corner);
    f.SmoothLine(corner, p0);
    CanvasDotted(f, dy > 0, [&] {
        c.LineBy(corner, P(h, -ah));
        c.ContinueBy(P(h, 0));
        c.LineBy(p3, P(0, dy - ah));
    });
}

// Vertical and horizontal axes from an origin two fifths across and three
// fifths down the drag, an oblique axis toward the start column (or the end
// row), each with a two-barbed arrow.
void DrawAxes3D(Figure& f)
{
    const double dx = f.DX(), dy = f.DY();
    if (!(std::fabs(dx) >= 5 && std::fabs(dy) >= 5))
        return;
    Canvas& c = f.canvas;
    const float sx = dx > 0 ? 1.0f : -1.0f, sy = dy > 0 ? 1.0f : -1.0f;
    const Pt o = P(f.StartX() + 2 * dx / 5, f.StartY() + 3 * dy / 5);
    c.LineBy(o, P(0, -3 * dy / 5));
    c.LineBy(o, P(3 * dx / 5, 0));
    const Pt up{o.x, f.StartY()}, across{f.EndX(), o.y};
    c.LineBy(up, {2 * sx, 10 * sy});
    c.LineBy(up, {-2 * sx, 10 * sy});
    c.LineBy(across, {-10 * sx, -2 * sy});
    c.LineBy(across, {-10 * sx, 2 * sy});
    float a, b;
    if (std::fabs(dy) >= std::fabs(dx)) {
        a = static_cast<float>(2 * dx / 5);
        b = std::fabs(a) * sy;
    } else {
        b = static_cast<float>(2 * dy / 5);
        a = std::fabs(b) * sx;
    }
    c.LineBy(o, {-a, b});
    c.ContinueBy({8 * sx, -4 * sy});
    c.LineByThenBy({-8 * sx, 4 * sy}, {4 * sx, -8 * sy});
}

constexpr FigureEntry kFigures[] = {
    {109, DrawSphere, "DrawSphere"},
    {110, DrawCuboid, "DrawCuboid"},
    {111, DrawLongCylinder, "DrawLongCylinder"},
    {112, DrawFlatCylinder, "DrawFlatCylinder"},
    {113, DrawCone, "DrawCone"},
    {114, DrawInclineBlock, "DrawInclineBlock"},
    {115, DrawInclineWedge, "DrawInclineWedge"},
    {116, DrawAxes3D, "DrawAxes3D"},
};

} // namespace

std::span<const FigureEntry> SolidFigures()
{
    return kFigures;
}

} // namespace lanqing
