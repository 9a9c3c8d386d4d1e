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

// Writes the picture as a BMP to Undo_Img.tmp in the current directory,
// replacing the name atomically; a link planted at that name is replaced,
// never written through. False when the file could not be written.
bool WriteUndoSnapshotFile(const QImage& picture);

} // namespace lanqing
