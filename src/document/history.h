#pragma once

#include <QImage>
#include <QString>

namespace lanqing {

struct Workspace;

// The snapshot file that Undo leaves in the current directory.
inline const QString kUndoSnapshotName = QStringLiteral("Undo_Img.tmp");

// One step of history. UndoPicture holds the canvas before the latest change;
// Undo keeps the canvas it replaces as what Redo brings back. Both return
// false (and change nothing) while their command is disabled. A picture they
// change is a change of the drawing, which New image, Open and closing then
// ask to save.
bool Undo(Workspace& ws);
bool Redo(Workspace& ws);

// The canvas as it is now becomes the backup that previews redraw from and
// the picture Undo returns to (a canvas press, a selection, a paste, Redo).
void TakeBackup(Workspace& ws);
// An action on the selected block (drag, nudge, flip, turn, delete) is about
// to change the canvas. The block's moves redraw from a backup without the
// block, so the history keeps the canvas as it is now, with the block where
// it stands; Undo returns there and ends the selection.
void RememberBeforeBlockAction(Workspace& ws);

// Writes the picture as a BMP to Undo_Img.tmp in the current directory,
// replacing the name atomically; a link planted at that name is replaced,
// never written through. False when the file could not be written.
bool WriteUndoSnapshotFile(const QImage& picture);

} // namespace lanqing
