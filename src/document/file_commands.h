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

// New image, Open and Save as the menus run them, asking through `questions`
// (no questions: the save question is answered No and no dialog yields a
// file). Failures to read or write are shown through ShowError and change
// neither the canvas, the caption nor ImageChanged.
NewImageOutcome NewImage(Workspace& ws, UserQuestions* questions);
// New image, then the open dialog. Stops when the user asked to save and
// nothing was saved, so that the picture to keep is not replaced.
// `outcome` receives that of the New image step, `loaded` the picture opened.
bool OpenImage(Workspace& ws, UserQuestions* questions, NewImageOutcome* outcome = nullptr,
               QImage* loaded = nullptr);
// Writes an export (see IsExport) to the target; false with the reason.
using ScaledSaver = std::function<bool(const SaveTarget& target, QString* error)>;
// An export chosen in the dialog (a finer or transparent PNG, SVG, PDF) goes
// through `saveScaled` and leaves the caption as it was: it is not the
// picture's file.
bool SaveImage(Workspace& ws, UserQuestions* questions, const ScaledSaver& saveScaled = {});
// The same without dialogs; `error` names the file and the reason.
bool OpenPictureFile(Workspace& ws, const QString& path, QString* error, QImage* loaded = nullptr);
// What opening does with the picture once it is read: the canvas grows to
// hold it and shows it; `name` becomes the caption.
bool PlacePicture(Workspace& ws, const QImage& picture, const QString& name, QString* error);
bool SavePictureFile(Workspace& ws, const QString& path, QString* error,
                     PictureFormat format = PictureFormat::Bmp);
// Close request of the main window: true when the window may close.
bool CloseRequest(Workspace& ws, UserQuestions* questions);

} // namespace lanqing
