#pragma once

#include "interaction/pointer.h"

#include <QImage>
#include <QRect>

namespace lanqing {

struct Workspace;
class Canvas;
class ClipboardPort;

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

    // Where a move last drew the block, with the canvas and backup as they
    // were right after: while neither has changed since, the next move puts
    // back only that rectangle instead of the whole canvas.
    QRect DrawnBlock;
    qint64 DrawnCanvasKey = 0, DrawnBackupKey = 0;
};

// Release of tool 1: the dragged rectangle becomes the selected block.
void SelectRectangle(Workspace& ws);
// A canvas press with any tool but the text tool ends the selection.
void EndSelectionByCanvasPress(Workspace& ws);
// A palette tool choice ends the selection and clears the block buffers.
void EndSelectionByToolChoice(Workspace& ws);

// Mouse on the selection frame, in canvas pixels. BlockRelease returns true
// when the pop-up menu is to open (right button).
void BlockPress(Workspace& ws, MouseButton button, float x, float y);
void BlockMove(Workspace& ws, float x, float y, bool leftDown);
bool BlockRelease(Workspace& ws, MouseButton button, float x, float y);
// Arrow-key release: lift the block as a drag of length zero would, then
// move it one pixel.
void NudgeBlock(Workspace& ws, int dx, int dy);

// Puts the shown block on the clipboard; false, with the clipboard and the
// commands as they were, when no block is shown.
bool CopyBlock(Workspace& ws, ClipboardPort& clipboard);
void DeleteBlock(Workspace& ws);
// The picture becomes a lifted block at the top-left corner; the canvas grows
// to hold it.
void PasteBlock(Workspace& ws, const QImage& picture);
void CancelSelection(Workspace& ws);
void SelectionFocusRegained(Workspace& ws);

// Helpers the rotation shares.
// The frame's place and size in whole pixels.
QRect BlockRect(const SelectionState& sel);
// Combines the block into the canvas by a bitwise AND of the colour values:
// white leaves the canvas as it is, dark pixels darken it. Returns the pixels
// it wrote.
QRect AndInto(Canvas& canvas, const QImage& block, int left, int top, int width, int height);
// Exactly the pixels of the rectangle, white.
void PaintWhite(Canvas& canvas, const QRect& r);
void RestoreWholeCanvas(Workspace& ws);

} // namespace lanqing
