#pragma once

#include <QByteArray>
#include <QString>

namespace lanqing {

class Editor;

// Plays a drawing file (".lqs", a recovery file): a script of the batch
// language, run from the program's start state as the user drew it, so that
// the drawing comes back with its history. The script language lives above
// the editor: the batch mode implements this, and whoever makes an editor
// hands one in (the window, the batch runner, the tests), as with the
// replayers.
class DrawingPlayer
{
  public:
    virtual ~DrawingPlayer() = default;
    // Runs `script` on a fresh editor; when every line ran, `into` takes
    // that drawing with its history (Editor::TakeDrawing). Otherwise false,
    // `error` naming the line ("NAME:LINE: reason") and `into` as it was.
    // A drawing file may neither read nor write other files.
    virtual bool Play(const QByteArray& script, const QString& name, Editor& into,
                      QString* error) = 0;
    // The same for the drawing file at `path`, read only when it is an
    // ordinary file within the batch mode's limits.
    virtual bool PlayFile(const QString& path, Editor& into, QString* error) = 0;
};

} // namespace lanqing
