#include "accessories/text_tool.h"

#include "workspace/backup.h"
#include "workspace/picker.h"
#include "workspace/workspace.h"

namespace lanqing {

namespace {

// The last row writes the indices physics uses most: v₀, x₁, aₙ, m²,
// s⁻¹ (the last button writes two characters).
// clang-format off
constexpr const char16_t* kSymbols[kTextSymbolCount] = {
    u"α", u"β", u"γ", u"θ", u"Ω", u"ε", u"μ", u"λ", u"ρ",
    u"π", u"φ", u"Ψ", u"δ", u"η", u"ω", u"Δ", u"∝", u"∞",
    u"°", u"′", u"″", u"℃", u"υ", u"甲", u"乙", u"丙", u"丁",
    u"①", u"②", u"③", u"④", u"⑴", u"⑵", u"⑶", u"⑷", u"×",
    u"＞", u"＜", u"≥", u"≤", u"≠", u"≈", u"∠", u"∥", u"÷",
    u"₀", u"₁", u"₂", u"₃", u"ₙ", u"ₓ", u"²", u"³", u"⁻¹",
};
// clang-format on

// The window's controls can only be used while it is shown.
bool Shown(const Workspace& ws)
{
    return ws.text.Window == TextWindowState::Shown;
}

void WriteText(Workspace& ws)
{
    TextToolState& t = ws.text;
    ws.canvas.TextOutA(RoundHalfEven(t.AnchorX), RoundHalfEven(t.AnchorY), t.Entry,
                       t.TextByteCount);
}

} // namespace

QString TextSymbol(int index)
{
    if (index < 0 || index >= kTextSymbolCount)
        return {};
    return QString::fromUtf16(kSymbols[index]);
}

int TextByteCountOf(const QString& text)
{
    int count = static_cast<int>(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            ++count;
    return count;
}

void CreateTextWindow(Workspace& ws)
{
    ws.text.Window = TextWindowState::Hidden;
    ws.canvas.Font.Size = ws.text.StartSize;
    ws.text.SizeText = NumberText(ws.text.StartSize);
    ws.text.Entry.clear();
    ws.text.TextByteCount = 0;
}

// A size the box would refuse (none, zero) leaves the start size as it was.
void SetTextStartSize(Workspace& ws, double points)
{
    if (!(points > 0) || !IsNumericText(NumberText(points)))
        return;
    ws.text.StartSize = points;
    if (ws.text.Window != TextWindowState::Absent)
        ws.text.SizeText = NumberText(points);
}

void OpenTextTool(Workspace& ws, float x, float y)
{
    ws.state.IsDrawing = false;
    ws.text.AnchorX = x;
    ws.text.AnchorY = y;
    if (ws.text.Window == TextWindowState::Absent)
        CreateTextWindow(ws);
    ws.text.Window = TextWindowState::Shown;
    ++ws.text.OpenCount;
}

void TextEntryChanged(Workspace& ws, const QString& entry)
{
    if (!Shown(ws))
        return;
    QString line = entry;
    line.remove(u'\n').remove(u'\r');
    ws.text.Entry = line;
    ws.text.TextByteCount = TextByteCountOf(line);
    RestoreFromBackup(ws);
    WriteText(ws);
}

void TextSymbolClicked(Workspace& ws, int index)
{
    if (!Shown(ws))
        return;
    TextEntryChanged(ws, ws.text.Entry + TextSymbol(index));
}

void TextSizeChanged(Workspace& ws, const QString& size)
{
    if (!Shown(ws))
        return;
    QString text = size;
    if (!IsNumericText(text))
        text = NumberText(LeadingNumber(text));
    if (!(LeadingNumber(text.trimmed()) > 0))
        text = QStringLiteral("10");
    ws.text.SizeText = text;
    ws.canvas.Font.Size = LeadingNumber(text);
}

// Committed text counts as a change of the picture, so that closing the
// window afterwards asks to save it; Undo is left as it was.
void TextOk(Workspace& ws)
{
    if (!Shown(ws))
        return;
    RestoreFromBackup(ws);
    WriteText(ws);
    ws.text.Window = TextWindowState::Hidden;
    ws.state.ImageChanged = true;
}

void TextCancel(Workspace& ws)
{
    if (!Shown(ws))
        return;
    RestoreFromBackup(ws);
    ws.text.Window = TextWindowState::Absent;
}

} // namespace lanqing
