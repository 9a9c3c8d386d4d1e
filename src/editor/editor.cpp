#include "editor/editor.h"

#include "accessories/pen_settings.h"
#include "accessories/text_tool.h"
#include "document/file_commands.h"
#include "document/files.h"
#include "history/history.h"
#include "history/record_snapshot.h"
#include "history/scaled_export.h"
#include "interaction/tool_selection.h"
#include "selection/rotation.h"
#include "selection/selection.h"
#include "workspace/backup.h"

#include <algorithm>
#include <array>

namespace lanqing {

Editor::Editor(UserQuestions* questions, ClipboardPort* clipboard, QObject* parent)
    : QObject(parent), questions_(questions), clipboard_(clipboard ? clipboard : &ownClipboard_)
{
    MarkScriptStart(false);
}

void Editor::SetClipboard(ClipboardPort* clipboard)
{
    clipboard_ = clipboard ? clipboard : &ownClipboard_;
}

namespace {

using N = ActionRecord;

QString At(const char* command, float x, float y)
{
    return QStringLiteral("%1 %2 %3").arg(QLatin1StringView(command), N::Number(x), N::Number(y));
}

bool PathMatters(int tool)
{
    return tool == kFreehandTool || tool == kEraserTool;
}

// What Copy puts on the clipboard, read from the block rather than from a
// system clipboard that may answer slowly.
QImage CopiedBlock(const Workspace& ws)
{
    return ws.selection.FrameVisible ? ws.selection.IMG_Select : QImage();
}

bool SamePixels(const QImage& a, const QImage& b)
{
    return !a.isNull() && !b.isNull() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void Editor::Note(const QString& line)
{
    ++actions_;
    if (recording_)
        record_.Add(line);
}

void Editor::RestartRecord(bool always)
{
    if (!recording_ || !restarts_)
        return;
    if (!always && !record_.Overflowed() && record_.Growth() <= record_.RestartBytes())
        return;
    if (!replayers_ || !QuietForSnapshot(ws_))
        return;
    // After a snapshot that did not give the state exactly the next try
    // waits a while: each try replays the snapshot.
    if (!always && actionsToNextTry_ > 0) {
        --actionsToNextTry_;
        return;
    }
    if (std::optional<std::vector<ActionRecord::Entry>> snapshot = SnapshotOf(ws_, *replayers_)) {
        record_.Restart(std::move(*snapshot));
        // The snapshot gives the present state, not the steps behind it.
        history_.Forget();
        stepStart_ = record_.Here();
        MarkScriptStart(false);
        lastCopy_ = QImage(); // a later paste carries its picture
        actionsToNextTry_ = 0;
    } else {
        actionsToNextTry_ = 64;
    }
}

void Editor::CommitStep(bool nudge, bool always)
{
    const bool busy =
        ws_.state.IsDrawing || ws_.state.BlockDragging || ws_.text.Window == TextWindowState::Shown;
    if (busy && !always)
        return;
    StepOrigin origin;
    origin.generation = record_.Generation();
    origin.firstEntry = stepStart_.generation == origin.generation ? stepStart_.count : 0;
    origin.endEntry = record_.Count();
    origin.nudge = nudge;
    origin.actionAt = actions_;
    if (history_.KeepsSteps() && recording_)
        origin.script = ScriptSinceStart();
    const bool made = history_.Commit(ws_, origin);
    stepStart_ = record_.Here();
    if (made)
        MarkScriptStart(true);
}

// The next step's lines start here, in the state the editor is in now.
void Editor::MarkScriptStart(bool follows)
{
    scriptStart_ = record_.Here();
    scriptFollows_ = follows;
    if (history_.KeepsSteps() && recording_)
        CaptureStart(ws_, &nextStart_);
}

void Editor::CommitAsOpened()
{
    CommitStep(false, true);
    history_.MarkSaved(ws_);
    TakeBackup(ws_);
}

void Editor::StartHistory(bool changed)
{
    CommitStep(false, true);
    history_.Forget();
    MarkScriptStart(false);
    ws_.state.ImageChanged = changed;
    if (!changed)
        history_.MarkSaved(ws_);
    Flush();
}

void Editor::Flush(bool nudge)
{
    CommitStep(nudge);
    ws_.commands.OnHistory(history_.CanUndo(), history_.CanRedo());
    RestartRecord(false);
    const QRect area = ws_.canvas.TakeRepaint();
    if (!area.isEmpty())
        emit canvasChanged(area);
    emit stateChanged();
}

void Editor::Press(MouseButton button, float x, float y)
{
    // The press makes the canvas the backup: what it shows is a step first
    // (the text of an open text window clicked away from, or the previews of
    // a drag whose release went to another window, which the new drag would
    // otherwise take into its backup as a picture no step holds).
    if (!ws_.state.BlockDragging)
        CommitStep(false, true);
    if (button == MouseButton::Left && ws_.state.CurrentTool > 0)
        Note(At("press", x, y));
    CanvasPress(ws_, button, x, y);
    Flush();
}

void Editor::Move(float x, float y)
{
    if (recording_ && ws_.state.IsDrawing && ws_.state.CurrentTool > 0) {
        if (PathMatters(ws_.state.CurrentTool))
            record_.AddMove(x, y);
        else
            record_.SetPendingMove(x, y, false);
    }
    CanvasMove(ws_, x, y);
    Flush();
}

void Editor::Release(MouseButton button, float x, float y)
{
    const bool drawing = ws_.state.IsDrawing && ws_.state.CurrentTool >= 1;
    if (drawing)
        Note(At("release", x, y));
    const bool menu = button == MouseButton::Right && !ws_.state.IsDrawing;
    CanvasRelease(ws_, button, x, y);
    Flush();
    if (menu && clipboard_->HasPicture()) {
        // The menu's Paste may not have seen the clipboard's picture yet.
        WatchClipboard();
        emit canvasMenuRequested(x, y);
    }
}

void Editor::Drag(Pt from, Pt to)
{
    Press(MouseButton::Left, from.x, from.y);
    Move(to.x, to.y);
    Release(MouseButton::Left, to.x, to.y);
}

void Editor::ClickToolButton(int button)
{
    lanqing::ClickToolButton(ws_, button);
    if (button >= 1 && button <= kButtonsPerPalette)
        Note(QStringLiteral("tool %1").arg(ws_.state.CurrentTool));
    Flush();
}

void Editor::SelectPalette(int palette)
{
    lanqing::SelectPalette(ws_, palette);
    if (palette >= 0 && palette < kPaletteCount)
        Note(QStringLiteral("palette %1").arg(palette));
    Flush();
}

void Editor::ChooseTool(int tool)
{
    lanqing::ChooseTool(ws_, tool);
    Note(QStringLiteral("tool %1").arg(std::max(tool, 0)));
    Flush();
}

void Editor::TypePicker(PickerBox box, const QString& text)
{
    ws_.picker.Type(box, text, ws_.state.CurrentTool);
    // The boxes up to this one, as they read after the validation: typing
    // a valid text again leaves it as it is.
    QString line = QStringLiteral("picker");
    for (PickerBox b : {PickerBox::SP, PickerBox::SZ, PickerBox::CS}) {
        line += u' ' + ws_.picker.Text(b).trimmed();
        if (b == box)
            break;
    }
    Note(line);
    Flush();
}

void Editor::ChooseLineStyle(int button)
{
    lanqing::ChooseLineStyle(ws_, button);
    if (button >= 1 && button <= 6)
        Note(QStringLiteral("line-style %1").arg(button));
    Flush();
}

void Editor::ChooseFillStyle(int button)
{
    lanqing::ChooseFillStyle(ws_, button);
    if (button >= 1 && button <= 8)
        Note(QStringLiteral("fill-style %1").arg(button));
    Flush();
}

void Editor::PickColour(Colour colour)
{
    lanqing::PickColour(ws_, colour);
    Note(QStringLiteral("color %1").arg(ActionRecord::ColourWord(colour)));
    Flush();
}

void Editor::ChooseFont(const CanvasFont& font, Colour colour)
{
    lanqing::ChooseFont(ws_, font, colour);
    Note(ActionRecord::FontLine(font, colour));
    Flush();
}

bool Editor::ResizeCanvas(int width, int height)
{
    const bool ok = ws_.canvas.Resize(width, height);
    if (ok)
        Note(QStringLiteral("canvas %1 %2").arg(ws_.canvas.Width()).arg(ws_.canvas.Height()));
    Flush();
    return ok;
}

void Editor::TextEntry(const QString& entry)
{
    if (ws_.text.Window == TextWindowState::Shown)
        Note(ActionRecord::PlainText(entry)
                 ? QStringLiteral("text-entry %1").arg(entry)
                 : QStringLiteral("text-entry-encoded %1").arg(ActionRecord::EncodeText(entry)));
    TextEntryChanged(ws_, entry);
    Flush();
}

void Editor::TextSymbol(int index)
{
    if (ws_.text.Window == TextWindowState::Shown && index >= 0 && index < kTextSymbolCount)
        Note(QStringLiteral("text-symbol %1").arg(index));
    TextSymbolClicked(ws_, index);
    Flush();
}

void Editor::TextSize(const QString& size)
{
    const bool shown = ws_.text.Window == TextWindowState::Shown;
    TextSizeChanged(ws_, size);
    // The box as corrected reads back the same and sets the same size.
    if (shown)
        Note(QStringLiteral("text-size %1").arg(ws_.text.SizeText.trimmed()));
    Flush();
}

void Editor::TextOk()
{
    if (ws_.text.Window == TextWindowState::Shown)
        Note(QStringLiteral("text-ok"));
    lanqing::TextOk(ws_);
    Flush();
}

void Editor::TextCancel()
{
    if (ws_.text.Window == TextWindowState::Shown)
        Note(QStringLiteral("text-cancel"));
    lanqing::TextCancel(ws_);
    Flush();
}

bool Editor::Undo()
{
    // A press held down owns the canvas until its release: a step taken back
    // under it would be drawn over by the next move and lost from the history.
    if (ws_.state.IsDrawing || ws_.state.BlockDragging)
        return false;
    CommitStep();
    const bool done = history_.Undo(ws_);
    if (done) {
        Note(QStringLiteral("undo"));
        MarkScriptStart(false);
    }
    Flush();
    return done;
}

bool Editor::Redo()
{
    if (ws_.state.IsDrawing || ws_.state.BlockDragging)
        return false;
    CommitStep();
    const bool done = history_.Redo(ws_);
    if (done) {
        Note(QStringLiteral("redo"));
        MarkScriptStart(false);
    }
    Flush();
    return done;
}

bool Editor::NewImage()
{
    bool exported = false;
    const NewImageOutcome outcome = lanqing::NewImage(ws_, questions_, Savers(&exported));
    const bool cleared = MayReplace(outcome);
    if (cleared) {
        // The replay clears too, whether or not its picture counts as changed
        // (a save is not in the record): the answer is there if it asks.
        Note(QStringLiteral("answer no"));
        Note(QStringLiteral("new"));
        CommitAsOpened();
    }
    Flush();
    return cleared;
}

bool Editor::Open()
{
    return OpenChosenFile(QString());
}

// The picture opened covers the whole canvas: the drawing replaced and the
// opened picture are one step, as a replay of the picture line gives. A
// drawing file brings its own record and history instead.
bool Editor::OpenChosenFile(const QString& path)
{
    NewImageOutcome outcome = NewImageOutcome::Unchanged;
    QImage loaded;
    bool exported = false, drawing = false;
    OpenRequest request{path,
                        [this, &drawing](const QString& file, QString* error) {
                            drawing = OpenDrawingFile(file, error);
                            return drawing;
                        },
                        Savers(&exported)};
    const bool done = OpenImage(ws_, questions_, &outcome, &loaded, request);
    if (drawing)
        return true;
    if (done) {
        ++actions_;
        if (recording_)
            record_.AddPicture(QStringLiteral("picture"), loaded);
        CommitAsOpened();
    } else if (outcome == NewImageOutcome::Saved && !exported) {
        history_.MarkSaved(ws_);
    }
    Flush();
    return done;
}

EditorSavers Editor::Savers(bool* exported)
{
    EditorSavers savers;
    savers.scaled = [this, exported](const QString& path, int scale, QString* error) {
        *exported = true;
        return SaveScaled(path, scale, error);
    };
    savers.drawing = [this](const QString& path, QString* error) {
        return WriteDrawing(path, error);
    };
    savers.exported = [this, exported](const SaveTarget& target, QString* error) {
        *exported = true;
        return SaveExport(target, error);
    };
    return savers;
}

bool Editor::SaveImage()
{
    return SaveWith(false);
}

bool Editor::SaveImageAs()
{
    return SaveWith(true);
}

// A picture saved is unchanged; a cancelled or failed save, and an export,
// leave the mark as it was.
bool Editor::SaveWith(bool asking)
{
    const bool changedBefore = ws_.state.ImageChanged;
    bool exported = false;
    const EditorSavers savers = Savers(&exported);
    const bool done = asking ? lanqing::SaveImageAs(ws_, questions_, savers)
                             : lanqing::SaveImage(ws_, questions_, savers);
    if (done && !exported)
        history_.MarkSaved(ws_);
    else
        ws_.state.ImageChanged = changedBefore;
    Flush();
    return done;
}

bool Editor::OpenFile(const QString& path, QString* error)
{
    if (IsDrawingFile(path))
        return OpenDrawingFile(path, error);
    QImage loaded;
    const bool done = OpenPictureFile(ws_, path, error, &loaded);
    if (done) {
        ++actions_;
        if (recording_)
            record_.AddPicture(QStringLiteral("picture"), loaded);
        CommitAsOpened();
    }
    Flush();
    return done;
}

bool Editor::OpenPicture(const QImage& picture, QString* error)
{
    const bool done = PlacePicture(ws_, picture, QStringLiteral("图片"), error);
    if (done) {
        ++actions_;
        if (recording_)
            record_.AddPicture(QStringLiteral("picture"), picture);
        CommitAsOpened();
    }
    Flush();
    return done;
}

bool Editor::SaveFile(const QString& path, QString* error, PictureFormat format)
{
    const bool done = SavePictureFile(ws_, path, error, format);
    if (done)
        history_.MarkSaved(ws_);
    Flush();
    return done;
}

bool Editor::SaveScaled(const QString& path, int scale, QString* error)
{
    ScaledPicture out;
    QString why;
    // The window shows the replay's progress with "取消" once it lasts; a
    // cancelled export writes nothing, not even a temporary file.
    const std::unique_ptr<Progress> progress =
        questions_ ? questions_->StartProgress(QStringLiteral("正在保存更精细的图像……")) : nullptr;
    const bool done =
        RenderScaled(record_, ws_.canvas.Image(), scale, replayers_, &out, &why, progress.get()) &&
        SavePicture(out.picture, path, PictureFormat::Png, &why);
    if (!done) {
        // A cancelled export is no failure to report.
        if (error)
            *error = out.cancelled ? kStoppedByUser : why;
        return false;
    }
    if (questions_)
        for (const QString& note : out.notes)
            questions_->ShowNote(note);
    return true;
}

bool Editor::CloseRequest()
{
    bool exported = false;
    const bool mayClose = lanqing::CloseRequest(ws_, questions_, Savers(&exported));
    Flush();
    return mayClose;
}

void Editor::BlockPress(MouseButton button, float x, float y)
{
    if (button == MouseButton::Left && !ws_.state.BlockDragging)
        Note(At("block-press", x, y));
    lanqing::BlockPress(ws_, button, x, y);
    Flush();
}

void Editor::BlockMove(float x, float y, bool leftDown)
{
    if (recording_ && leftDown && ws_.state.BlockDragging)
        record_.SetPendingMove(x, y, true);
    lanqing::BlockMove(ws_, x, y, leftDown);
    Flush();
}

void Editor::BlockRelease(MouseButton button, float x, float y)
{
    if (button == MouseButton::Left && ws_.state.BlockDragging)
        Note(At("block-release", x, y));
    const bool popup = lanqing::BlockRelease(ws_, button, x, y);
    Flush();
    if (popup)
        emit popupMenuRequested(x, y);
}

void Editor::KeyDown(Key key)
{
    if (key == Key::Ctrl) {
        Note(QStringLiteral("key CtrlDown"));
        ws_.state.CtrlHeld = true;
    }
}

// Arrow keys act on release, so holding one down moves the block once.
void Editor::KeyUp(Key key)
{
    static const std::array<const char*, 9> kNames = {
        "Left", "Right", "Up", "Down", "Delete", "Backspace", "Decimal", "CtrlUp", nullptr};
    const char* name = kNames[static_cast<std::size_t>(key)];
    const bool nudge = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
    if (name && (!nudge || ws_.selection.FrameVisible))
        Note(QStringLiteral("key %1").arg(QLatin1StringView(name)));
    switch (key) {
    case Key::Ctrl:
        ws_.state.CtrlHeld = false;
        return;
    case Key::Left:
        NudgeBlock(ws_, -1, 0);
        break;
    case Key::Right:
        NudgeBlock(ws_, 1, 0);
        break;
    case Key::Up:
        NudgeBlock(ws_, 0, -1);
        break;
    case Key::Down:
        NudgeBlock(ws_, 0, 1);
        break;
    case Key::Delete:
    case Key::Backspace:
    case Key::Decimal:
        DeleteBlock(ws_);
        break;
    case Key::Other:
        return;
    }
    Flush(nudge);
}

// Without a block (Ctrl+C on the canvas reaches here while Copy is
// disabled) the clipboard keeps what it holds.
void Editor::Copy()
{
    const QByteArray svg = BlockAsVector(); // from the record before this line joins it
    Note(QStringLiteral("copy"));
    if (CopyBlock(ws_, *clipboard_)) {
        lastCopy_ = CopiedBlock(ws_);
        if (!svg.isEmpty() && !lastCopy_.isNull())
            clipboard_->PutPictureWithVector(lastCopy_, svg);
    }
    Flush();
}

void Editor::Cut()
{
    const QByteArray svg = BlockAsVector();
    Note(QStringLiteral("cut"));
    if (CopyBlock(ws_, *clipboard_)) {
        lastCopy_ = CopiedBlock(ws_);
        if (!svg.isEmpty() && !lastCopy_.isNull())
            clipboard_->PutPictureWithVector(lastCopy_, svg);
    }
    DeleteBlock(ws_);
    Flush();
}

void Editor::Delete()
{
    Note(QStringLiteral("delete"));
    DeleteBlock(ws_);
    Flush();
}

bool Editor::Paste()
{
    if (!clipboard_->HasPicture())
        return false;
    // Paste is offered: a picture that cannot be had is said, never passed over.
    const QImage picture = clipboard_->Picture();
    if (picture.isNull()) {
        const QString why = clipboard_->PictureProblem();
        if (questions_)
            questions_->ShowError(why.isEmpty() ? QStringLiteral("剪贴板上没有可以粘贴的图像。")
                                                : why);
        return false;
    }
    const int grownWidth = std::max(picture.width(), ws_.canvas.Width());
    const int grownHeight = std::max(picture.height(), ws_.canvas.Height());
    if (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide ||
        !Canvas::SizeAllowed(grownWidth, grownHeight)) {
        if (questions_)
            questions_->ShowError(QStringLiteral("剪贴板上的图像太大（%1 × %2），无法粘贴。")
                                      .arg(picture.width())
                                      .arg(picture.height()));
        return false;
    }
    // A picture this editor copied is on the replay's clipboard too; one
    // from another program travels with the record.
    if (recording_ && !SamePixels(picture, lastCopy_))
        record_.AddPicture(QStringLiteral("clipboard"), picture);
    Note(QStringLiteral("paste"));
    PasteBlock(ws_, picture);
    Flush();
    return true;
}

void Editor::PutOnClipboard(const QImage& picture)
{
    clipboard_->PutPicture(picture);
    WatchClipboard();
}

void Editor::CancelSelection()
{
    if (ws_.selection.FrameVisible)
        Note(QStringLiteral("cancel-selection"));
    lanqing::CancelSelection(ws_);
    Flush();
}

void Editor::CanvasFocusGained()
{
    if (ws_.selection.FrameVisible)
        Note(QStringLiteral("canvas-focus"));
    SelectionFocusRegained(ws_);
    Flush();
}

void Editor::FlipHorizontal()
{
    if (ws_.selection.FrameVisible)
        Note(QStringLiteral("flip-h"));
    FlipBlock(ws_, true);
    Flush();
}

void Editor::FlipVertical()
{
    if (ws_.selection.FrameVisible)
        Note(QStringLiteral("flip-v"));
    FlipBlock(ws_, false);
    Flush();
}

bool Editor::Turn(int degrees)
{
    const bool turned = TurnBlock(ws_, degrees);
    const int size = std::abs(degrees);
    if (!turned) {
        if (questions_) {
            const int side = ws_.selection.RotSide;
            questions_->ShowError(
                QStringLiteral("图块太大，转动后要占 %1 × %2 像素，超出了画布的限度，无法转动。")
                    .arg(side)
                    .arg(side));
        }
    } else if (size == 1 || size == 30 || size == 45 || size == 60 || size == 90) {
        Note(QStringLiteral("%1%2").arg(degrees > 0 ? "cw" : "ccw").arg(size));
    } else if (recording_) {
        record_.MarkUnrepeatable(QStringLiteral("a turn by %1 degrees").arg(degrees));
    }
    Flush();
    return turned;
}

void Editor::Label(float x, float y, const QString& text)
{
    if (ActionRecord::PlainText(text) && !text.isEmpty())
        Note(QStringLiteral("label %1 %2 %3").arg(N::Number(x), N::Number(y), text));
    else if (recording_ && !text.isEmpty())
        record_.MarkUnrepeatable(QStringLiteral("a label the script cannot carry"));
    ws_.canvas.TextOutA(RoundHalfEven(x), RoundHalfEven(y), text, TextByteCountOf(text));
    Flush();
}

void Editor::ToggleGuides()
{
    ws_.commands.SetChecked(Command::Guides, !ws_.commands.Checked(Command::Guides));
    Flush();
}

void Editor::ToggleHatch()
{
    ws_.commands.SetChecked(Command::Hatch, !ws_.commands.Checked(Command::Hatch));
    Flush();
}

void Editor::ToggleColourPalette()
{
    ws_.commands.SetChecked(Command::ForeColor, !ws_.commands.Checked(Command::ForeColor));
    Flush();
}

void Editor::ZoomChanged(bool largest, bool smallest, bool gridZoom)
{
    ws_.commands.OnZoomChanged(largest, smallest, gridZoom);
    emit stateChanged();
}

void Editor::TogglePixelGrid()
{
    ws_.commands.SetChecked(Command::PixelGrid, !ws_.commands.Checked(Command::PixelGrid));
    emit stateChanged();
}

void Editor::WatchClipboard()
{
    const bool before = ws_.commands.Enabled(Command::Paste);
    ws_.commands.OnClipboardWatch(clipboard_->HasPicture());
    // The watch runs five times a second: only a change is worth a report.
    if (ws_.commands.Enabled(Command::Paste) != before)
        Flush();
}

} // namespace lanqing
