#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>

namespace lanqing {

namespace {

// A contact of the single-throw switch: a smooth ring of radius 2.
void SmoothContact(Figure& f, Pt centre)
{
    float r = 2;
    f.SmoothArc(centre, r, 0, 360);
}

// The blade swings from the contact at the middle of the start edge toward
// the corner of the pointer's side. A square drag lies; one 4 pixels or less
// across its layout has no switch.
void DrawSpstSwitch(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), dx = f.DX(), dy = f.DY();
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    if (adx >= ady && ady > 4) {
        const Pt pole = P(sx, sy + dy / 2);
        SmoothContact(f, pole);
        SmoothContact(f, P(f.EndX(), sy + dy / 2));
        f.SmoothLine(pole, {f.EndX(), f.StartY()});
    } else if (adx < ady && adx > 4) {
        const Pt pole = P(sx + dx / 2, sy);
        SmoothContact(f, pole);
        SmoothContact(f, P(sx + dx / 2, f.EndY()));
        f.SmoothLine(pole, {f.StartX(), f.EndY()});
    }
}

// One pole, two throws at the corners of the pointer's side; the blade stops
// a quarter of the way from the first throw. Contacts with the user's pen.
void DrawSpdtSwitch(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    Canvas& c = f.canvas;
    if (adx >= ady && ady > 4) {
        const Pt pole = P(sx, sy + dy / 2);
        c.Circle(pole, 2);
        c.Circle({f.EndX(), f.StartY()}, 2);
        c.Circle(f.End(), 2);
        f.SmoothLine(pole, P(ex, sy + dy / 4));
    } else if (adx < ady && adx > 4) {
        const Pt pole = P(sx + dx / 2, sy);
        c.Circle(pole, 2);
        c.Circle({f.StartX(), f.EndY()}, 2);
        c.Circle(f.End(), 2);
        f.SmoothLine(pole, P(sx + dx / 4, ey));
    }
}

// Contacts at the four corners, two parallel blades from the start side,
// each a quarter of the drag's width beyond its opposite contact: the first
// blade leaves the drag box.
void DrawDpdtSwitch(Figure& f)
{
    const double sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    const double dx = f.DX(), dy = f.DY();
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    const bool level = adx >= ady && ady > 5;
    const bool upright = adx < ady && adx > 5;
    if (!level && !upright)
        return;
    const Pt startEnd{f.StartX(), f.EndY()}, endStart{f.EndX(), f.StartY()};
    Canvas& c = f.canvas;
    c.Circle(f.Start(), 2);
    c.Circle(endStart, 2);
    c.Circle(f.End(), 2);
    c.Circle(startEnd, 2);
    if (level) {
        f.SmoothLine(f.Start(), P(ex, sy - dy / 4));
        f.SmoothLine(startEnd, P(ex, ey - dy / 4));
    } else {
        f.SmoothLine(f.Start(), P(sx - dx / 4, ey));
        f.SmoothLine(endStart, P(ex - dx / 4, ey));
    }
}

constexpr FigureEntry kFigures[] = {
    {60, DrawSpstSwitch, "DrawSpstSwitch"},
    {62, DrawSpdtSwitch, "DrawSpdtSwitch"},
    {63, DrawDpdtSwitch, "DrawDpdtSwitch"},
};

} // namespace

std::span<const FigureEntry> CircuitSwitchFigures()
{
    return kFigures;
}

} // namespace lanqing
