#pragma once

#include <QImage>
#include <QRect>

namespace lanqing {

struct Workspace;

// The backup (Workspace::Img_Copy) is a bitmap of its own that previews,
// block moves and the text window redraw from. It is brought up to date only
// where the canvas wrote since, so a press copies nothing. It holds the
// canvas as the last history step left it, except while a selected or pasted
// block holds it: then it keeps what the block's moves redraw from, and the
// last step's pixels where it departs from them are kept aside (the patch).

// Gathers the canvas's writes since the last look: where it may differ from
// the backup and from the last step.
void NoteCanvasWrites(Workspace& ws);
// The canvas holds the last step's state: the backup becomes the canvas
// (copying only where they may differ) and is no longer held.
void TakeBackup(Workspace& ws);
// From now until the next TakeBackup the backup stays what the selected
// block's moves redraw from (a selection, a paste).
void HoldBackup(Workspace& ws);
// The backup takes the canvas where the canvas wrote since (a lifted block's
// place painted white), keeping the last step's pixels there aside.
void DivertBackup(Workspace& ws);
// The canvas becomes the backup again, rewriting only where they may differ.
void RestoreFromBackup(Workspace& ws);

// The last step's pixels of the bitmap rectangle `r` (the backup with the
// patch over it).
QImage CommittedPixels(const Workspace& ws, const QRect& r);
// The bitmap size of the last step's state.
QSize CommittedSize(const Workspace& ws);
// A step was made: the canvas is the last step's state. `changed` is the
// bitmap rectangle it changed, `changedPixels` the canvas's pixels there
// when at hand.
void SettleBackup(Workspace& ws, const QRect& changed, const QImage& changedPixels = QImage());

// Copies the rectangle `r` of `from` into `to` at the same place (both 32-bit).
void CopyPixels(const QImage& from, QImage& to, const QRect& r);

} // namespace lanqing
