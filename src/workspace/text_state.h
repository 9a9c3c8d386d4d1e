#pragma once

#include <QString>

namespace lanqing {

enum class TextWindowState
{
    Absent,
    Hidden,
    Shown
};

// The text window's model: size box, entry, anchor and the byte count that
// the text output receives.
struct TextToolState
{
    TextWindowState Window = TextWindowState::Absent;
    QString Entry;
    QString SizeText = QStringLiteral("10");
    // The size the window starts with when it is made: the font dialog's.
    double StartSize = 10;
    float AnchorX = 0, AnchorY = 0;
    int TextByteCount = 0;
    // Counts the clicks that opened the window: each one moves it to the
    // main window's corner and gives the entry the focus.
    int OpenCount = 0;
};

} // namespace lanqing
