#include "selection/rotation.h"

#include "document/history.h"
#include "editor/workspace.h"

#include <cmath>

namespace lanqing {

void EnableRotationItems(Workspace& ws, bool enable)
{
    ws.commands.SetRotationEnabled(enable);
}

void PrepareRotation(Workspace& ws, bool enable)
{
    EnableRotationItems(ws, enable);
    if (enable)
        SetRotationSource(ws);
}

void SetRotationSource(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    ws.state.RotationAngle = 0;
    sel.SltLeft = sel.FrameLeft;
    sel.SltTop = sel.FrameTop;
    sel.IMG_Slt = sel.IMG_Select;
    sel.Rot = QImage();
    const int w = sel.IMG_Slt.width(), h = sel.IMG_Slt.height();
    sel.RotSide = RoundHalfEven(std::sqrt(double(h) * h + double(w) * w));
    // The render maps the square's pixel (side div 2) onto the source's
    // (w div 2, h div 2); placing the square by those same whole pixels puts
    // every source pixel back on its own place at a total angle of 0, for odd
    // and even sides alike.
    const QRect block = BlockRect(sel);
    sel.RotatedLeft = static_cast<float>(block.left() + w / 2 - sel.RotSide / 2);
    sel.RotatedTop = static_cast<float>(block.top() + h / 2 - sel.RotSide / 2);
}

// A destination pixel is sampled whenever its nearest source pixel lies inside
// the block, the outermost rows and columns included, so that a turn there
// and back keeps the block's edge.
void RenderRotation(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    const QImage source = sel.IMG_Slt.convertToFormat(QImage::Format_RGB32);
    const int side = sel.RotSide;
    QImage rot;
    if (side > 0) {
        rot = QImage(side, side, QImage::Format_RGB32);
        rot.fill(Canvas::ToRgb(kWhite));
    }
    if (rot.isNull() || source.isNull()) {
        sel.Rot = rot;
        return;
    }
    const double t = ws.state.RotationAngle * 3.1416 / 180;
    const double cosT = std::cos(t), sinT = std::sin(t);
    const int halfW = side / 2, halfH = side / 2;
    const int w = source.width(), h = source.height();
    const int cx = w / 2, cy = h / 2;
    for (int j = 0; j < side; ++j) {
        QRgb* dst = reinterpret_cast<QRgb*>(rot.scanLine(j));
        const int dy = j - halfH;
        for (int i = 0; i < side; ++i) {
            const int dx = i - halfW;
            const double sx = cx + dx * cosT + dy * sinT;
            const double sy = cy + dy * cosT - dx * sinT;
            const int rx = RoundHalfEven(sx), ry = RoundHalfEven(sy);
            if (rx >= 0 && rx < w && ry >= 0 && ry < h)
                dst[i] = reinterpret_cast<const QRgb*>(source.constScanLine(ry))[rx];
        }
    }
    sel.Rot = rot;
}

// The block's first place is painted white only while the backup still holds
// the block there: once lifted, the backup is the canvas without it (or, after
// a Ctrl-drag, with the original that has to stay).
void CommitRotation(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    RestoreWholeCanvas(ws);
    if (!ws.state.BlockLifted)
        PaintWhite(ws.canvas, QRect(RoundHalfEven(sel.SltLeft), RoundHalfEven(sel.SltTop),
                                    sel.IMG_Slt.width(), sel.IMG_Slt.height()));
    sel.FrameWidth = sel.FrameHeight = static_cast<float>(sel.Rot.width());
    if (!ws.state.BlockMoved) {
        sel.FrameLeft = sel.RotatedLeft;
        sel.FrameTop = sel.RotatedTop;
    }
    sel.IMG_Select = sel.Rot;
    const QRect r = BlockRect(sel);
    AndInto(ws.canvas, sel.Rot, r.left(), r.top(), r.width(), r.height());
    sel.Rot = QImage();
}

bool TurnBlock(Workspace& ws, int degrees)
{
    // The turned block is a square as wide as the block's diagonal; one
    // larger than a canvas may be is refused before anything is allocated.
    const int side = ws.selection.RotSide;
    if (!Canvas::SizeAllowed(side, side))
        return false;
    RememberBeforeBlockAction(ws);
    ws.state.RotationAngle += degrees;
    RenderRotation(ws);
    CommitRotation(ws);
    return true;
}

// Painting the place white and combining the mirrored block leaves exactly the
// mirrored block there, so the block image is mirrored directly (which also
// keeps the parts of it that hang over the canvas edge).
void FlipBlock(Workspace& ws, bool horizontal)
{
    SelectionState& sel = ws.selection;
    if (!sel.FrameVisible)
        return;
    RememberBeforeBlockAction(ws);
    const QRect r = BlockRect(sel);
    RestoreWholeCanvas(ws);
    PaintWhite(ws.canvas, r);
    sel.IMG_Select = sel.IMG_Select.mirrored(horizontal, !horizontal);
    AndInto(ws.canvas, sel.IMG_Select, r.left(), r.top(), r.width(), r.height());
    sel.IMG_Slt = sel.IMG_Slt.mirrored(horizontal, !horizontal);
    ws.state.RotationAngle = -ws.state.RotationAngle;
}

} // namespace lanqing
