#pragma once

#include <array>
#include <cstddef>

namespace lanqing {

// Every command of the menus and the command bar. A command's menu item and
// its command-bar button share one state.
enum class Command : std::size_t
{
    New,
    Open,
    Save,
    SaveAs,
    Print,
    PrintPreview,
    Exit,
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,
    Delete,
    FlipH,
    FlipV,
    Cw30,
    Cw45,
    Cw60,
    Cw90,
    Ccw30,
    Ccw45,
    Ccw60,
    Ccw90,
    Cw1,
    Ccw1,
    Guides,
    Hatch,
    Font,
    ForeColor,
    CanvasSize,
    DesktopShortcut,
    Palette0,
    Palette1,
    Palette2,
    Palette3,
    Help,
    WebSite,
    MailMe,
    LeaveMessage,
    About,
    ZoomIn,
    ZoomOut,
    ActualSize,
    FitWindow,
    PixelGrid,
    StepList,
    Count
};

constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::Count);

// Commands of the view alone (the zoom, the pixel grid and the step list
// shown): the drawing, its record and its files never depend on them.
constexpr bool IsViewCommand(Command c)
{
    return c >= Command::ZoomIn && c <= Command::StepList;
}

// The enabling rules of all commands, collected in one place: each event that
// changes an enabled state has one function here, and the core calls it where
// the event happens. Check marks (guides, hatch, colour palette, palette
// shown) live here too, so menu items and command-bar buttons cannot drift.
class CommandStates
{
  public:
    CommandStates() { OnStartup(); }

    bool Enabled(Command c) const { return enabled_[Index(c)]; }
    bool Checked(Command c) const { return checked_[Index(c)]; }
    void SetChecked(Command c, bool on) { checked_[Index(c)] = on; }

    void OnStartup();
    void OnCanvasPress();       // any tool but the text tool: the selection ends
    void OnRectangleSelected(); // release of tool 1
    void OnToolChosen();
    void OnDelete(); // also Cut, which copies and then deletes
    void OnCopy();
    void OnPaste();
    void OnPictureReplaced(); // New image and Open: the selection ends
    // Undo and Redo are enabled exactly while the history has a step to take back or bring back.
    void OnHistory(bool canUndo, bool canRedo);
    void OnClipboardWatch(bool pictureOnClipboard);
    void OnPaletteShown(int palette);
    // The view's zoom changed: zooming in stops at the largest step, zooming
    // out at the smallest, and the pixel grid is offered from 400 % up.
    void OnZoomChanged(bool largest, bool smallest, bool gridZoom);
    void SetRotationEnabled(bool on);

  private:
    static constexpr std::size_t Index(Command c) { return static_cast<std::size_t>(c); }
    void Set(Command c, bool on) { enabled_[Index(c)] = on; }
    void SetSelectionCommands(bool on);

    std::array<bool, kCommandCount> enabled_{};
    std::array<bool, kCommandCount> checked_{};
};

} // namespace lanqing
