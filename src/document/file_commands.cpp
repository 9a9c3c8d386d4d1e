#include "document/file_commands.h"

#include "document/files.h"
#include "workspace/questions.h"
#include "workspace/workspace.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace lanqing {

namespace {

// A block still selected belongs to the picture being replaced: the frame
// goes, with the commands that act on it, and so do the block's buffers.
void EndSelection(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    sel.FrameVisible = false;
    sel.FrameBorder = false;
    sel.IMG_Select = QImage();
    sel.IMG_Slt = QImage();
    sel.Rot = QImage();
    ws.commands.OnPictureReplaced();
}

// (The editor brings the backup up to date: an open text window redraws
// from it and must not bring back the picture thrown away.)
void ClearPicture(Workspace& ws)
{
    ws.canvas.Clear();
    ws.state.ImageChanged = false;
    ws.caption = kCaptionPrefix + QStringLiteral("新建图像");
    ws.documentFile.clear();
    ws.documentFormat.reset();
    EndSelection(ws);
}

// The format Save may write the opened file in again: what its first bytes
// say, for the formats the program writes.
std::optional<PictureFormat> WrittenFormatOf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(8);
    if (head.startsWith("BM"))
        return PictureFormat::Bmp;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    return std::nullopt;
}

// A save that only the editor can make, asked of a core that cannot.
QString NotSaved(const QString& path)
{
    return QStringLiteral("无法保存文件“%1”。").arg(path);
}

} // namespace

NewImageOutcome AskBeforeReplacing(Workspace& ws, UserQuestions* questions,
                                   const EditorSavers& savers)
{
    if (!ws.state.ImageChanged)
        return NewImageOutcome::Unchanged;
    switch (questions ? questions->AskSaveChanges(true) : Answer::No) {
    case Answer::Yes:
        return SaveImage(ws, questions, savers) ? NewImageOutcome::Saved
                                                : NewImageOutcome::NotSaved;
    case Answer::No:
        return NewImageOutcome::Discarded;
    case Answer::Cancel:
        break;
    }
    return NewImageOutcome::Cancelled;
}

NewImageOutcome NewImage(Workspace& ws, UserQuestions* questions, const EditorSavers& savers)
{
    const NewImageOutcome outcome = AskBeforeReplacing(ws, questions, savers);
    if (MayReplace(outcome))
        ClearPicture(ws);
    return outcome;
}

// The file is chosen before anything is replaced: a cancelled dialog or a
// file that cannot be read leaves the drawing where it was.
bool OpenImage(Workspace& ws, UserQuestions* questions, NewImageOutcome* newOutcome, QImage* loaded,
               const OpenRequest& request)
{
    const NewImageOutcome outcome = AskBeforeReplacing(ws, questions, request.savers);
    if (newOutcome)
        *newOutcome = outcome;
    if (!MayReplace(outcome) || !questions)
        return false;
    const std::optional<QString> chosen = request.path.isEmpty()
                                              ? questions->AskOpenFileName()
                                              : std::optional<QString>(request.path);
    if (!chosen)
        return false;
    QString error;
    const bool opened = request.openDrawing && IsDrawingFile(*chosen)
                            ? request.openDrawing(*chosen, &error)
                            : OpenPictureFile(ws, *chosen, &error, loaded);
    if (!opened)
        questions->ShowError(error);
    return opened;
}

namespace {

// Without a saver for every export, the finer PNGs still go through `scaled`.
bool SaveExport(const SaveTarget& target, const EditorSavers& savers, QString* error)
{
    if (savers.exported)
        return savers.exported(target, error);
    return target.scale > 1 && !target.transparent && target.format == PictureFormat::Png &&
           savers.scaled && savers.scaled(target.path, target.scale, error);
}

} // namespace

bool SaveImage(Workspace& ws, UserQuestions* questions, const EditorSavers& savers)
{
    if (ws.documentFile.isEmpty() || !ws.documentFormat)
        return SaveImageAs(ws, questions, savers);
    QString error;
    if (*ws.documentFormat == PictureFormat::Drawing) {
        if (savers.drawing && savers.drawing(ws.documentFile, &error))
            return true;
    } else if (SavePictureFile(ws, ws.documentFile, &error, *ws.documentFormat)) {
        return true;
    }
    if (questions)
        questions->ShowError(error.isEmpty() ? NotSaved(ws.documentFile) : error);
    return false;
}

bool SaveImageAs(Workspace& ws, UserQuestions* questions, const EditorSavers& savers)
{
    const std::optional<SaveTarget> target =
        questions ? questions->AskSaveTarget() : std::optional<SaveTarget>();
    if (!target) {
        ws.state.ImageChanged = true;
        return false;
    }
    QString error;
    if (IsExport(*target) || target->format == PictureFormat::Drawing) {
        const bool saved = target->format == PictureFormat::Drawing
                               ? savers.drawing && savers.drawing(target->path, &error)
                               : SaveExport(*target, savers, &error);
        if (!saved && error != kStoppedByUser)
            questions->ShowError(error.isEmpty() ? NotSaved(target->path) : error);
        return saved;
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
    ws.documentFile = QFileInfo(path).absoluteFilePath();
    ws.documentFormat = WrittenFormatOf(path);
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
    EndSelection(ws);
    ws.caption = kCaptionPrefix + name;
    // A picture that did not come from a file has no file to save to.
    ws.documentFile.clear();
    ws.documentFormat.reset();
    ws.state.ImageChanged = true;
    return true;
}

bool SavePictureFile(Workspace& ws, const QString& path, QString* error, PictureFormat format)
{
    if (!SavePicture(ws.canvas.Image(), path, format, error))
        return false;
    ws.caption = kCaptionPrefix + QFileInfo(path).absoluteFilePath();
    ws.documentFile = QFileInfo(path).absoluteFilePath();
    ws.documentFormat = format;
    return true;
}

// When the answer was Yes but nothing got saved (dialog cancelled, write
// failed), the window stays open: closing would throw away the picture the
// user just asked to keep.
bool CloseRequest(Workspace& ws, UserQuestions* questions, const EditorSavers& savers)
{
    if (!ws.state.ImageChanged)
        return true;
    const Answer answer = questions ? questions->AskSaveChanges(true) : Answer::Cancel;
    switch (answer) {
    case Answer::Yes:
        return SaveImage(ws, questions, savers);
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

} // namespace lanqing
