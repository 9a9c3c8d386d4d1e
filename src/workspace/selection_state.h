#pragma once

#include <QImage>
#include <QRect>

namespace lanqing {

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

} // namespace lanqing
