#pragma once

#include "workspace/commands.h"

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace lanqing {

// Every picture of the program is drawn here at run time, at 1x and 2x, so
// that buttons stay crisp on high-density screens.

// Palette button of tool 1..200: the tool's own figure drawn for a typical
// drag; special pictures for the eraser, the text tool and the flood fill; a
// grey box with the tool number for a tool whose figure is not there; an empty
// icon for a button without a tool.
QIcon PaletteIcon(int tool);
// Line-style bar button 1..6 and fill-style bar button 1..8, drawn with the
// canvas's own dash patterns and fill patterns.
QIcon LineStyleIcon(int button);
QIcon FillStyleIcon(int button);
// Command of the menus and the command bar: the desktop theme's icon where it
// has one, a drawn picture otherwise.
QIcon CommandIcon(Command c);
// The program's own picture of a command, whatever the theme offers.
QIcon CommandDrawnIcon(Command c);
// Canvas pointers of the eraser (a 6 x 6 square outline, hot spot on its
// top-left pixel; `side` pixels across where the canvas is zoomed, so that it
// frames what the eraser takes) and of the flood fill (a pouring pot, hot
// spot on the tip of the pour at its top-left pixel).
constexpr int kEraserSide = 6;
QCursor EraserCursor(int side = kEraserSide);
QCursor FillCursor();
// The window icon.
QIcon AppIcon();

enum class PaletteIconKind
{
    None,        // a button without a tool
    Figure,      // drawn by the tool's figure
    Special,     // a picture of its own (eraser, text, fill)
    Placeholder, // a tool whose figure has not been built
};
PaletteIconKind PaletteIconKindOf(int tool);
// The palette picture at scale 1 (16 x 16) or 2 (32 x 32); null for no tool.
QImage PaletteIconImage(int tool, int scale);

} // namespace lanqing
