#include "editor/editor.h"

#include "accessories/pen_settings.h"
#include "accessories/text_tool.h"
#include "document/file_commands.h"
#include "document/files.h"
#include "document/history.h"
#include "interaction/tool_selection.h"
#include "selection/rotation.h"

#include <algorithm>

namespace lanqing {

Editor::Editor(UserQuestions* questions, ClipboardPort* clipboard, QObject* parent)
    : QObject(parent), questions_(questions), clipboard_(clipboard ? clipboard : &ownClipboard_)
{
}

void Editor::SetClipboard(ClipboardPort* clipboard)
{
    clipboard_ = clipboard ? clipboard : &ownClipboard_;
}

namespace {

// A resize, an open or a paste that grows the canvas leaves the backup at its
// old size. Restoring from it filled what it lacks with white and, after a
// shrink, would bring back pixels the canvas had cut off; the backup follows
// the canvas instead: cut where the canvas shrank, white where it grew.
void FitBackupToCanvas(Workspace& ws)
{
    const QSize size = ws.canvas.Image().size();
    if (ws.Img_Copy.isNull() || ws.Img_Copy.size() == size)
        return;
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(Qt::white);
    const QImage old = ws.Img_Copy.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(old.width(), size.width());
    for (int y = 0; y < std::min(old.height(), size.height()); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(old.constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(fitted.scanLine(y)));
    ws.Img_Copy = fitted;
}

} // namespace

void Editor::Flush()
{
    FitBackupToCanvas(ws_);
    const QRect area = ws_.canvas.TakeRepaint();
    if (!area.isEmpty())
        emit canvasChanged(area);
    emit stateChanged();
}

void Editor::Press(MouseButton button, float x, float y)
{
    CanvasPress(ws_, button, x, y);
    Flush();
}

void Editor::Move(float x, float y)
{
    CanvasMove(ws_, x, y);
    Flush();
}

void Editor::Release(MouseButton button, float x, float y)
{
    CanvasRelease(ws_, button, x, y);
    Flush();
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
    Flush();
}

void Editor::SelectPalette(int palette)
{
    lanqing::SelectPalette(ws_, palette);
    Flush();
}

void Editor::ChooseTool(int tool)
{
    lanqing::ChooseTool(ws_, tool);
    Flush();
}

void Editor::TypePicker(PickerBox box, const QString& text)
{
    ws_.picker.Type(box, text, ws_.state.CurrentTool);
    Flush();
}

void Editor::ChooseLineStyle(int button)
{
    lanqing::ChooseLineStyle(ws_, button);
    Flush();
}

void Editor::ChooseFillStyle(int button)
{
    lanqing::ChooseFillStyle(ws_, button);
    Flush();
}

void Editor::PickColour(Colour colour)
{
    lanqing::PickColour(ws_, colour);
    Flush();
}

void Editor::ChooseFont(const CanvasFont& font, Colour colour)
{
    lanqing::ChooseFont(ws_, font, colour);
    Flush();
}

bool Editor::ResizeCanvas(int width, int height)
{
    const bool ok = ws_.canvas.Resize(width, height);
    Flush();
    return ok;
}

void Editor::TextEntry(const QString& entry)
{
    TextEntryChanged(ws_, entry);
    Flush();
}

void Editor::TextSymbol(int index)
{
    TextSymbolClicked(ws_, index);
    Flush();
}

void Editor::TextSize(const QString& size)
{
    TextSizeChanged(ws_, size);
    Flush();
}

void Editor::TextOk()
{
    lanqing::TextOk(ws_);
    Flush();
}

void Editor::TextCancel()
{
    lanqing::TextCancel(ws_);
    Flush();
}

bool Editor::Undo()
{
    const bool done = lanqing::Undo(ws_);
    Flush();
    return done;
}

bool Editor::Redo()
{
    const bool done = lanqing::Redo(ws_);
    Flush();
    return done;
}

bool Editor::NewImage()
{
    const NewImageOutcome outcome = lanqing::NewImage(ws_, questions_);
    Flush();
    return outcome == NewImageOutcome::Discarded;
}

bool Editor::Open()
{
    const bool done = OpenImage(ws_, questions_);
    Flush();
    return done;
}

bool Editor::SaveImage()
{
    const bool done = lanqing::SaveImage(ws_, questions_);
    Flush();
    return done;
}

bool Editor::OpenFile(const QString& path, QString* error)
{
    const bool done = OpenPictureFile(ws_, path, error);
    Flush();
    return done;
}

bool Editor::SaveFile(const QString& path, QString* error, PictureFormat format)
{
    const bool done = SavePictureFile(ws_, path, error, format);
    Flush();
    return done;
}

bool Editor::CloseRequest()
{
    const bool mayClose = lanqing::CloseRequest(ws_, questions_);
    Flush();
    return mayClose;
}

void Editor::BlockPress(MouseButton button, float x, float y)
{
    lanqing::BlockPress(ws_, button, x, y);
    Flush();
}

void Editor::BlockMove(float x, float y, bool leftDown)
{
    lanqing::BlockMove(ws_, x, y, leftDown);
    Flush();
}

void Editor::BlockRelease(MouseButton button, float x, float y)
{
    const bool popup = lanqing::BlockRelease(ws_, button, x, y);
    Flush();
    if (popup)
        emit popupMenuRequested(x, y);
}

void Editor::KeyDown(Key key)
{
    if (key == Key::Ctrl)
        ws_.state.CtrlHeld = true;
}

// Arrow keys act on release, so holding one down moves the block once.
void Editor::KeyUp(Key key)
{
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
    Flush();
}

void Editor::Copy()
{
    CopyBlock(ws_, *clipboard_);
    Flush();
}

void Editor::Cut()
{
    CopyBlock(ws_, *clipboard_);
    DeleteBlock(ws_);
    Flush();
}

void Editor::Delete()
{
    DeleteBlock(ws_);
    Flush();
}

bool Editor::Paste()
{
    const QImage picture = clipboard_->HasPicture() ? clipboard_->Picture() : QImage();
    if (picture.isNull())
        return false;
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
    PasteBlock(ws_, picture);
    Flush();
    return true;
}

void Editor::CancelSelection()
{
    lanqing::CancelSelection(ws_);
    Flush();
}

void Editor::CanvasFocusGained()
{
    SelectionFocusRegained(ws_);
    Flush();
}

void Editor::FlipHorizontal()
{
    FlipBlock(ws_, true);
    Flush();
}

void Editor::FlipVertical()
{
    FlipBlock(ws_, false);
    Flush();
}

// New image leaves the turn commands and the block's source as they were, so
// a turn can put a block back onto a fresh canvas: that is a change of the
// picture, which New image, Open and closing must then offer to save.
bool Editor::Turn(int degrees)
{
    // Only an unchanged picture needs the comparison, and its copy.
    const QImage before = ws_.state.ImageChanged ? QImage() : ws_.canvas.Image();
    const bool turned = TurnBlock(ws_, degrees);
    if (turned && !before.isNull() && ws_.canvas.Image() != before)
        ws_.state.ImageChanged = true;
    if (!turned && questions_) {
        const int side = ws_.selection.RotSide;
        questions_->ShowError(
            QStringLiteral("图块太大，转动后要占 %1 × %2 像素，超出了画布的限度，无法转动。")
                .arg(side)
                .arg(side));
    }
    Flush();
    return turned;
}

void Editor::Label(float x, float y, const QString& text)
{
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

void Editor::WatchClipboard()
{
    const bool before = ws_.commands.Enabled(Command::Paste);
    ws_.commands.OnClipboardWatch(clipboard_->HasPicture());
    // The watch runs five times a second: only a change is worth a report.
    if (ws_.commands.Enabled(Command::Paste) != before)
        Flush();
}

} // namespace lanqing
