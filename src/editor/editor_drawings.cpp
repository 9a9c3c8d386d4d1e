/*
 * Opens and saves drawing files, which hold the action record as script text, and moves a whole
 * drawing from one editor into another. Opening plays the file into this editor through the
 * player, and saving writes the record's script but refuses when the record cannot reproduce the
 * picture. After a successful open or save, the workspace is named after the file and the history
 * is marked saved. TakeDrawing swaps in another editor's workspace, record, history and step
 * marks, while this window keeps its own view settings.
 */
#include "editor/editor.h"

#include "document/files.h"

#include <QFileInfo>

#include <utility>

namespace lanqing {

namespace {

// Save writes the drawing file again, without the dialog.
void NameDrawingFile(Workspace& ws, const QString& path)
{
    // The absolute path is stored, so a relative path shows in full in the caption and becomes the
    // document file that later saves write.
    ws.caption = kCaptionPrefix + QFileInfo(path).absoluteFilePath();
    ws.documentFile = QFileInfo(path).absoluteFilePath();
    ws.documentFormat = PictureFormat::Drawing;
}

} // namespace

bool Editor::OpenDrawingFile(const QString& path, QString* error)
{
    // This reason is reported when there is no player; otherwise PlayFile gets the chance to fill
    // in its own.
    QString why = QStringLiteral("这里不能打开图稿。");
    if (!player_ || !player_->PlayFile(path, *this, &why)) {
        if (error)
            *error = CannotOpen(path, why);
        return false;
    }
    NameDrawingFile(ws_, path);
    history_.MarkSaved(ws_);
    Flush();
    return true;
}

bool Editor::WriteDrawing(const QString& path, QString* error)
{
    if (!record_.Usable()) {
        if (error)
            *error = QStringLiteral("无法保存图稿“%1”：这幅图的记录不能再现它（%2）。")
                         .arg(path, record_.Problem());
        return false;
    }
    if (!SaveDrawingText(record_.ScriptText(), path, error))
        return false;
    NameDrawingFile(ws_, path);
    return true;
}

bool Editor::SaveDrawing(const QString& path, QString* error)
{
    // Unlike WriteDrawing, this marks the history saved on success, and it flushes whether or not
    // the write worked.
    const bool done = WriteDrawing(path, error);
    if (done)
        history_.MarkSaved(ws_);
    Flush();
    return done;
}

void Editor::TakeDrawing(Editor& from)
{
    Workspace taken = std::exchange(from.ws_, Workspace());
    // The aids shown and the clipboard watch are the window's, not the drawing's.
    for (Command c : {Command::Guides, Command::Hatch, Command::ForeColor, Command::StepList})
        taken.commands.SetChecked(c, ws_.commands.Checked(c));
    taken.commands.OnClipboardWatch(ws_.commands.Enabled(Command::Paste));
    taken.guideX = ws_.guideX;
    taken.guideY = ws_.guideY;
    ws_ = std::move(taken);
    // Restart bytes and history budget are this editor's settings, so they are read before the
    // swap and set again on the taken record and history.
    const qint64 restartBytes = record_.RestartBytes();
    record_ = std::exchange(from.record_, ActionRecord());
    record_.SetRestartBytes(restartBytes);
    const qint64 budget = history_.Budget();
    history_ = std::exchange(from.history_, UndoHistory());
    history_.SetBudget(budget);
    stepStart_ = std::exchange(from.stepStart_, ActionRecord::Mark());
    scriptStart_ = std::exchange(from.scriptStart_, ActionRecord::Mark());
    scriptFollows_ = from.scriptFollows_;
    nextStart_ = std::exchange(from.nextStart_, StepScript());
    actions_ = std::exchange(from.actions_, 0);
    // A later paste carries its picture: the record's own clipboard is the
    // drawing's, not this editor's.
    lastCopy_ = QImage();
    actionsToNextTry_ = 0;
    emit drawingReplaced();
    Flush();
    emit canvasChanged(ws_.canvas.Image().rect());
}

void Editor::MarkRecovered()
{
    history_.MarkUnsaved(ws_);
    ws_.caption = kCaptionPrefix + QStringLiteral("恢复的图像");
    Flush();
}

} // namespace lanqing
