#pragma once

#include "workspace/mouse_button.h"
#include "workspace/selection_state.h"

#include <QImage>
#include <QRect>

namespace lanqing {

struct Workspace;
class Canvas;
class ClipboardPort;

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
