#pragma once

#include "workspace/text_state.h"

#include <QString>

namespace lanqing {

struct Workspace;

// The symbols of the pad, button i appends TextSymbol(i): the 45 physics
// symbols, then subscripts and superscripts.
constexpr int kTextSymbolCount = 54;
QString TextSymbol(int index);
// Bytes of a text in the double-byte code page: two for every non-ASCII character.
int TextByteCountOf(const QString& text);

// Creation step: the canvas font and the size box take the start size.
void CreateTextWindow(Workspace& ws);
// The font dialog's size becomes the start size, and the size box's while
// the window exists.
void SetTextStartSize(Workspace& ws, double points);
void OpenTextTool(Workspace& ws, float x, float y); // a click with the text tool
void TextEntryChanged(Workspace& ws, const QString& entry);
void TextSymbolClicked(Workspace& ws, int index);
void TextSizeChanged(Workspace& ws, const QString& size);
void TextOk(Workspace& ws);
void TextCancel(Workspace& ws);

} // namespace lanqing
