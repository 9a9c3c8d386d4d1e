#pragma once

#include "raster/canvas.h"

namespace lanqing {

struct Workspace;

// Line-style bar button 1..6: dashed, dotted, dash-dot, then solid 1, 2, 4 pixels.
void ChooseLineStyle(Workspace& ws, int button);
// Fill-style bar button 1..8: fill style button - 1.
void ChooseFillStyle(Workspace& ws, int button);
// A swatch or the colour dialog: foreground, fill colour and the sample together.
void PickColour(Workspace& ws, Colour colour);
// The font dialog: typeface and style, and the foreground colour of its effects group.
// Its size is also the size the text window starts with.
void ChooseFont(Workspace& ws, const CanvasFont& font, Colour colour);

// The 32 swatches of the colour palette, by control index.
Colour SwatchColour(int index);

} // namespace lanqing
