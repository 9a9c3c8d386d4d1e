#include "interaction/pointer.h"

#include "accessories/text_tool.h"
#include "figures/figure.h"
#include "selection/selection.h"
#include "workspace/backup.h"
#include "workspace/workspace.h"

#include <cmath>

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
void EraseAt(Workspace& ws, float x, float y)
{
    ws.canvas.FilledBoxBy({x, y}, {5, 5}, kWhite);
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
        EraseAt(ws, x, y);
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
    // drawing without a button held, and what its previews left on the
    // canvas is a change of the picture.
    if (s.CurrentTool < 1) {
        s.IsDrawing = false;
        if (!ws.canvas.Damage().isEmpty())
            s.ImageChanged = true;
        return;
    }
    if (s.CurrentTool > kSelectionTool) {
        s.ImageChanged = true;
        ws.commands.OnDragCommitted();
    }
    if (s.CurrentTool == kEraserTool)
        EraseAt(ws, x, y);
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
