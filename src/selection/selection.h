#pragma once

#include <QImage>

namespace lanqing {

struct Workspace;

// The selected block: the frame that marks its place on the canvas, the block
// image, and the rotation source and result. The block's pixels always live in
// the canvas itself; the frame only marks the place and catches the mouse.
struct SelectionState
{
    bool FrameVisible = false;
    bool FrameBorder = false;
    float FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;

    QImage IMG_Select; // the block image

    // Rotation source (the block as selected, at its first place) and result.
    QImage IMG_Slt;
    float SltLeft = 0, SltTop = 0;
    QImage Rot;
    int RotSide = 0;
    float RotatedLeft = 0, RotatedTop = 0;

    // Values of a block drag, taken at the press.
    float PressX = 0, PressY = 0;
    float DragOriginLeft = 0, DragOriginTop = 0;
    float DragWidth = 0, DragHeight = 0;
};

// Release of tool 1: the dragged rectangle becomes the selected block.
void SelectRectangle(Workspace& ws);
// A canvas press with any tool but the text tool ends the selection.
void EndSelectionByCanvasPress(Workspace& ws);
// A palette tool choice ends the selection and clears the block buffers.
void EndSelectionByToolChoice(Workspace& ws);
// Rotation buffers for a new selection (enable) or the rotation commands off.
void PrepareRotation(Workspace& ws, bool enable);

} // namespace lanqing
