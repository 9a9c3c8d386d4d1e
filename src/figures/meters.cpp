#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>
#include <initializer_list>

namespace lanqing {

namespace {

// Where the scale window and the scale arc begin and end, in radians as the
// dial has always worked them out (3.1416 for pi).
constexpr float kWindowFrom = static_cast<float>(72.2568 / 60);
constexpr float kWindowTo = static_cast<float>(59.6904 / 30);
constexpr float kScaleFrom = static_cast<float>(6.2832 / 5);
constexpr float kScaleTo = static_cast<float>(116.2392 / 60);

// A meter is sized by the drag's height alone and hangs from the top of the
// drag; SX is its reference column.
struct MeterFrame
{
    double sx, t, h;
    float cx, cy; // centre of the dial's arcs
};

MeterFrame FrameOf(const Figure& f)
{
    const float h = std::fabs(f.DY());
    const float t = f.DY() > 0 ? f.StartY() : f.EndY();
    const double sx = f.StartX();
    return {sx, t, h, static_cast<float>(sx + 5.0 * h / 12), static_cast<float>(t + 4.0 * h / 5)};
}

void ClosedOutline(Canvas& c, std::initializer_list<Pt> corners)
{
    const Pt* p = corners.begin();
    c.Line(p[0], p[1]);
    for (const Pt* q = p + 2; q != corners.end(); ++q)
        c.ContinueTo(*q);
    c.ContinueTo(p[0]);
}

// Case top, tilted dial face, base with two feet and the right side.
void DrawBody(Canvas& c, const MeterFrame& m)
{
    const double sx = m.sx, t = m.t, h = m.h;
    const Pt faceTopLeft = P(sx - h / 15, t + h / 15),
             faceTopRight = P(sx + 14 * h / 15, t + h / 15);
    const Pt faceBottomRight = P(sx + 4 * h / 5, t + 11 * h / 15);
    const Pt faceBottomLeft = P(sx - h / 5, t + 11 * h / 15);
    const Pt baseLeft = P(sx - 2 * h / 5, t + 13 * h / 15);
    const Pt baseRight = P(sx + 3 * h / 5, t + 13 * h / 15);
    ClosedOutline(c, {faceTopLeft, faceTopRight, P(sx + h, t), P(sx, t)});
    ClosedOutline(c, {faceTopLeft, faceTopRight, faceBottomRight, faceBottomLeft});
    ClosedOutline(c, {baseLeft, baseRight, faceBottomRight, faceBottomLeft});
    ClosedOutline(c, {baseLeft, baseRight, P(sx + 3 * h / 5, t + h),
                      P(sx + 2 * h / 5, t + 14 * h / 15), P(sx - h / 5, t + 14 * h / 15),
                      P(sx - 2 * h / 5, t + h)});
    c.Line(P(sx + 3 * h / 5, t + h), P(sx + 7 * h / 10, t + 7 * h / 8));
    c.ContinueTo(P(sx + 9 * h / 10, t + 3 * h / 4));
    c.ContinueTo(P(sx + h, t + 13 * h / 16));
    c.ContinueTo(P(sx + h, t));
}

void DrawTerminals(Canvas& c, const MeterFrame& m, std::initializer_list<double> columns)
{
    for (double x : columns)
        c.FilledBoxBy(P(x, m.t + 4 * m.h / 5), P(m.h / 15, -m.h / 10));
}

// A tick along the ray at angle theta of the dial's ellipses (aspect 0.5),
// from the outer to the inner radius.
void DialTick(Canvas& c, const MeterFrame& m, double theta, double outer, double inner)
{
    const double cx = m.cx, cy = m.cy, cs = std::cos(theta), sn = std::sin(theta);
    c.Line(P(cx + outer * cs, cy - outer / 2 * sn), P(cx + inner * cs, cy - inner / 2 * sn));
}

// Scale window between two elliptic arcs, the scale arc with a tick at its
// top and at both ends, and the window's straight ends.
void DrawDial(Canvas& c, const MeterFrame& m)
{
    const double h = m.h;
    const Pt centre{m.cx, m.cy};
    c.Arc(centre, static_cast<float>(6 * h / 5), kWindowFrom, kWindowTo, 0.5f);
    c.Arc(centre, static_cast<float>(3 * h / 5), kWindowFrom, kWindowTo, 0.5f);
    c.Arc(centre, static_cast<float>(9 * h / 10), kScaleFrom, kScaleTo, 0.5f);
    c.Line(P(m.cx, m.t + 13 * h / 40), P(m.cx, m.t + 15 * h / 40));
    for (double theta : {116.2392 / 60, 6.2832 / 5})
        DialTick(c, m, theta, 19 * h / 20, 17 * h / 20);
    for (double theta : {59.6904 / 30, 72.2568 / 60})
        DialTick(c, m, theta, 6 * h / 5, 3 * h / 5);
}

struct Label
{
    const char* text;
    int bytes;
    double x;
};

// The labels are written in the canvas font at a sixth of the meter's height
// in points; the user's font size is put back afterwards, since the text tool
// keeps writing with it.
void WriteLabels(Canvas& c, const MeterFrame& m, bool galvanometer,
                 std::initializer_list<Label> labels)
{
    const double userSize = c.Font.Size;
    c.Font.Size = static_cast<float>(m.h / 6);
    const auto write = [&](double x, double y, const char* text, int bytes) {
        c.TextOutA(RoundHalfEven(static_cast<float>(x)), RoundHalfEven(static_cast<float>(y)),
                   QString::fromLatin1(text), bytes);
    };
    if (galvanometer)
        write(m.sx + 4 * m.h / 12, m.t + 10 * m.h / 20, "G", 1);
    for (const Label& l : labels)
        write(l.x, m.t + 19 * m.h / 20, l.text, l.bytes);
    c.Font.Size = userSize;
}

bool Sized(const Figure& f)
{
    return f.DY() != 0;
}

// The A on the dial leans with the tilted face.
void DrawAmmeter(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const MeterFrame m = FrameOf(f);
    const double sx = m.sx, t = m.t, h = m.h;
    DrawBody(c, m);
    DrawTerminals(c, m, {sx - h / 5, sx + h / 6, sx + 8 * h / 15});
    DrawDial(c, m);
    const Pt apex = P(sx + 5 * h / 12, t + 11 * h / 20);
    c.Line(apex, P(sx + 11 * h / 24, t + 14 * h / 20));
    c.Line(apex, P(sx + h / 3, t + 14 * h / 20));
    c.Line(P(sx + 21 * h / 48, t + 5 * h / 8), P(sx + 3 * h / 8, t + 5 * h / 8));
    WriteLabels(c, m, false, {{"+", 1, sx - h / 4}, {"0.6", 3, sx}, {"3", 1, sx + h / 2}});
}

void DrawVoltmeter(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const MeterFrame m = FrameOf(f);
    const double sx = m.sx, t = m.t, h = m.h;
    DrawBody(c, m);
    DrawTerminals(c, m, {sx - h / 5, sx + h / 6, sx + 8 * h / 15});
    DrawDial(c, m);
    const Pt foot = P(sx + 5 * h / 12, t + 14 * h / 20);
    c.Line(foot, P(sx + 12 * h / 24, t + 11 * h / 20));
    c.Line(foot, P(sx + 3 * h / 8, t + 11 * h / 20));
    WriteLabels(c, m, false, {{"+", 1, sx - h / 4}, {"3", 1, sx + h / 8}, {"15", 2, sx + h / 2}});
}

// Two terminals; the G on the dial is written as text with the labels.
void DrawGalvanometer(Figure& f)
{
    if (!Sized(f))
        return;
    Canvas& c = f.canvas;
    const MeterFrame m = FrameOf(f);
    const double sx = m.sx, h = m.h;
    DrawBody(c, m);
    DrawTerminals(c, m, {sx - h / 6, sx + h / 2});
    DrawDial(c, m);
    WriteLabels(c, m, true, {{"+", 1, sx - h / 6}, {"-", 1, sx + h / 2}});
}

constexpr FigureEntry kFigures[] = {
    {81, DrawAmmeter, "DrawAmmeter"},
    {82, DrawVoltmeter, "DrawVoltmeter"},
    {83, DrawGalvanometer, "DrawGalvanometer"},
};

} // namespace

std::span<const FigureEntry> MeterFigures()
{
    return kFigures;
}

} // namespace lanqing
