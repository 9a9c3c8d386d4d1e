#include "document/file_commands.h"

#include "document/files.h"
#include "workspace/questions.h"
#include "workspace/workspace.h"

#include <QFileInfo>

#include <algorithm>

namespace lanqing {

NewImageOutcome NewImage(Workspace& ws, UserQuestions* questions)
{
    if (!ws.state.ImageChanged)
        return NewImageOutcome::Unchanged;
    const Answer answer = questions ? questions->AskSaveChanges(false) : Answer::No;
    if (answer == Answer::Cancel)
        return NewImageOutcome::Cancelled;
    if (answer == Answer::Yes)
        return SaveImage(ws, questions) ? NewImageOutcome::Saved : NewImageOutcome::NotSaved;
    ws.canvas.Clear();
    ws.state.ImageChanged = false;
    ws.caption = kCaptionPrefix + QStringLiteral("新建图像");
    ws.selection.FrameVisible = false;
    return NewImageOutcome::Discarded;
}

bool OpenImage(Workspace& ws, UserQuestions* questions, NewImageOutcome* newOutcome, QImage* loaded)
{
    const NewImageOutcome outcome = NewImage(ws, questions);
    if (newOutcome)
        *newOutcome = outcome;
    if (outcome == NewImageOutcome::NotSaved || outcome == NewImageOutcome::Cancelled)
        return false;
    if (!questions)
        return false;
    const std::optional<QString> path = questions->AskOpenFileName();
    if (!path)
        return false;
    QString error;
    if (!OpenPictureFile(ws, *path, &error, loaded)) {
        questions->ShowError(error);
        return false;
    }
    return true;
}

bool SaveImage(Workspace& ws, UserQuestions* questions, const ScaledSaver& saveScaled)
{
    const std::optional<SaveTarget> target =
        questions ? questions->AskSaveTarget() : std::optional<SaveTarget>();
    if (!target) {
        ws.state.ImageChanged = true;
        return false;
    }
    QString error;
    if (IsExport(*target)) {
        if (saveScaled && saveScaled(*target, &error))
            return true;
        questions->ShowError(error);
        return false;
    }
    if (!SavePictureFile(ws, target->path, &error, target->format)) {
        questions->ShowError(error);
        return false;
    }
    return true;
}

// The canvas grows to hold the whole picture (never shrinks), as Paste does,
// so that saving it back writes all of it.
bool OpenPictureFile(Workspace& ws, const QString& path, QString* error, QImage* loaded)
{
    const QImage picture = LoadPicture(path, error, Canvas::kMaxPixels);
    if (picture.isNull())
        return false;
    if (!PlacePicture(ws, picture, QFileInfo(path).absoluteFilePath(), error))
        return false;
    if (loaded)
        *loaded = picture;
    return true;
}

bool PlacePicture(Workspace& ws, const QImage& picture, const QString& name, QString* error)
{
    const int width = std::max(picture.width(), ws.canvas.Width());
    const int height = std::max(picture.height(), ws.canvas.Height());
    // A picture that fills the whole canvas is shared rather than copied.
    if (picture.size() != QSize(width, height) || !ws.canvas.TakePicture(picture)) {
        if (!ws.canvas.Resize(width, height)) {
            if (error)
                *error = CannotOpen(name, TooLarge(picture.width(), picture.height()));
            return false;
        }
        if (ws.canvas.Scale() == 1) {
            // Every pixel is written, from the picture or white beyond it: one
            // pass over the canvas instead of whitening it first.
            const QRect whole = ws.canvas.Image().rect();
            ws.canvas.RestoreRegion(picture, whole);
            ws.canvas.AddDamage(whole);
        } else {
            // A finer canvas has no finer version of the picture: it is enlarged smoothly.
            ws.canvas.ReplaceWith(ws.canvas.Enlarged(picture));
        }
    }
    // A block still selected belongs to the picture replaced. (The editor
    // brings the backup up to date, so that the text window and block moves
    // do not put the old picture back.)
    ws.selection.FrameVisible = false;
    ws.caption = kCaptionPrefix + name;
    ws.state.ImageChanged = true;
    return true;
}

bool SavePictureFile(Workspace& ws, const QString& path, QString* error, PictureFormat format)
{
    if (!SavePicture(ws.canvas.Image(), path, format, error))
        return false;
    ws.caption = kCaptionPrefix + QFileInfo(path).absoluteFilePath();
    return true;
}

// When the answer was Yes but nothing got saved (dialog cancelled, write
// failed), the window stays open: closing would throw away the picture the
// user just asked to keep.
bool CloseRequest(Workspace& ws, UserQuestions* questions)
{
    if (!ws.state.ImageChanged)
        return true;
    const Answer answer = questions ? questions->AskSaveChanges(true) : Answer::Cancel;
    switch (answer) {
    case Answer::Yes:
        return SaveImage(ws, questions);
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

} // namespace lanqing
