#pragma once

namespace lanqing {

struct Workspace;

// The canvas as it is now becomes the backup that previews redraw from and
// the picture Undo returns to (a canvas press, a selection, a paste, Redo).
void TakeBackup(Workspace& ws);
// An action on the selected block (drag, nudge, flip, turn, delete) is about
// to change the canvas. The block's moves redraw from a backup without the
// block, so the history keeps the canvas as it is now, with the block where
// it stands; Undo returns there and ends the selection.
void RememberBeforeBlockAction(Workspace& ws);

} // namespace lanqing
