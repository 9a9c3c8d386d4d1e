#pragma once

#include "workspace/mouse_button.h"

#include <QString>

namespace lanqing {

struct Workspace;

// Mouse actions on the canvas: the press backs the canvas up, each move puts
// back what the previous preview wrote and draws the figure again, and the
// release keeps the last preview.
void CanvasPress(Workspace& ws, MouseButton button, float x, float y);
void CanvasMove(Workspace& ws, float x, float y);
void CanvasRelease(Workspace& ws, MouseButton button, float x, float y);
// Drag extent into DeltaX, DeltaY, then the figure of the current tool.
void DispatchFigure(Workspace& ws);
// Text of a drag-extent label: 120, -35, 2.5.
QString ExtentText(float value);

} // namespace lanqing
