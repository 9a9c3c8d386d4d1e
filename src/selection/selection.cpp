#include "selection/selection.h"

#include "editor/workspace.h"

#include <cmath>

namespace lanqing {

namespace {

void HideFrame(SelectionState& sel)
{
    sel.FrameVisible = false;
    sel.FrameBorder = false;
}

} // namespace

void SelectRectangle(Workspace& ws)
{
    DrawingState& s = ws.state;
    SelectionState& sel = ws.selection;
    ws.canvas.RestoreRegion(ws.Img_Copy, ws.canvas.Image().rect());
    s.BlockLifted = false;
    s.DeltaX = s.EndX - s.StartX;
    s.DeltaY = s.EndY - s.StartY;
    const float width = std::fabs(s.DeltaX);
    const float height = std::fabs(s.DeltaY);
    if (s.DeltaX < 0)
        s.StartX = s.EndX;
    if (s.DeltaY < 0)
        s.StartY = s.EndY;
    const QRect block(RoundHalfEven(s.StartX), RoundHalfEven(s.StartY), RoundHalfEven(width),
                      RoundHalfEven(height));
    // Parts of the rectangle outside the canvas come out white.
    QImage picture(std::max(block.width(), 0), std::max(block.height(), 0), QImage::Format_RGB32);
    if (!picture.isNull()) {
        picture.fill(Canvas::ToRgb(kWhite));
        const QRect inside = block.intersected(ws.canvas.Image().rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                picture.setPixel(x - block.left(), y - block.top(), ws.canvas.ConstScanLine(y)[x]);
    }
    sel.IMG_Select = picture;
    ws.Img_Copy = ws.canvas.Image();

    sel.FrameVisible = true;
    sel.FrameBorder = true;
    sel.FrameWidth = width;
    sel.FrameHeight = height;
    sel.FrameLeft = s.StartX >= s.EndX ? s.EndX : s.StartX;
    sel.FrameTop = s.StartY >= s.EndY ? s.EndY : s.StartY;

    PrepareRotation(ws, true);
    s.BlockMoved = false;
    ws.commands.OnRectangleSelected();
}

void EndSelectionByCanvasPress(Workspace& ws)
{
    HideFrame(ws.selection);
    ws.commands.OnCanvasPress();
    PrepareRotation(ws, false);
}

void EndSelectionByToolChoice(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    HideFrame(sel);
    sel.Rot = QImage();
    sel.IMG_Select = QImage();
    sel.IMG_Slt = QImage();
}

void PrepareRotation(Workspace& ws, bool enable)
{
    ws.commands.SetRotationEnabled(enable);
    if (!enable)
        return;
    SelectionState& sel = ws.selection;
    ws.state.RotationAngle = 0;
    sel.SltLeft = sel.FrameLeft;
    sel.SltTop = sel.FrameTop;
    sel.IMG_Slt = sel.IMG_Select;
    sel.Rot = QImage();
    const double w = sel.IMG_Slt.width(), h = sel.IMG_Slt.height();
    sel.RotSide = RoundHalfEven(std::sqrt(h * h + w * w));
    sel.RotatedLeft = sel.FrameWidth / 2 + sel.FrameLeft - sel.RotSide / 2.0f;
    sel.RotatedTop = sel.FrameHeight / 2 + sel.FrameTop - sel.RotSide / 2.0f;
}

} // namespace lanqing
