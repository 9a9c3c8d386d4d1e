#include "selection/selection.h"

#include "document/files.h"
#include "selection/rotation.h"
#include "workspace/backup.h"
#include "workspace/questions.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

// Beyond 2^24 a float no longer holds every whole pixel, so nudges would
// stop moving the block and drags back would miss its place: a block dragged
// farther stops there (no pointer on a screen gets near).
constexpr float kFrameReach = 16777216.0f;

void HideFrame(SelectionState& sel)
{
    sel.FrameVisible = false;
    sel.FrameBorder = false;
}

} // namespace

QRect BlockRect(const SelectionState& sel)
{
    return QRect(RoundHalfEven(sel.FrameLeft), RoundHalfEven(sel.FrameTop),
                 RoundHalfEven(sel.FrameWidth), RoundHalfEven(sel.FrameHeight));
}

QRect AndInto(Canvas& canvas, const QImage& block, int left, int top, int width, int height)
{
    const QRect area =
        QRect(left, top, std::min(width, block.width()), std::min(height, block.height()))
            .intersected(canvas.Image().rect());
    if (area.isEmpty())
        return {};
    const QImage source = block.format() == QImage::Format_RGB32
                              ? block
                              : block.convertToFormat(QImage::Format_RGB32);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* dst = canvas.ScanLine(y) + area.left();
        const QRgb* src =
            reinterpret_cast<const QRgb*>(source.constScanLine(y - top)) + (area.left() - left);
        for (int i = 0; i < area.width(); ++i)
            dst[i] &= src[i] | 0xFF000000u;
    }
    canvas.AddDamage(area);
    return area;
}

void PaintWhite(Canvas& canvas, const QRect& r)
{
    if (r.width() > 0 && r.height() > 0)
        canvas.FilledBox(Pt{float(r.left()), float(r.top())},
                         Pt{float(r.right()), float(r.bottom())}, kWhite);
}

void RestoreWholeCanvas(Workspace& ws)
{
    RestoreFromBackup(ws);
}

void SelectRectangle(Workspace& ws)
{
    DrawingState& s = ws.state;
    SelectionState& sel = ws.selection;
    RestoreWholeCanvas(ws);
    s.BlockLifted = false;
    s.DeltaX = s.EndX - s.StartX;
    s.DeltaY = s.EndY - s.StartY;
    const float width = std::fabs(s.DeltaX);
    const float height = std::fabs(s.DeltaY);
    if (s.DeltaX < 0)
        s.StartX = s.EndX;
    if (s.DeltaY < 0)
        s.StartY = s.EndY;
    const QRect dragged(RoundHalfEven(s.StartX), RoundHalfEven(s.StartY), RoundHalfEven(width),
                        RoundHalfEven(height));
    // Beyond the canvas everything is white: the block holds only the part
    // the canvas shows, however far the drag went.
    const QRect canvasRect = ws.canvas.Image().rect();
    // A drag one pixel thin holds nothing but must not leave a frame
    // reaching far beyond the canvas either.
    const QRect reach(dragged.topLeft(),
                      QSize(std::max(dragged.width(), 1), std::max(dragged.height(), 1)));
    const bool clipped = !canvasRect.contains(reach);
    const QRect block = clipped ? dragged.intersected(canvasRect) : dragged;
    QImage picture(std::max(block.width(), 0), std::max(block.height(), 0), QImage::Format_RGB32);
    if (!picture.isNull())
        for (int y = block.top(); y <= block.bottom(); ++y)
            std::copy_n(ws.canvas.ConstScanLine(y) + block.left(), block.width(),
                        reinterpret_cast<QRgb*>(picture.scanLine(y - block.top())));
    sel.IMG_Select = picture;
    TakeBackup(ws);
    HoldBackup(ws);

    sel.FrameVisible = true;
    sel.FrameBorder = true;
    sel.FrameWidth = width;
    sel.FrameHeight = height;
    sel.FrameLeft = s.StartX >= s.EndX ? s.EndX : s.StartX;
    sel.FrameTop = s.StartY >= s.EndY ? s.EndY : s.StartY;
    if (clipped && !block.isEmpty()) {
        sel.FrameLeft = static_cast<float>(block.left());
        sel.FrameTop = static_cast<float>(block.top());
        sel.FrameWidth = static_cast<float>(block.width());
        sel.FrameHeight = static_cast<float>(block.height());
    } else if (clipped) {
        sel.FrameWidth = sel.FrameHeight = 0;
        sel.FrameLeft = std::clamp(sel.FrameLeft, -kFrameReach, kFrameReach);
        sel.FrameTop = std::clamp(sel.FrameTop, -kFrameReach, kFrameReach);
    }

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

namespace {

// A press on the block, or the zero-length drag of a nudge. The first lift
// takes the block out of the backup; with Ctrl held the block stays at its
// old place too and the drag moves a copy. A mouse drag with Ctrl held
// leaves a lifted block in the backup where it lies, so that every such
// drag leaves a copy behind; a nudge moves the block alone.
void StartBlockDrag(Workspace& ws, float x, float y, bool copyLifted)
{
    DrawingState& s = ws.state;
    SelectionState& sel = ws.selection;
    sel.PressX = x;
    sel.PressY = y;
    sel.DragOriginLeft = sel.FrameLeft;
    sel.DragOriginTop = sel.FrameTop;
    sel.DragWidth = sel.FrameWidth;
    sel.DragHeight = sel.FrameHeight;
    sel.FrameBorder = false;
    if (!s.BlockLifted) {
        if (!s.CtrlHeld)
            PaintWhite(ws.canvas, BlockRect(sel));
        DivertBackup(ws);
    } else if (s.CtrlHeld && copyLifted) {
        DivertBackup(ws);
    }
    s.BlockDragging = true;
}

} // namespace

void BlockPress(Workspace& ws, MouseButton button, float x, float y)
{
    if (button == MouseButton::Left && !ws.state.BlockDragging)
        StartBlockDrag(ws, x, y, true);
}

namespace {

// The canvas as the backup with the block combined in at its new place. On a
// large canvas a whole restore per pointer move would cost far more than the
// block: when nothing but the previous move has touched the canvas or the
// backup since, putting back the rectangle that move wrote gives the same
// pixels. Any other change of either picture changes its cache key.
void DrawBlockAt(Workspace& ws, int left, int top, int width, int height)
{
    SelectionState& sel = ws.selection;
    if (sel.DrawnCanvasKey == ws.canvas.Image().cacheKey() &&
        sel.DrawnBackupKey == ws.Img_Copy.cacheKey())
        ws.canvas.RestoreRegion(ws.Img_Copy, sel.DrawnBlock);
    else
        RestoreWholeCanvas(ws);
    sel.DrawnBlock = AndInto(ws.canvas, sel.IMG_Select, left, top, width, height);
    sel.DrawnCanvasKey = ws.canvas.Image().cacheKey();
    sel.DrawnBackupKey = ws.Img_Copy.cacheKey();
}

void DrawDraggedBlock(Workspace& ws, float x, float y)
{
    DrawingState& s = ws.state;
    const SelectionState& sel = ws.selection;
    s.DeltaX = x - sel.PressX;
    s.DeltaY = y - sel.PressY;
    DrawBlockAt(ws, RoundHalfEven(sel.DragOriginLeft + s.DeltaX),
                RoundHalfEven(sel.DragOriginTop + s.DeltaY), RoundHalfEven(sel.DragWidth),
                RoundHalfEven(sel.DragHeight));
}

} // namespace

void BlockMove(Workspace& ws, float x, float y, bool leftDown)
{
    if (leftDown && ws.state.BlockDragging)
        DrawDraggedBlock(ws, x, y);
}

bool BlockRelease(Workspace& ws, MouseButton button, float x, float y)
{
    DrawingState& s = ws.state;
    SelectionState& sel = ws.selection;
    if (button == MouseButton::Left && s.BlockDragging) {
        s.BlockLifted = true;
        sel.FrameBorder = true;
        DrawDraggedBlock(ws, x, y);
        sel.FrameLeft = std::clamp(sel.DragOriginLeft + s.DeltaX, -kFrameReach, kFrameReach);
        sel.FrameTop = std::clamp(sel.DragOriginTop + s.DeltaY, -kFrameReach, kFrameReach);
        s.BlockMoved = true;
        s.BlockDragging = false;
        return false;
    }
    return button == MouseButton::Right;
}

void NudgeBlock(Workspace& ws, int dx, int dy)
{
    SelectionState& sel = ws.selection;
    if (!sel.FrameVisible)
        return;
    if (!ws.state.BlockDragging)
        StartBlockDrag(ws, sel.FrameLeft, sel.FrameTop, false);
    BlockRelease(ws, MouseButton::Left, sel.FrameLeft, sel.FrameTop);
    sel.FrameLeft += static_cast<float>(dx);
    sel.FrameTop += static_cast<float>(dy);
    const QRect r = BlockRect(sel);
    DrawBlockAt(ws, r.left(), r.top(), r.width(), r.height());
}

bool CopyBlock(Workspace& ws, ClipboardPort& clipboard)
{
    if (!ws.selection.FrameVisible)
        return false;
    clipboard.Clear();
    // A selection without width or height puts nothing on the clipboard.
    if (!ws.selection.IMG_Select.isNull())
        clipboard.PutPicture(ws.selection.IMG_Select);
    ws.commands.OnCopy();
    return true;
}

// An unmoved block is painted white over exactly its own pixels; a moved one
// goes back to the backup, the canvas of the moment it was lifted.
void DeleteBlock(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    if (sel.FrameVisible) {
        if (ws.state.BlockMoved)
            RestoreWholeCanvas(ws);
        else
            PaintWhite(ws.canvas, BlockRect(sel));
        HideFrame(sel);
    }
    ws.commands.OnDelete();
}

void PasteBlock(Workspace& ws, const QImage& picture)
{
    SelectionState& sel = ws.selection;
    sel.FrameVisible = true;
    sel.FrameBorder = true;
    sel.IMG_Select = FlattenOnWhite(picture);
    const int w = sel.IMG_Select.width(), h = sel.IMG_Select.height();
    sel.FrameLeft = sel.FrameTop = 0;
    sel.FrameWidth = static_cast<float>(w);
    sel.FrameHeight = static_cast<float>(h);
    ws.state.BlockLifted = true;
    TakeBackup(ws);
    HoldBackup(ws);
    if (ws.canvas.Width() < w || ws.canvas.Height() < h)
        ws.canvas.Resize(std::max(ws.canvas.Width(), w), std::max(ws.canvas.Height(), h));
    AndInto(ws.canvas, sel.IMG_Select, 0, 0, w, h);
    ws.state.ImageChanged = true;
    ws.commands.OnPaste();
    // Turns and flips, where enabled, act on the pasted block rather than on
    // an earlier selection that is no longer shown.
    SetRotationSource(ws);
}

void CancelSelection(Workspace& ws)
{
    ws.selection.FrameVisible = false;
}

void SelectionFocusRegained(Workspace& ws)
{
    if (ws.selection.FrameVisible)
        HideFrame(ws.selection);
}

} // namespace lanqing
