/*
 * Builds a snapshot of the editor as record entries: script lines that set the colours and font,
 * restore a hidden text window and a nudged block, bring back the picture and canvas size, start
 * the history afresh, and finally set tool, palette, picker and styles. SnapshotWriter keeps its
 * lines in call order, so the order of its calls is the order of the script. SnapshotOf writes a
 * snapshot only when the editor is quiet. It then replays the snapshot on a fresh replayer and
 * keeps it only if the result matches the live workspace. StateEntries gives the same lines
 * without the pictures, split where the pictures would go.
 */
#include "history/record_snapshot.h"

#include "history/replayer.h"
#include "workspace/workspace.h"

#include <utility>

namespace lanqing {

namespace {

using Entry = ActionRecord::Entry;

} // namespace

// SnapshotOf gives no snapshot unless this holds: no drawing or block drag under way, no visible
// selection frame, no shown text window, and none of Copy, Cut, Delete or FlipH enabled.
bool QuietForSnapshot(const Workspace& ws)
{
    const CommandStates& c = ws.commands;
    return !ws.state.IsDrawing && !ws.state.BlockDragging && !ws.selection.FrameVisible &&
           ws.text.Window != TextWindowState::Shown && !c.Enabled(Command::Copy) &&
           !c.Enabled(Command::Cut) && !c.Enabled(Command::Delete) && !c.Enabled(Command::FlipH);
}

namespace {

bool AllWhite(const QImage& image)
{
    // The alpha byte is forced to full before each compare, so a pixel's own alpha plays no part.
    const QRgb white = Canvas::ToRgb(kWhite);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) != white)
                return false;
    }
    return true;
}

// Compares only the name, size and the bold, italic and underline flags.
bool SameFont(const CanvasFont& a, const CanvasFont& b)
{
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
           a.Underline == b.Underline;
}

class SnapshotWriter
{
  public:
    void Line(const QString& text) { entries.push_back({Entry::Kind::Line, 0, 0, text, {}}); }
    void Picture(const QImage& p)
    {
        entries.push_back({Entry::Kind::Picture, 0, 0, QStringLiteral("picture"), p});
    }

    // The hidden text window keeps its entry and size for its next use.
    void TextWindow(const TextToolState& t)
    {
        // Only a hidden window writes lines; a shown one never reaches here through SnapshotOf,
        // and any other state writes nothing.
        if (t.Window != TextWindowState::Hidden)
            return;
        Line(QStringLiteral("tool 3"));
        Line(QStringLiteral("press 0 0"));
        Line(QStringLiteral("text-size %1").arg(t.SizeText.trimmed()));
        // An entry that would not read back exactly as typed goes with %XX escapes instead.
        Line(ActionRecord::PlainText(t.Entry)
                 ? QStringLiteral("text-entry %1").arg(t.Entry)
                 : QStringLiteral("text-entry-encoded %1").arg(ActionRecord::EncodeText(t.Entry)));
        Line(QStringLiteral("text-ok"));
    }

    // A nudged block: what a later paste and delete go by.
    void BlockMoved()
    {
        Line(QStringLiteral("tool 1"));
        Line(QStringLiteral("drag 0 0 1 1"));
        Line(QStringLiteral("key Right"));
    }

    // The picture as opened, then the history starting afresh with the
    // changed mark as it is.
    void Pictures(const Workspace& ws)
    {
        // An all-white canvas gets no picture entry; only the canvas line follows.
        const QImage& canvas = ws.canvas.Image();
        if (!AllWhite(canvas))
            Picture(canvas);
        Line(QStringLiteral("canvas %1 %2").arg(ws.canvas.Width()).arg(ws.canvas.Height()));
        Line(QStringLiteral("history-start %1")
                 .arg(ws.state.ImageChanged ? QStringLiteral("changed")
                                            : QStringLiteral("unchanged")));
    }

    // The colours, and the font at the text window's start size: the text
    // window's lines that follow set the size the canvas font has now.
    void ColoursAndFont(const Workspace& ws)
    {
        Line(QStringLiteral("color %1").arg(ActionRecord::ColourWord(ws.canvas.FillColor)));
        // The copy keeps the live font untouched while its size is set to the text window's start
        // size.
        CanvasFont font = ws.canvas.Font;
        font.Size = ws.text.StartSize;
        Line(ActionRecord::FontLine(font, ws.canvas.ForeColor));
    }

    void ToolAndPen(const Workspace& ws)
    {
        Line(QStringLiteral("palette %1").arg(ws.state.CurrentPalette));
        // Tool 0 writes no tool line.
        if (ws.state.CurrentTool > 0)
            Line(QStringLiteral("tool %1").arg(ws.state.CurrentTool));
        Line(QStringLiteral("picker %1 %2 %3")
                 .arg(ws.picker.Text(PickerBox::SP).trimmed(),
                      ws.picker.Text(PickerBox::SZ).trimmed(),
                      ws.picker.Text(PickerBox::CS).trimmed()));
        Line(QStringLiteral("line-style %1").arg(ws.lineStyleButton));
        Line(QStringLiteral("fill-style %1").arg(ws.fillStyleButton));
        // A held Ctrl is given back as a key press.
        if (ws.state.CtrlHeld)
            Line(QStringLiteral("key CtrlDown"));
    }

    std::vector<Entry> entries;
};

} // namespace

// Equal only when the bitmap, pen, fill and font match, along with the drawing flags, the enabled
// commands outside the exceptions below, the three picker texts, the text tool's state and the
// style and sample buttons.
bool SameDrawingState(const Workspace& a, const Workspace& b)
{
    const Canvas &ca = a.canvas, &cb = b.canvas;
    if (ca.Image() != cb.Image() || ca.ForeColor != cb.ForeColor || ca.DrawStyle != cb.DrawStyle ||
        ca.DrawWidth != cb.DrawWidth || ca.FillStyle != cb.FillStyle ||
        ca.FillColor != cb.FillColor || !SameFont(ca.Font, cb.Font))
        return false;
    const DrawingState &sa = a.state, &sb = b.state;
    if (sa.CurrentTool != sb.CurrentTool || sa.CurrentPalette != sb.CurrentPalette ||
        sa.PenStyle != sb.PenStyle || sa.PenWidth != sb.PenWidth ||
        sa.ImageChanged != sb.ImageChanged || sa.BlockMoved != sb.BlockMoved ||
        sa.CtrlHeld != sb.CtrlHeld)
        return false;
    // The replay's clipboard is its own: whether Paste is enabled is not
    // compared; nor are Undo and Redo, as the history starts afresh with the
    // snapshot; nor are the view's commands, which follow the zoom of a window.
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const Command c = static_cast<Command>(i);
        if (c != Command::Paste && c != Command::Undo && c != Command::Redo && !IsViewCommand(c) &&
            a.commands.Enabled(c) != b.commands.Enabled(c))
            return false;
    }
    for (PickerBox box : {PickerBox::SP, PickerBox::SZ, PickerBox::CS})
        if (a.picker.Text(box) != b.picker.Text(box))
            return false;
    const TextToolState &ta = a.text, &tb = b.text;
    return ta.Window == tb.Window && ta.Entry == tb.Entry && ta.SizeText == tb.SizeText &&
           ta.StartSize == tb.StartSize && ta.TextByteCount == tb.TextByteCount &&
           a.buttonPressed == b.buttonPressed && a.lineStyleButton == b.lineStyleButton &&
           a.fillStyleButton == b.fillStyleButton && a.sampleColour == b.sampleColour;
}

// The same lines SnapshotOf writes, without Pictures: those that go before the picture and canvas
// lines and those that go after them.
void StateEntries(const Workspace& ws, std::vector<Entry>* before, std::vector<Entry>* after)
{
    SnapshotWriter w;
    w.ColoursAndFont(ws);
    w.TextWindow(ws.text);
    if (ws.state.BlockMoved)
        w.BlockMoved();
    *before = std::exchange(w.entries, {});
    w.ToolAndPen(ws);
    *after = std::move(w.entries);
}

std::optional<std::vector<Entry>> SnapshotOf(const Workspace& ws, ReplayerFactory& replayers)
{
    if (!QuietForSnapshot(ws))
        return std::nullopt;
    SnapshotWriter w;
    w.ColoursAndFont(ws);
    w.TextWindow(ws.text);
    if (ws.state.BlockMoved)
        w.BlockMoved();
    w.Pictures(ws);
    w.ToolAndPen(ws);
    // Made at scale 1 so the check runs on a canvas the size of the live one's bitmap. A replay
    // error or any state difference gives no snapshot, rather than a record that would not give
    // the drawing again.
    const std::unique_ptr<Replayer> check = replayers.Make(1);
    QString error;
    if (!ReplayEntries(w.entries, *check, &error) || !SameDrawingState(ws, check->ws()))
        return std::nullopt;
    return std::move(w.entries);
}

} // namespace lanqing
