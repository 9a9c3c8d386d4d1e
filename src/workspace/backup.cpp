#include "workspace/backup.h"

#include "workspace/workspace.h"

#include <algorithm>

namespace lanqing {

void CopyPixels(const QImage& from, QImage& to, const QRect& r)
{
    const QRect area = r.intersected(from.rect()).intersected(to.rect());
    if (area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(y)) + area.left(),
                    area.width(), reinterpret_cast<QRgb*>(to.scanLine(y)) + area.left());
}

namespace {

bool SameBitmapSize(const Workspace& ws)
{
    return ws.Img_Copy.size() == ws.canvas.Image().size() &&
           ws.Img_Copy.format() == QImage::Format_RGB32;
}

// The backup as a bitmap of its own, however the canvas got its bitmap.
void CopyWholeCanvas(Workspace& ws)
{
    ws.Img_Copy = ws.canvas.Image().convertToFormat(QImage::Format_RGB32).copy();
    ws.BackupStale = QRect();
}

void ClearPatch(Workspace& ws)
{
    ws.BackupPatch = QImage();
    ws.BackupPatchRect = QRect();
}

// The patch grows to hold the last step's pixels of `r` too.
void KeepAside(Workspace& ws, const QRect& r)
{
    const QRect area = r.intersected(ws.Img_Copy.rect());
    if (area.isEmpty() || ws.BackupPatchRect.contains(area))
        return;
    const QRect grown = ws.BackupPatchRect.united(area);
    ws.BackupPatch = CommittedPixels(ws, grown);
    ws.BackupPatchRect = grown;
}

} // namespace

void NoteCanvasWrites(Workspace& ws)
{
    const QRect written = ws.canvas.TakeWritten();
    ws.BackupStale |= written;
    ws.Uncommitted |= written;
}

void TakeBackup(Workspace& ws)
{
    NoteCanvasWrites(ws);
    if (!SameBitmapSize(ws)) {
        CopyWholeCanvas(ws);
    } else {
        const QRect r = ws.BackupStale.united(ws.BackupPatchRect);
        CopyPixels(ws.canvas.Image(), ws.Img_Copy, r);
    }
    ws.BackupStale = QRect();
    ClearPatch(ws);
    ws.BackupHeld = false;
}

void HoldBackup(Workspace& ws)
{
    ws.BackupHeld = true;
}

void DivertBackup(Workspace& ws)
{
    NoteCanvasWrites(ws);
    if (!SameBitmapSize(ws)) {
        CopyWholeCanvas(ws);
        return;
    }
    KeepAside(ws, ws.BackupStale);
    CopyPixels(ws.canvas.Image(), ws.Img_Copy, ws.BackupStale);
    ws.BackupStale = QRect();
}

void RestoreFromBackup(Workspace& ws)
{
    NoteCanvasWrites(ws);
    if (!SameBitmapSize(ws)) {
        ws.canvas.RestoreRegion(ws.Img_Copy, ws.canvas.Image().rect());
    } else {
        ws.canvas.RestoreRegion(ws.Img_Copy, ws.BackupStale);
        ws.BackupStale = QRect();
    }
    // The restore's own writes are the canvas's again: they count as changes
    // of the step, not of the backup.
    ws.Uncommitted |= ws.canvas.TakeWritten();
}

QImage CommittedPixels(const Workspace& ws, const QRect& r)
{
    // The patch as it is: shared, not copied (a block turned again and again).
    if (r == ws.BackupPatchRect && !r.isEmpty())
        return ws.BackupPatch;
    QImage out(r.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    const QRect inside = r.intersected(ws.Img_Copy.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(ws.Img_Copy.constScanLine(y)) + inside.left(),
                    inside.width(),
                    reinterpret_cast<QRgb*>(out.scanLine(y - r.top())) + inside.left() - r.left());
    const QRect patched = r.intersected(ws.BackupPatchRect);
    for (int y = patched.top(); y <= patched.bottom(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(
                        ws.BackupPatch.constScanLine(y - ws.BackupPatchRect.top())) +
                        patched.left() - ws.BackupPatchRect.left(),
                    patched.width(),
                    reinterpret_cast<QRgb*>(out.scanLine(y - r.top())) + patched.left() - r.left());
    return out;
}

QSize CommittedSize(const Workspace& ws)
{
    return ws.Img_Copy.size();
}

// A held backup keeps what the block redraws from: the new state goes into
// the patch. Otherwise the backup takes the canvas where either changed.
void SettleBackup(Workspace& ws, const QRect& changed, const QImage& changedPixels)
{
    ws.Uncommitted = QRect();
    if (!ws.BackupHeld) {
        TakeBackup(ws);
        return;
    }
    if (!SameBitmapSize(ws)) {
        // A held backup follows a resize: cut where the canvas shrank, white
        // where it grew.
        QImage fitted(ws.canvas.Image().size(), QImage::Format_RGB32);
        fitted.fill(0xFFFFFFFFu);
        CopyPixels(ws.Img_Copy, fitted, fitted.rect());
        ws.Img_Copy = fitted;
        ws.BackupStale = ws.BackupStale.intersected(fitted.rect());
    }
    const QRect area = ws.BackupPatchRect.united(changed).intersected(ws.Img_Copy.rect());
    // Nothing changed: the patch already holds the last step's pixels.
    if (changed.isEmpty() && area == ws.BackupPatchRect && !ws.BackupPatch.isNull())
        return;
    if (area == changed && changedPixels.size() == changed.size())
        ws.BackupPatch = changedPixels; // the step's own picture, shared
    else
        ws.BackupPatch = area.isEmpty() ? QImage() : ws.canvas.Image().copy(area);
    ws.BackupPatchRect = area;
}

} // namespace lanqing
