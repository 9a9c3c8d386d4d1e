/*
 * Turns palette button clicks and tool requests into the current tool. ClickToolButton toggles a
 * button's pressed flag and hands over to SelectTool, which releases the previous tool's button,
 * reads the tool from the clicked button and the shown palette, sets the canvas pointer, ends any
 * selection, and brings the text window and picker in line with the tool. ChooseTool drives the
 * same path as a user would, switching the palette first, while SelectPalette clears every pressed
 * button and leaves no tool chosen.
 */
#include "interaction/tool_selection.h"

#include "accessories/text_tool.h"
#include "selection/selection.h"
#include "workspace/workspace.h"

namespace lanqing {

namespace {

// Tools 0, 2, 3 and 24 each get a pointer of their own; every other tool number gets the
// crosshair.
CanvasPointer PointerOf(int tool)
{
    switch (tool) {
    case 0:
        return CanvasPointer::Arrow;
    case 2:
        return CanvasPointer::Eraser;
    case 3:
        return CanvasPointer::IBeam;
    case 24:
        return CanvasPointer::Fill;
    default:
        return CanvasPointer::Crosshair;
    }
}

} // namespace

void ClickToolButton(Workspace& ws, int button)
{
    if (button < 1 || button > kButtonsPerPalette)
        return;
    ws.buttonPressed[button] = !ws.buttonPressed[button];
    SelectTool(ws, button);
}

void SelectTool(Workspace& ws, int button)
{
    DrawingState& s = ws.state;
    // When the clicked button is the current tool's own, the toggle has already released it, so
    // this leaves it released and the check below chooses tool 0: a second click on a pressed
    // button puts the tool down.
    if (s.CurrentTool > 0)
        ws.buttonPressed[ButtonOfTool(s.CurrentTool)] = false;
    int tool = 0;
    if (ws.buttonPressed[button]) {
        tool = ToolNumber(button, s.CurrentPalette);
        ws.canvasTooltip.clear();
    } else {
        ws.canvasTooltip = kCanvasTooltip;
    }
    s.CurrentTool = static_cast<std::int16_t>(tool);
    ws.pointer = PointerOf(tool);

    EndSelectionByToolChoice(ws);
    ws.commands.OnToolChosen();

    // An absent text window is created at any choice, while a shown one is cancelled unless tool 3
    // is chosen.
    if (ws.text.Window == TextWindowState::Absent)
        CreateTextWindow(ws);
    else if (ws.text.Window == TextWindowState::Shown && tool != 3)
        TextCancel(ws);

    ws.picker.ApplyTool(tool);
}

void SelectPalette(Workspace& ws, int palette)
{
    if (palette < 0 || palette >= kPaletteCount)
        return;
    ws.state.CurrentPalette = static_cast<std::int16_t>(palette);
    ws.commands.OnPaletteShown(palette);
    ws.buttonPressed.fill(false);
    ws.state.CurrentTool = 0;
}

void ChooseTool(Workspace& ws, int tool)
{
    if (tool <= 0) {
        if (ws.state.CurrentTool > 0)
            ClickToolButton(ws, ButtonOfTool(ws.state.CurrentTool));
        return;
    }
    const int palette = PaletteOfTool(tool);
    // Tool 1 is chosen on whichever palette is shown.
    if (tool != 1 && ws.state.CurrentPalette != palette)
        SelectPalette(ws, palette);
    const int button = ButtonOfTool(tool);
    if (ws.buttonPressed[button])
        ClickToolButton(ws, button);
    ClickToolButton(ws, button);
}

} // namespace lanqing
