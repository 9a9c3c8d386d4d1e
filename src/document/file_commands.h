#pragma once

#include "workspace/picture_format.h"

#include <QImage>
#include <QString>

#include <functional>

namespace lanqing {

struct Workspace;
class UserQuestions;

inline const QString kCaptionPrefix = QStringLiteral("※岚青※～～");

// The answer to the save question asked before the picture is replaced.
enum class NewImageOutcome
{
    Unchanged, // nothing to save: no question
    Saved,     // answered Yes, and saved
    Discarded, // answered No
    NotSaved,  // answered Yes, but the dialog was cancelled or the write failed
    Cancelled, // the question was dismissed
};

// Whether the picture may be replaced after that answer.
inline bool MayReplace(NewImageOutcome outcome)
{
    return outcome == NewImageOutcome::Unchanged || outcome == NewImageOutcome::Saved ||
           outcome == NewImageOutcome::Discarded;
}

// Writes a PNG drawn `scale` times finer to `path`; false with the reason.
using ScaledSaver = std::function<bool(const QString& path, int scale, QString* error)>;
// The error a saver gives when the user stopped it: nothing to report.
inline const QString kStoppedByUser = QStringLiteral("（已取消）");
// Writes the drawing file (the record of the drawing) to `path`; false with
// the reason.
using DrawingSaver = std::function<bool(const QString& path, QString* error)>;
// Writes any export (see IsExport): a finer or transparent PNG, an SVG or
// PDF picture; false with the reason.
using ExportSaver = std::function<bool(const SaveTarget& target, QString* error)>;
// What a save may write that only the editor can: the canvas's own pixels
// are written here, the finer PNGs and the drawing file by these.
struct EditorSavers
{
    ScaledSaver scaled;
    DrawingSaver drawing;
    ExportSaver exported; // none: only the finer PNGs, through `scaled`
};
// Opens the drawing file at `path` (one that IsDrawingFile accepts); false
// with the reason, and nothing changed.
using DrawingOpener = std::function<bool(const QString& path, QString* error)>;

// The save question before the picture is replaced, with Yes, No and
// Cancel; asked only while the picture counts as changed.
NewImageOutcome AskBeforeReplacing(Workspace& ws, UserQuestions* questions,
                                   const EditorSavers& savers = {});
// New image as the menus run it (no questions: the save question is
// answered No and no dialog yields a file): the question, then the canvas
// turns white at its size unless the answer keeps the picture. Failures to
// read or write are shown through ShowError and change neither the canvas,
// the caption nor ImageChanged.
NewImageOutcome NewImage(Workspace& ws, UserQuestions* questions, const EditorSavers& savers = {});
// Open: the save question, then the open dialog (or `path`, a file chosen
// already, as a dropped one), then the picture replaces the canvas. Nothing
// changes unless a picture is actually opened. `outcome` receives the
// question's, `loaded` the picture opened. A drawing file, known by its
// content, goes to `openDrawing` and leaves `loaded` null.
struct OpenRequest
{
    QString path;              // chosen already; empty: the open dialog asks
    DrawingOpener openDrawing; // none: a drawing file is refused as a picture
    EditorSavers savers;
};
bool OpenImage(Workspace& ws, UserQuestions* questions, NewImageOutcome* outcome = nullptr,
               QImage* loaded = nullptr, const OpenRequest& request = {});
// Save: to the file last saved or opened when its format is one the
// program writes, without a dialog; otherwise as SaveImageAs.
bool SaveImage(Workspace& ws, UserQuestions* questions, const EditorSavers& savers = {});
// Save as: always through the dialog. An export chosen there (a finer or
// transparent PNG, SVG, PDF) goes through `savers.exported` and leaves the
// caption and the picture's file as they were. The drawing file goes through `savers.drawing`.
bool SaveImageAs(Workspace& ws, UserQuestions* questions, const EditorSavers& savers = {});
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
