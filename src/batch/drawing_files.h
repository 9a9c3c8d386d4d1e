#pragma once

#include "editor/drawing_player.h"

#include <QString>

namespace lanqing {

// A drawing file is a script: the batch mode's bound on a script's bytes.
constexpr qint64 kMaxDrawingBytes = qint64(16) << 20;

// The drawing files of the batch language: a fresh recording runner plays
// each, refusing the commands that name other files, and the editor that
// opens it takes the drawing. Every editor that opens drawing files is
// handed this.
DrawingPlayer& ScriptDrawings();

// Whether the command line names a file to read or write (rather than
// carrying its picture inline).
bool NamesFile(const QString& command, const QString& rest);

} // namespace lanqing
