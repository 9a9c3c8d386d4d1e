#pragma once

#include "workspace/text_state.h"

#include <QString>

namespace lanqing {

struct Workspace;

// The 45 symbols of the pad, button i appends Symbol(i).
QString TextSymbol(int index);
// Bytes of a text in the double-byte code page: two for every non-ASCII character.
int TextByteCountOf(const QString& text);

void CreateTextWindow(Workspace& ws);               // creation step: canvas font size 10
void OpenTextTool(Workspace& ws, float x, float y); // a click with the text tool
void TextEntryChanged(Workspace& ws, const QString& entry);
void TextSymbolClicked(Workspace& ws, int index);
void TextSizeChanged(Workspace& ws, const QString& size);
void TextOk(Workspace& ws);
void TextCancel(Workspace& ws);

} // namespace lanqing
