#pragma once

#include "history/replayer.h"

#include <vector>

namespace lanqing {

class BatchRunner;

// Runs recorded entries on the runner's editor as the batch mode runs their
// lines; pictures go in as they are, without a round trip through PNG.
bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, BatchRunner& runner,
                   QString* error);
// One of them; `error` names the entry when it fails.
bool ReplayEntry(const ActionRecord::Entry& entry, BatchRunner& runner, QString* error);

// The replayers of the batch language: a fresh replaying runner each. Every
// editor that must replay its record is handed this.
ReplayerFactory& ScriptReplayers();

} // namespace lanqing
