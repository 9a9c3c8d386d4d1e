#include "figures/families.h"
#include "figures/figure_arithmetic.h"

#include <cmath>
#include <initializer_list>

namespace lanqing {

namespace {

// A person takes its size from the drag's height H alone and stands with the
// left edge of its head on the start column; the drag's width is ignored.
struct Person
{
    double x, t, h;

    explicit Person(const Figure& f) : x(f.StartX()), t(f.Top()), h(std::fabs(f.DY())) {}
    // The centre line of head and trunk.
    float Centre() const { return static_cast<float>(x + h / 20); }
};

int Whole(double v)
{
    return RoundHalfEven(static_cast<float>(v));
}

// An ellipse between two corners, rounded to whole pixels.
void Oval(Canvas& c, double left, double top, double right, double bottom)
{
    c.Ellipse(Whole(left), Whole(top), Whole(right), Whole(bottom));
}

// Head, neck and oval trunk of the moving people.
void DrawHeadNeckTrunk(Canvas& c, const Person& p)
{
    const double x = p.x, t = p.t, h = p.h;
    const float xc = p.Centre();
    Oval(c, x, t, x + h / 10, t + h / 8);
    c.Line(P(xc, t + h / 8), P(xc, t + h / 6));
    Oval(c, x, t + h / 6, x + h / 10, t + 2 * h / 3);
}

void DrawStandingPerson(Figure& f)
{
    if (f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const Person p(f);
    const double x = p.x, t = p.t, h = p.h;
    const float xc = p.Centre();
    Oval(c, x, t, x + h / 10, t + h / 8);
    c.Line(P(xc, t + h / 8), P(xc, t + h / 6));
    c.Box(P(x + 1, t + h / 6), P(x + h / 10 - 1, t + 2 * h / 3));
    c.LineBy(P(x, t + 2 * h / 3), P(0, h / 3));
    c.LineBy(P(x + h / 10, t + 2 * h / 3), P(0, h / 3));
    c.LineBy(P(x - h / 30, t + h / 6), P(0, 11 * h / 20));
    c.LineBy(P(x - h / 30, t + h / 6), P(h / 30, 0));
    c.LineBy(P(x + h / 10 + h / 30, t + h / 6), P(0, 11 * h / 20));
    c.LineBy(P(x + h / 10 + h / 30, t + h / 6), P(-h / 30, 0));
}

// Seen from the side, facing right: the back, the chest as the right half of
// an ellipse, thigh and shin, and the arm.
void DrawSittingPerson(Figure& f)
{
    if (f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const Person p(f);
    const double x = p.x, t = p.t, h = p.h;
    Oval(c, x, t, x + h / 10, t + h / 8);
    c.Line(P(x, t + h / 16), P(x, t + h / 2));
    c.ArcDevice(Whole(x - h / 10), Whole(t + h / 6), Whole(x + h / 10), Whole(t + h / 2), Whole(x),
                Whole(t + h / 2), Whole(x), Whole(t + h / 6));
    c.LineBy(P(x, t + h / 2), P(h / 8, 0));
    c.ContinueBy(P(0, h / 4));
    c.Line(P(x, t + h / 6), P(x + h / 20, t + h / 3));
    c.ContinueBy(P(h / 8, 0));
}

// One offset of a limb, num * H / den + add across and down.
struct Term
{
    int num, den, add = 0;
    double Of(double h) const { return num * h / den + add; }
};

struct Stroke
{
    Term dx, dy;
};

// A limb: a line from its root by the first stroke, continued by the others.
struct Limb
{
    bool hip;  // from the hip row, else from the shoulder row
    int shift; // whole pixels left of the centre line
    Stroke strokes[3];
    int count;
};

// Two legs, then two arms.
using Pose = Limb[4];

// clang-format off
constexpr Term kFoot{1, 40, 1}, kToeUp{-1, 40, -1}, kFist{-1, 50, -1};
constexpr Pose kWalking = {
    {true, 0, {{{0, 1}, {1, 5}}, {{-1, 8}, {1, 8}}, {kFoot, kFoot}}, 3},
    {true, 0, {{{1, 8}, {1, 5}}, {{1, 20}, {1, 8}}, {kFoot, kToeUp}}, 3},
    {false, 0, {{{-1, 40}, {3, 10}}, {{1, 8}, {1, 8}}}, 2},
    {false, 0, {{{-1, 10}, {1, 5}}, {{1, 50}, {1, 10}}}, 2},
};
constexpr Pose kRunning = {
    {true, 0, {{{-1, 10}, {1, 5}}, {{-1, 10}, {1, 10}}, {kFoot, kFoot}}, 3},
    {true, 0, {{{1, 5}, {1, 5}}, {{-1, 8}, {1, 8}}, {kFoot, kFoot}}, 3},
    {false, 0, {{{-1, 40}, {3, 10}}, {{1, 8}, {1, 8}}}, 2},
    {false, 0, {{{-1, 10}, {1, 5}}, {{1, 50}, {1, 10}}}, 2},
};
constexpr Pose kPulling = {
    {true, 0, {{{1, 5}, {1, 5}}, {{1, 10}, {1, 20}}, {kFoot, kToeUp}}, 3},
    {true, 1, {{{1, 6}, {1, 5}}, {{1, 15}, {1, 20}}, {kFoot, kToeUp}}, 3},
    {false, 0, {{{1, 40}, {1, 20}}, {{1, 6}, {1, 15}}}, 2},
    {false, 0, {{{1, 60}, {1, 8}}, {{1, 6}, {0, 1}}}, 2},
};
constexpr Pose kPushing = {
    {true, 0, {{{-1, 10}, {1, 5}}, {{-1, 10}, {1, 10}}, {kFoot, kFoot}}, 3},
    {true, 0, {{{1, 5}, {1, 5}}, {{-1, 8}, {1, 8}}, {kFoot, kFoot}}, 3},
    {false, 0, {{{1, 40}, {1, 20}}, {{1, 6}, {0, 1}}, {{0, 1}, kFist}}, 3},
    {false, 0, {{{1, 60}, {1, 8}}, {{1, 6}, {0, 1}}, {{0, 1}, kFist}}, 3},
};
// clang-format on

// Head, neck and trunk, then the four limbs of the pose in order.
void DrawMovingPerson(Figure& f, const Pose& pose)
{
    if (f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const Person p(f);
    DrawHeadNeckTrunk(c, p);
    for (const Limb& limb : pose) {
        const double row = limb.hip ? p.t + 2 * p.h / 3 : p.t + p.h / 6;
        const auto by = [&](const Stroke& s) { return P(s.dx.Of(p.h), s.dy.Of(p.h)); };
        c.LineBy(P(static_cast<double>(p.Centre()) - limb.shift, row), by(limb.strokes[0]));
        for (int i = 1; i < limb.count; ++i)
            c.ContinueBy(by(limb.strokes[i]));
    }
}

void DrawWalkingPerson(Figure& f)
{
    DrawMovingPerson(f, kWalking);
}

void DrawRunningPerson(Figure& f)
{
    DrawMovingPerson(f, kRunning);
}

void DrawPullingPerson(Figure& f)
{
    DrawMovingPerson(f, kPulling);
}

void DrawPushingPerson(Figure& f)
{
    DrawMovingPerson(f, kPushing);
}

// A rider leaning toward the handlebar on the right, wheels of radius H / 6.
void DrawCyclist(Figure& f)
{
    if (f.DY() == 0)
        return;
    Canvas& c = f.canvas;
    const Person p(f);
    const double x = p.x, t = p.t, h = p.h;
    const Pt hip = P(x - h / 10, t + h / 3), crank = P(x + 7 * h / 60, t + 7 * h / 12);
    const Pt front = P(x + h / 3, t + 2 * h / 3), rear = P(x - h / 4, t + 2 * h / 3);
    Oval(c, x, t, x + h / 15, t + h / 10);
    // The back down to the hip, the legs round the pedals and back.
    c.Line(P(x, t + h / 20), hip);
    for (const Pt d : {P(h / 6, h / 6), P(0, h / 6), P(h / 6, -h / 6), P(-h / 6, -h / 7)})
        c.ContinueBy(d);
    c.ContinueTo(hip);
    c.LineByThenBy(P(-h / 20, 0), P(h / 9, h / 40)); // the saddle
    // The arm to the handlebar, the fork, the down tube to the crank and up again.
    c.Line(P(x - h / 40, t + h / 12), P(x + h / 5, t + h / 3));
    c.ContinueTo(P(x + h / 4, t + h / 3));
    c.ContinueTo(front);
    c.ContinueTo(crank);
    c.ContinueTo(P(x + h / 4, t + h / 3));
    const float radius = static_cast<float>(h / 6);
    c.Circle(front, radius);
    c.Line(crank, rear);
    c.ContinueTo(hip);
    c.Circle(rear, radius);
}

constexpr FigureEntry kFigures[] = {
    {157, DrawStandingPerson, "DrawStandingPerson"},
    {158, DrawSittingPerson, "DrawSittingPerson"},
    {159, DrawWalkingPerson, "DrawWalkingPerson"},
    {160, DrawRunningPerson, "DrawRunningPerson"},
    {161, DrawPullingPerson, "DrawPullingPerson"},
    {162, DrawPushingPerson, "DrawPushingPerson"},
    {163, DrawCyclist, "DrawCyclist"},
};

} // namespace

std::span<const FigureEntry> PeopleFigures()
{
    return kFigures;
}

} // namespace lanqing
