/*
 * Carries out the enabling and check rules of CommandStates: each event handler changes groups of
 * entries in the enabled_ and checked_ arrays through the private Set and SetSelectionCommands
 * helpers. OnStartup, which the constructor runs, fills both arrays and then applies the starting
 * events. After that, each handler changes only the commands it names.
 */
#include "workspace/commands.h"

namespace lanqing {

namespace {
// The twelve flip and turn commands, switched on and off together by SetRotationEnabled.
constexpr Command kRotation[] = {Command::FlipH, Command::FlipV, Command::Cw30,  Command::Cw45,
                                 Command::Cw60,  Command::Cw90,  Command::Ccw30, Command::Ccw45,
                                 Command::Ccw60, Command::Ccw90, Command::Cw1,   Command::Ccw1};
}

void CommandStates::OnStartup()
{
    // Everything starts enabled and unchecked; the steps below then turn off whatever needs a
    // history step, a selection or a clipboard picture.
    enabled_.fill(true);
    checked_.fill(false);
    for (Command c : {Command::Undo, Command::Redo, Command::Copy, Command::Cut, Command::Paste,
                      Command::Delete})
        Set(c, false);
    SetRotationEnabled(false);
    // Palette 0 starts checked, as OnPaletteShown(0) would leave it.
    checked_[Index(Command::Palette0)] = true;
    // The view starts at 100 %, below the pixel grid's zooms.
    OnZoomChanged(false, false, false);
}

void CommandStates::SetRotationEnabled(bool on)
{
    for (Command c : kRotation)
        Set(c, on);
}

void CommandStates::SetSelectionCommands(bool on)
{
    Set(Command::Copy, on);
    Set(Command::Cut, on);
    Set(Command::Delete, on);
}

void CommandStates::OnCanvasPress()
{
    SetSelectionCommands(false);
    SetRotationEnabled(false);
}

void CommandStates::OnRectangleSelected()
{
    SetSelectionCommands(true);
    SetRotationEnabled(true);
}

void CommandStates::OnToolChosen()
{
    SetSelectionCommands(false);
    SetRotationEnabled(false);
}

void CommandStates::OnDelete()
{
    SetSelectionCommands(false);
    SetRotationEnabled(false);
}

void CommandStates::OnCopy()
{
    // Only turns Paste on; OnClipboardWatch may turn it off again.
    Set(Command::Paste, true);
}

// A pasted block is turned and flipped like a selected one.
void CommandStates::OnPaste()
{
    SetSelectionCommands(true);
    SetRotationEnabled(true);
}

void CommandStates::OnPictureReplaced()
{
    SetSelectionCommands(false);
    SetRotationEnabled(false);
}

void CommandStates::OnHistory(bool canUndo, bool canRedo)
{
    Set(Command::Undo, canUndo);
    Set(Command::Redo, canRedo);
}

void CommandStates::OnClipboardWatch(bool pictureOnClipboard)
{
    Set(Command::Paste, pictureOnClipboard);
}

void CommandStates::OnPaletteShown(int palette)
{
    const Command items[] = {Command::Palette0, Command::Palette1, Command::Palette2,
                             Command::Palette3};
    // For a palette of 0 to 3, exactly one item ends up checked; any other value clears all four.
    for (int p = 0; p < 4; ++p)
        checked_[Index(items[p])] = p == palette;
}

void CommandStates::OnZoomChanged(bool largest, bool smallest, bool gridZoom)
{
    Set(Command::ZoomIn, !largest);
    Set(Command::ZoomOut, !smallest);
    Set(Command::PixelGrid, gridZoom);
}

} // namespace lanqing
