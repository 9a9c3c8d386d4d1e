#pragma once

#include "workspace/picture_format.h"

#include <QImage>
#include <QString>

#include <functional>

namespace lanqing {

struct Workspace;
class UserQuestions;

inline const QString kCaptionPrefix = QStringLiteral("※岚青※～～");

enum class NewImageOutcome
{
    Unchanged, // nothing to save: the canvas stays as it is
    Saved,     // answered Yes and saved; the drawing stays on the canvas
    NotSaved,  // answered Yes, but the dialog was cancelled or the write failed
    Discarded, // answered No: the canvas is white
    Cancelled, // the question was dismissed
};

// Writes a PNG drawn `scale` times finer to `path`; false with the reason.
using ScaledSaver = std::function<bool(const QString& path, int scale, QString* error)>;
// Writes the drawing file (the record of the drawing) to `path`; false with the reason.
using DrawingSaver = std::function<bool(const QString& path, QString* error)>;
// What a save may write that only the editor can: the canvas's own pixels
// are written here, the finer PNGs and the drawing file by these.
struct EditorSavers
{
    ScaledSaver scaled;
    DrawingSaver drawing;
};
// Opens the drawing file at `path` (one that IsDrawingFile accepts); false
// with the reason.
using DrawingOpener = std::function<bool(const QString& path, QString* error)>;

// New image, Open and Save as the menus run them, asking through `questions`
// (no questions: the save question is answered No and no dialog yields a
// file). Failures to read or write are shown through ShowError and change
// neither the canvas, the caption nor ImageChanged.
NewImageOutcome NewImage(Workspace& ws, UserQuestions* questions, const EditorSavers& savers = {});
// New image, then the open dialog. Stops when the user asked to save and
// nothing was saved, so that the picture to keep is not replaced.
// `outcome` receives that of the New image step, `loaded` the picture
// opened. A drawing file, known by its content, goes to `openDrawing` and
// leaves `loaded` null.
bool OpenImage(Workspace& ws, UserQuestions* questions, NewImageOutcome* outcome = nullptr,
               QImage* loaded = nullptr, const DrawingOpener& openDrawing = {},
               const EditorSavers& savers = {});
// A finer PNG chosen in the dialog goes through `savers.scaled` and leaves
// the caption as it was: it is an export, not the picture's file. The
// drawing file goes through `savers.drawing`.
bool SaveImage(Workspace& ws, UserQuestions* questions, const EditorSavers& savers = {});
// The same without dialogs; `error` names the file and the reason.
bool OpenPictureFile(Workspace& ws, const QString& path, QString* error, QImage* loaded = nullptr);
// What opening does with the picture once it is read: the canvas grows to
// hold it and shows it; `name` becomes the caption.
bool PlacePicture(Workspace& ws, const QImage& picture, const QString& name, QString* error);
bool SavePictureFile(Workspace& ws, const QString& path, QString* error,
                     PictureFormat format = PictureFormat::Bmp);
// Close request of the main window: true when the window may close.
bool CloseRequest(Workspace& ws, UserQuestions* questions, const EditorSavers& savers = {});

} // namespace lanqing
