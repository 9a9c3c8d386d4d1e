#include "history/history.h"

#include "workspace/backup.h"

#include "platform/file_system.h"
#include "selection/selection.h"
#include "workspace/workspace.h"

#include <QImageWriter>

namespace lanqing {

// A link planted at the name is replaced, never written through, and a reader
// never sees half a picture. The snapshot is not worth waiting for the disk.
bool WriteUndoSnapshotFile(const QImage& picture)
{
    return WriteFileWhole(
               kUndoSnapshotName,
               [&](QIODevice& file) { return QImageWriter(&file, "bmp").write(picture); },
               ExistingName::Replace, false) == 0;
}

namespace {

// A picture that Undo or Redo brings back may be one that New image threw
// away: it must not be lost on the next New image, Open or close.
void MarkChangedUnlessSame(Workspace& ws, const QImage& before)
{
    if (ws.canvas.Image() != before)
        ws.state.ImageChanged = true;
}

} // namespace

// Redo restores the snapshot kept in memory: the file may be unwritable or
// left over from another run. Writing it is a courtesy that may fail quietly.
bool Undo(Workspace& ws)
{
    if (!ws.commands.Enabled(Command::Undo))
        return false;
    ws.UndoSnapshot = ws.canvas.Image().copy();
    if (ws.WritesUndoFile)
        WriteUndoSnapshotFile(ws.UndoSnapshot);
    ws.canvas.ReplaceWith(ws.UndoPicture);
    // The block is back where it stood: the frame would go on marking a
    // place it has left. The selection ends as with a canvas press.
    if (ws.UndoEndsSelection)
        EndSelectionByCanvasPress(ws);
    MarkChangedUnlessSame(ws, ws.UndoSnapshot);
    ws.commands.OnUndo();
    return true;
}

bool Redo(Workspace& ws)
{
    if (!ws.commands.Enabled(Command::Redo))
        return false;
    TakeBackup(ws);
    ws.canvas.ReplaceWith(ws.UndoSnapshot);
    MarkChangedUnlessSame(ws, ws.Img_Copy);
    ws.commands.OnRedo();
    return true;
}

} // namespace lanqing
