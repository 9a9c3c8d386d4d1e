#pragma once

#include "history/action_record.h"

#include <optional>
#include <vector>

namespace lanqing {

struct Workspace;
class ReplayerFactory;

// Script lines that bring a fresh editor to the present state of `ws`: the
// picture, the pictures of Undo and Redo, the pen, the tool, the picker and
// the text window. Only at a quiet moment (no drag, no selection, no open
// text window), and only when running them on a fresh editor gives that
// state exactly: otherwise no value.
// The check replays the snapshot on a fresh core of `replayers`.
std::optional<std::vector<ActionRecord::Entry>> SnapshotOf(const Workspace& ws,
                                                           ReplayerFactory& replayers);

// Whether two editors would draw alike from here on: the same picture,
// pen, tool, picker, text window and command states (Undo and Redo aside).
// No drag, no selection or block commands, no open text window.
bool QuietForSnapshot(const Workspace& ws);

// The lines of a snapshot of `ws` without its picture: those before it
// (colours, font, text window, a moved block) and those after it (tool,
// pen). Only at a quiet moment; `ws` as it is, unchecked.
void StateEntries(const Workspace& ws, std::vector<ActionRecord::Entry>* before,
                  std::vector<ActionRecord::Entry>* after);

bool SameDrawingState(const Workspace& a, const Workspace& b);

} // namespace lanqing
