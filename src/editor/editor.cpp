#include "editor/editor.h"

#include "accessories/pen_settings.h"
#include "accessories/text_tool.h"
#include "document/files.h"
#include "interaction/tool_selection.h"

#include <QFileInfo>

namespace lanqing {

namespace {
const QString kCaptionPrefix = QStringLiteral("※岚青※～～");
} // namespace

Editor::Editor(UserQuestions* questions, ClipboardPort* clipboard, QObject* parent)
    : QObject(parent), questions_(questions), clipboard_(clipboard ? clipboard : &ownClipboard_)
{
}

void Editor::SetClipboard(ClipboardPort* clipboard)
{
    clipboard_ = clipboard ? clipboard : &ownClipboard_;
}

void Editor::Flush()
{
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

void Editor::ResizeCanvas(int width, int height)
{
    ws_.canvas.Resize(width, height);
    Flush();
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
    return false;
}
bool Editor::Redo()
{
    return false;
}

bool Editor::NewImage()
{
    if (!ws_.state.ImageChanged)
        return false;
    const Answer answer = questions_ ? questions_->AskSaveChanges(false) : Answer::No;
    if (answer == Answer::Yes) {
        SaveImage();
        return false;
    }
    ws_.canvas.Clear();
    ws_.state.ImageChanged = false;
    ws_.caption = kCaptionPrefix + QStringLiteral("新建图像");
    ws_.selection.FrameVisible = false;
    Flush();
    return true;
}

bool Editor::Open()
{
    NewImage();
    if (!questions_)
        return false;
    const std::optional<QString> path = questions_->AskOpenFileName();
    if (!path)
        return false;
    QString error;
    if (!OpenFile(*path, &error)) {
        questions_->ShowError(error);
        return false;
    }
    return true;
}

bool Editor::SaveImage()
{
    const std::optional<QString> path =
        questions_ ? questions_->AskSaveFileName() : std::optional<QString>();
    if (!path) {
        ws_.state.ImageChanged = true;
        Flush();
        return false;
    }
    QString error;
    if (!SaveFile(*path, &error)) {
        if (questions_)
            questions_->ShowError(error);
        return false;
    }
    return true;
}

bool Editor::OpenFile(const QString& path, QString* error)
{
    const QImage picture = LoadPicture(path, error);
    if (picture.isNull())
        return false;
    ws_.canvas.ReplaceWith(picture);
    ws_.caption = kCaptionPrefix + QFileInfo(path).absoluteFilePath();
    ws_.state.ImageChanged = true;
    Flush();
    return true;
}

bool Editor::SaveFile(const QString& path, QString* error)
{
    if (!SavePictureBmp(ws_.canvas.Image(), path, error))
        return false;
    ws_.caption = kCaptionPrefix + QFileInfo(path).absoluteFilePath();
    Flush();
    return true;
}

// When the answer was Yes but nothing got saved (dialog cancelled, write
// failed), the window stays open: closing would throw away the picture the
// user just asked to keep.
bool Editor::CloseRequest()
{
    if (!ws_.state.ImageChanged)
        return true;
    const Answer answer = questions_ ? questions_->AskSaveChanges(true) : Answer::Cancel;
    switch (answer) {
    case Answer::Yes:
        return SaveImage();
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

void Editor::BlockPress(MouseButton, float, float) {}
void Editor::BlockMove(float, float) {}
void Editor::BlockRelease(MouseButton button, float x, float y)
{
    if (button == MouseButton::Right)
        emit popupMenuRequested(x, y);
}
void Editor::KeyDown(Key key)
{
    if (key == Key::Ctrl)
        ws_.state.CtrlHeld = true;
}
void Editor::KeyUp(Key key)
{
    if (key == Key::Ctrl)
        ws_.state.CtrlHeld = false;
}
void Editor::Copy() {}
void Editor::Cut() {}
void Editor::Delete() {}
bool Editor::Paste()
{
    return false;
}
void Editor::CancelSelection()
{
    ws_.selection.FrameVisible = false;
    Flush();
}
void Editor::CanvasFocusGained() {}
void Editor::FlipHorizontal() {}
void Editor::FlipVertical() {}
void Editor::Turn(int) {}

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
