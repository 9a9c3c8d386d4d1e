#pragma once

#include "raster/canvas.h"
#include "raster/smooth_pen.h"
#include "state/drawing_state.h"
#include "workspace/picker.h"

#include <algorithm>
#include <span>

namespace lanqing {

// What a figure procedure may touch: the drag state, the picker numbers, the
// canvas with its pen, and the smooth kernel. A figure reads the drag state,
// draws the whole figure and keeps nothing between calls.
class Figure
{
  public:
    Figure(DrawingState& state, Canvas& canvas, const Picker& picker)
        : state(state), canvas(canvas), picker(picker)
    {
    }

    float StartX() const { return state.StartX; }
    float StartY() const { return state.StartY; }
    float EndX() const { return state.EndX; }
    float EndY() const { return state.EndY; }
    float DX() const { return state.DeltaX; }
    float DY() const { return state.DeltaY; }
    Pt Start() const { return {state.StartX, state.StartY}; }
    Pt End() const { return {state.EndX, state.EndY}; }

    // The drag box.
    float Left() const { return std::min(state.StartX, state.EndX); }
    float Right() const { return std::max(state.StartX, state.EndX); }
    float Top() const { return std::min(state.StartY, state.EndY); }
    float Bottom() const { return std::max(state.StartY, state.EndY); }

    // The picker boxes read as decimal numbers at the moment of drawing.
    double SP() const { return picker.Value(PickerBox::SP); }
    double SZ() const { return picker.Value(PickerBox::SZ); }
    double CS() const { return picker.Value(PickerBox::CS); }

    // The smooth pen in the canvas's foreground colour. A dashed pen's
    // pattern runs on through all the smooth lines and arcs of one figure call.
    void SmoothPoint(Pt p) { PlotSmoothPoint(canvas, state, p.x, p.y); }
    void SmoothLine(Pt a, Pt b) { DrawSmoothLine(canvas, state, a.x, a.y, b.x, b.y, &dash); }
    // Degrees, clockwise on the screen; r comes back as the radius of the last pass.
    void SmoothArc(Pt c, float& r, float a0, float a1)
    {
        DrawSmoothArc(canvas, state, c.x, c.y, r, a0, a1, &dash);
    }
    void SmoothEllipseArc(Pt c, float& r, float a0, float a1, bool radiusIsHorizontal, float aspect)
    {
        DrawSmoothEllipseArc(canvas, state, c.x, c.y, r, a0, a1, radiusIsHorizontal, aspect, &dash);
    }

    DrawingState& state;
    Canvas& canvas;
    const Picker& picker;
    DashPhase dash; // from 0 at the start of each figure call
};

using FigureProc = void (*)(Figure&);

struct FigureEntry
{
    int tool;
    FigureProc draw;
    const char* name;
};

// The figure of a tool number, or nullptr for a tool without one.
FigureProc FigureOf(int tool);
// Every figure, in tool order: the dispatcher, the icons, the gallery and the
// tests all walk this one table.
std::span<const FigureEntry> AllFigures();

} // namespace lanqing
