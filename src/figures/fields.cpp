#include "figures/families.h"
#include "figures/figure_arithmetic.h"
#include "figures/float_loop.h"

#include <cmath>
#include <vector>

namespace lanqing {

namespace {

// Counts typed into the picker are held at these. The loops keep their
// single-precision values, which a huge count would walk through value by
// value, and every mark is a canvas operation: a grid costs the product of its
// two counts, a field or a solenoid one full-length line (and two arcs) per
// count. The caps lie above the picker's list (1 to 30). Held there, the
// dearest preview, a grid of 50 x 50 crosses with the widest pen, costs some
// 15 ms on the start canvas (each stroke of a wide pen is a painter line of
// its own); the dearest field or solenoid some 8 ms on a 3840 x 2160 canvas,
// half of it putting back the previous preview.
constexpr double kMaxGridCount = 50;
constexpr double kMaxFieldLines = 100;
constexpr double kMaxSolenoidTurns = 100;

// How far beyond its centre line a mark of these figures can colour pixels:
// crosses, arrow strokes and half-loops reach 4 pixels, the pen half its width.
double MarkReach(const Canvas& c)
{
    return c.DrawWidth + 6.0;
}

// extent / (count - 1): infinite for a count of 1, so the loop runs once.
float SpacingOf(float extent, double count, double maxCount)
{
    return static_cast<float>(static_cast<double>(extent) / (std::min(count, maxCount) - 1));
}

// A grid of marks over the drag, corners included: columns of SP, rows of SZ.
// Every column walks the same rows, so they are worked out once.
template <typename Mark> void DrawMarkGrid(Figure& f, Mark mark)
{
    if (!(std::fabs(f.DX()) > 6 && std::fabs(f.DY()) > 6))
        return;
    Canvas& c = f.canvas;
    const double reach = MarkReach(c);
    const float columnStep = SpacingOf(f.DX(), f.SP(), kMaxGridCount);
    const float rowStep = SpacingOf(f.DY(), f.SZ(), kMaxGridCount);
    std::vector<float> rows;
    StepLoop(f.StartY(), f.EndY(), rowStep, -reach, c.Height() + reach,
             [&](float y) { rows.push_back(y); });
    StepLoop(f.StartX(), f.EndX(), columnStep, -reach, c.Width() + reach, [&](float x) {
        for (float y : rows)
            mark(c, x, y);
    });
}

// Dots, one pen width across: the field points out of the drawing.
void DrawFieldOutOfPlane(Figure& f)
{
    DrawMarkGrid(f, [](Canvas& c, float x, float y) { c.Point({x, y}); });
}

// Crosses 5 pixels wide: the field points into the drawing.
void DrawFieldIntoPlane(Figure& f)
{
    DrawMarkGrid(f, [](Canvas& c, float x, float y) {
        c.LineBy(P(x - 2.0, y - 2.0), {5, 5});
        c.LineBy(P(x - 2.0, y + 2.0), {5, -5});
    });
}

// SP parallel lines along the drag's longer side, each with its arrowhead on
// the pointer's edge; a square drag lies: level lines.
void DrawUniformField(Figure& f)
{
    const float dx = f.DX(), dy = f.DY();
    const float adx = std::fabs(dx), ady = std::fabs(dy);
    if (!(adx > 4 && ady > 4))
        return;
    Canvas& c = f.canvas;
    const double reach = MarkReach(c);
    const float sx = f.StartX(), sy = f.StartY(), ex = f.EndX(), ey = f.EndY();
    if (ady > adx) {
        const float barb = sy < ey ? -10.0f : 10.0f;
        StepLoop(sx, ex, SpacingOf(dx, f.SP(), kMaxFieldLines), -reach, c.Width() + reach,
                 [&](float x) {
                     c.LineBy({x, sy}, {0, dy});
                     c.LineBy({x, ey}, {2, barb});
                     c.LineBy({x, ey}, {-2, barb});
                 });
    } else {
        const float barb = sx < ex ? -10.0f : 10.0f;
        StepLoop(sy, ey, SpacingOf(dy, f.SP(), kMaxFieldLines), -reach, c.Height() + reach,
                 [&](float y) {
                     c.LineBy({sx, y}, {dx, 0});
                     c.LineBy({ex, y}, {barb, -2});
                     c.LineBy({ex, y}, {barb, 2});
                 });
    }
}

// The turns of a solenoid: from one tenth to nine tenths of its length, N of
// them in exact arithmetic (the single-precision loop may lose the last).
template <typename Turn>
void SolenoidTurns(float start, double length, double turns, double limit, double reach, Turn turn)
{
    const float pitch = static_cast<float>(4 * length / (5 * (turns - 1)));
    StepLoop(static_cast<float>(start + length / 10), static_cast<float>(start + 9 * length / 10),
             pitch, -reach, limit + reach, turn);
}

// Upright: the core stands 2 pixels inside the drag's sides; each turn's
// half-loops bulge out to the drag's edges, above the turn at the start side
// and below it at the pointer's.
void DrawUprightSolenoid(Figure& f, double turns)
{
    Canvas& c = f.canvas;
    const double sx = f.StartX(), ex = f.EndX(), dx = f.DX(), dy = f.DY();
    const double s = dx > 0 ? 1 : -1;
    const float a = dx > 0 ? 1.5708f : 4.7124f;
    const float b = dx > 0 ? 4.7124f : 1.5708f;
    c.BoxBy(P(sx + 2 * s, f.StartY()), P(dx - 4 * s, dy));
    SolenoidTurns(f.StartY(), dy, turns, c.Height(), MarkReach(c), [&](float y) {
        c.LineBy(P(sx + 2 * s, y), P(dx - 4 * s, 0));
        c.Arc(P(sx + 2 * s, y - 2.0), 2, a, b);
        c.Arc(P(ex - 2 * s, y + 2.0), 2, b, a);
    });
}

void DrawLyingSolenoid(Figure& f, double turns)
{
    Canvas& c = f.canvas;
    const double sy = f.StartY(), ey = f.EndY(), dx = f.DX(), dy = f.DY();
    const double t = dy > 0 ? 1 : -1;
    const float a = dy > 0 ? 0.0f : 3.1416f;
    const float b = dy > 0 ? 3.1416f : 0.0f;
    c.BoxBy(P(f.StartX(), sy + 2 * t), P(dx, dy - 4 * t));
    SolenoidTurns(f.StartX(), dx, turns, c.Width(), MarkReach(c), [&](float x) {
        c.LineBy(P(x, sy + 2 * t), P(0, dy - 4 * t));
        c.Arc(P(x - 2.0, sy + 2 * t), 2, a, b);
        c.Arc(P(x + 2.0, ey - 2 * t), 2, b, a);
    });
}

// SP turns across a core box along the drag's longer side (lying when square).
void DrawSolenoid(Figure& f)
{
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    const double turns = std::min(f.SP(), kMaxSolenoidTurns);
    if (!(adx >= 5 && ady >= 5 && turns >= 2))
        return;
    if (ady > adx)
        DrawUprightSolenoid(f, turns);
    else
        DrawLyingSolenoid(f, turns);
}

// A point charge in the top-left square of the drag: its centre, half side
// and the length of its diagonal rays.
struct ChargeSquare
{
    float l, t, h, cx, cy, d;
};

ChargeSquare ChargeSquareOf(const Figure& f)
{
    const float l = f.DX() > 0 ? f.StartX() : f.EndX();
    const float t = f.DY() > 0 ? f.StartY() : f.EndY();
    const float adx = std::fabs(f.DX()), ady = std::fabs(f.DY());
    const float h = static_cast<float>((ady >= adx ? adx : ady) / 2.0);
    const float cx = static_cast<float>(static_cast<double>(l) + h);
    const float cy = static_cast<float>(static_cast<double>(t) + h);
    const float d = static_cast<float>((static_cast<double>(h) - 4) * 0.707);
    return {l, t, h, cx, cy, d};
}

// The charge, the horizontal axis and the four diagonal rays, which both signs
// share; the vertical axis crosses the circle only for a positive charge.
void DrawChargeRays(Figure& f, const ChargeSquare& q, bool positive)
{
    Canvas& c = f.canvas;
    const double h = q.h, cx = q.cx, cy = q.cy, d = q.d;
    c.Circle({q.cx, q.cy}, 5);
    c.LineBy({q.l, q.cy}, P(2 * h, 0));
    if (positive) {
        c.LineBy({q.cx, q.t}, P(0, 2 * h));
    } else {
        c.LineBy({q.cx, q.t}, P(0, h - 4));
        c.LineBy(P(cx, cy + 5), P(0, h - 5));
    }
    c.LineBy(P(cx - 4, cy - 4), P(-d, -d));
    c.LineBy(P(cx - 4, cy + 4), P(-d, d));
    c.LineBy(P(cx + 4, cy + 4), P(d, d));
    c.LineBy(P(cx + 4, cy - 4), P(d, -d));
}

// Two strokes drawn from the tip of an arrowhead.
void Head(Canvas& c, Pt tip, Pt first, Pt second)
{
    c.LineBy(tip, first);
    c.LineBy(tip, second);
}

// Arrowheads at the outer ends: the field leaves a positive charge.
void DrawPositiveChargeField(Figure& f)
{
    if (!(std::fabs(f.DX()) >= 9 && std::fabs(f.DY()) >= 9))
        return;
    const ChargeSquare q = ChargeSquareOf(f);
    DrawChargeRays(f, q, true);
    Canvas& c = f.canvas;
    const double h = q.h, cx = q.cx, cy = q.cy, d = q.d;
    Head(c, {q.l, q.cy}, {10, 2}, {10, -2});
    Head(c, {q.cx, q.t}, {2, 10}, {-2, 10});
    Head(c, P(cx + h, cy), {-10, 2}, {-10, -2});
    Head(c, P(cx, cy + h), {2, -10}, {-2, -10});
    Head(c, P(cx - d, cy - d), {5, 2}, {2, 5});
    Head(c, P(cx - d, cy + d), {5, -2}, {2, -5});
    Head(c, P(cx + d, cy - d), {-5, 2}, {-2, 5});
    Head(c, P(cx + d, cy + d), {-5, -2}, {-2, -5});
}

// Arrowheads set in from the outer ends, pointing at the charge: the field
// ends on a negative charge.
void DrawNegativeChargeField(Figure& f)
{
    if (!(std::fabs(f.DX()) >= 9 && std::fabs(f.DY()) >= 9))
        return;
    const ChargeSquare q = ChargeSquareOf(f);
    DrawChargeRays(f, q, false);
    Canvas& c = f.canvas;
    const double l = q.l, t = q.t, h = q.h, cx = q.cx, cy = q.cy, d = q.d;
    Head(c, P(l + 15, cy), {-10, -2}, {-10, 2});
    Head(c, P(cx, t + 15), {2, -10}, {-2, -10});
    Head(c, P(cx + h - 15, cy), {10, 2}, {10, -2});
    Head(c, P(cx, cy + h - 15), {2, 10}, {-2, 10});
    Head(c, P(cx - d + 10, cy - d + 10), {-5, -2}, {-2, -5});
    Head(c, P(cx - d + 10, cy + d - 10), {-5, 2}, {-2, 5});
    Head(c, P(cx + d - 10, cy - d + 10), {5, -2}, {2, -5});
    Head(c, P(cx + d - 10, cy + d - 10), {5, 2}, {2, 5});
}

constexpr FigureEntry kFigures[] = {
    {67, DrawFieldOutOfPlane, "DrawFieldOutOfPlane"},
    {68, DrawFieldIntoPlane, "DrawFieldIntoPlane"},
    {69, DrawUniformField, "DrawUniformField"},
    {70, DrawSolenoid, "DrawSolenoid"},
    {73, DrawPositiveChargeField, "DrawPositiveChargeField"},
    {74, DrawNegativeChargeField, "DrawNegativeChargeField"},
};

} // namespace

std::span<const FigureEntry> FieldFigures()
{
    return kFigures;
}

} // namespace lanqing
