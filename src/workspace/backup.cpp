#include "workspace/backup.h"

#include "workspace/workspace.h"

namespace lanqing {

void TakeBackup(Workspace& ws)
{
    ws.Img_Copy = ws.canvas.Image();
    ws.UndoPicture = ws.Img_Copy;
    ws.UndoEndsSelection = false;
}

void RememberBeforeBlockAction(Workspace& ws)
{
    ws.UndoPicture = ws.canvas.Image();
    ws.UndoEndsSelection = true;
}

} // namespace lanqing
