/*
 * Turns the choices of the line-style bar, fill-style bar, colour palette and font dialog into
 * settings of the workspace's canvas, and remembers which bar button was pressed. The font choice
 * passes its size on to the text tool as the text window's start size.
 */
#include "accessories/pen_settings.h"

#include "accessories/text_tool.h"
#include "workspace/workspace.h"

namespace lanqing {

namespace {
// clang-format off
constexpr Colour kSwatches[32] = {
    0x000000C0, 0x000000FF, 0x008080FF, 0x00C0C0FF, // 0-3 red
    0x00000000, 0x00808080, 0x00C0C0C0, 0x00E0E0E0, // 4-7 grey
    0x0000C0C0, 0x0000FFFF, 0x0080FFFF, 0x00C0FFFF, // 8-11 yellow
    0x000040C0, 0x000080FF, 0x0080C0FF, 0x00C0E0FF, // 12-15 orange
    0x00FFC0C0, 0x00FF8080, 0x00FF0000, 0x00C00000, // 16-19 blue
    0x00FFC0FF, 0x00FF80FF, 0x00FF00FF, 0x00C000C0, // 20-23 magenta
    0x00C0FFC0, 0x0080FF80, 0x0000FF00, 0x0000C000, // 24-27 green
    0x00FFFFC0, 0x00FFFF80, 0x00FFFF00, 0x00C0C000, // 28-31 cyan
};
// clang-format on
} // namespace

void ChooseLineStyle(Workspace& ws, int button)
{
    // A button out of range changes nothing, not even the remembered button.
    if (button < 1 || button > 6)
        return;
    Canvas& c = ws.canvas;
    ws.lineStyleButton = button;
    // Buttons 4..6 draw solid (style 0) at their own width, so button 5 gives style 0 and width 2.
    // Buttons 1..3 use their number as the style at width 1.
    if (button > 3) {
        c.DrawStyle = 0;
        c.DrawWidth = button == 4 ? 1 : button == 5 ? 2 : 4;
    } else {
        c.DrawWidth = 1;
        c.DrawStyle = button;
    }
    // Copied only after both canvas fields are set, so the state always matches the canvas.
    ws.state.PenStyle = static_cast<std::int16_t>(c.DrawStyle);
    ws.state.PenWidth = static_cast<std::int16_t>(c.DrawWidth);
}

void ChooseFillStyle(Workspace& ws, int button)
{
    if (button < 1 || button > 8)
        return;
    ws.fillStyleButton = button;
    // Fill styles count from zero: button 1 gives style 0, and button 8 gives style 7.
    ws.canvas.FillStyle = button - 1;
}

void PickColour(Workspace& ws, Colour colour)
{
    ws.sampleColour = colour;
    ws.canvas.FillColor = colour;
    ws.canvas.ForeColor = colour;
}

void ChooseFont(Workspace& ws, const CanvasFont& font, Colour colour)
{
    ws.canvas.Font = font;
    ws.canvas.ForeColor = colour;
    // The text tool ignores a size of zero or less, so the start size then stays as it was.
    SetTextStartSize(ws, font.Size);
}

Colour SwatchColour(int index)
{
    // Any index outside 0..31 gives black.
    return index >= 0 && index < 32 ? kSwatches[index] : kBlack;
}

} // namespace lanqing
