#include "interaction/pointer.h"

#include "accessories/text_tool.h"
#include "figures/figure.h"
#include "selection/selection.h"
#include "workspace/backup.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lanqing {

namespace {

// The preview puts back only what the previous preview wrote: on a large
// canvas a whole copy per pointer move would cost more than the figure itself.
void RestorePreview(Workspace& ws)
{
    ws.canvas.RestoreRegion(ws.Img_Copy, ws.canvas.Damage());
    ws.canvas.ResetDamage();
}

// The eraser's white square covers the 6 x 6 pixels right and below the pointer.
void EraseAt(Workspace& ws, Pt p)
{
    ws.canvas.FilledBoxBy(p, {5, 5}, kWhite);
}

// The part of the path from a to b (as fractions 0..1) whose squares can
// touch the canvas; false when none can.
bool SquaresOnCanvas(const Canvas& canvas, Pt a, Pt b, double& t0, double& t1)
{
    const double d[2] = {double(b.x) - a.x, double(b.y) - a.y};
    const double start[2] = {a.x, a.y};
    const double high[2] = {canvas.Width() + 1.0, canvas.Height() + 1.0};
    t0 = 0;
    t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        const double low = -7; // a square reaches 5 pixels right and below its corner
        if (d[axis] == 0) {
            if (start[axis] < low || start[axis] > high[axis])
                return false;
            continue;
        }
        double enter = (low - start[axis]) / d[axis], leave = (high[axis] - start[axis]) / d[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 <= t1;
}

// The square swept from the previous pointer position to this one: a square
// at every pixel step of the path, so that a quick stroke leaves no gap
// between the positions the pointer reported. The squares between lie on
// whole pixels (rounded up from halves, so that neighbours stay a pixel
// apart at most), each exactly 6 x 6.
void EraseAlong(Workspace& ws, Pt from, Pt to)
{
    double t0 = 0, t1 = 1;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y) || !SquaresOnCanvas(ws.canvas, from, to, t0, t1)) {
        EraseAt(ws, to);
        return;
    }
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const double steps = std::ceil(std::max(std::fabs(dx), std::fabs(dy)) * (t1 - t0));
    for (double k = 0; k <= steps; ++k) {
        const double t = steps == 0 ? t0 : t0 + (t1 - t0) * k / steps;
        EraseAt(ws, {static_cast<float>(std::floor(from.x + dx * t + 0.5)),
                     static_cast<float>(std::floor(from.y + dy * t + 0.5))});
    }
    EraseAt(ws, to);
}

} // namespace

QString ExtentText(float value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e9f)
        return QString::number(static_cast<long long>(value));
    return QString::number(static_cast<double>(value), 'g', 7);
}

void CanvasPress(Workspace& ws, MouseButton button, float x, float y)
{
    DrawingState& s = ws.state;
    if (button != MouseButton::Left || s.CurrentTool <= 0)
        return;
    TakeBackup(ws);
    ws.canvas.ResetDamage();
    s.StartX = x;
    s.StartY = y;
    if (s.CurrentTool == kTextTool) {
        OpenTextTool(ws, x, y);
        return;
    }
    s.IsDrawing = true;
    EndSelectionByCanvasPress(ws);
    if (s.CurrentTool == kFreehandTool)
        ws.canvas.Point({x, y});
}

void CanvasMove(Workspace& ws, float x, float y)
{
    DrawingState& s = ws.state;
    if (ws.commands.Checked(Command::Guides)) {
        ws.guideX = x;
        ws.guideY = y;
    }
    if (!s.IsDrawing || s.CurrentTool <= 0)
        return;
    if (s.CurrentTool == kEraserTool) {
        // The eraser's anchor follows the pointer, as freehand's does.
        EraseAlong(ws, {s.StartX, s.StartY}, {x, y});
        s.StartX = x;
        s.StartY = y;
        return;
    }
    if (s.CurrentTool == kFreehandTool) {
        ws.canvas.Point({x, y});
        s.EndX = x;
        s.EndY = y;
    } else {
        RestorePreview(ws);
    }
    s.EndX = x;
    s.EndY = y;
    ws.DxLabel = ExtentText(s.EndX - s.StartX);
    ws.DyLabel = ExtentText(s.EndY - s.StartY);
    if (s.CurrentTool != kFillTool)
        DispatchFigure(ws);
}

void CanvasRelease(Workspace& ws, MouseButton, float x, float y)
{
    DrawingState& s = ws.state;
    if (!s.IsDrawing)
        return;
    // The tool was put down during the drag (a palette choice, a click on the
    // pressed tool button): the drag ends here, or later moves would go on
    // drawing without a button held; what its previews left on the canvas is
    // a change of the picture, which the history then keeps as a step (as it
    // keeps every release that changed a pixel).
    if (s.CurrentTool < 1) {
        s.IsDrawing = false;
        return;
    }
    if (s.CurrentTool == kEraserTool)
        EraseAlong(ws, {s.StartX, s.StartY}, {x, y});
    if (s.CurrentTool == kSelectionTool)
        RestorePreview(ws);
    s.IsDrawing = false;
    s.EndX = x;
    s.EndY = y;
    if (s.CurrentTool == kSelectionTool)
        SelectRectangle(ws);
    else if (s.CurrentTool == kFillTool)
        DispatchFigure(ws);
}

void DispatchFigure(Workspace& ws)
{
    DrawingState& s = ws.state;
    s.DeltaX = s.EndX - s.StartX;
    s.DeltaY = s.EndY - s.StartY;
    if (FigureProc draw = FigureOf(s.CurrentTool)) {
        Figure figure(s, ws.canvas, ws.picker);
        draw(figure);
    }
}

} // namespace lanqing
