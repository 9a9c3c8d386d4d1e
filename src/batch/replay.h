#pragma once

#include "editor/action_record.h"

#include <vector>

namespace lanqing {

class BatchRunner;

// Runs recorded entries on the runner's editor as the batch mode runs their
// lines; pictures go in as they are, without a round trip through PNG.
bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, BatchRunner& runner,
                   QString* error);
// One of them; `error` names the entry when it fails.
bool ReplayEntry(const ActionRecord::Entry& entry, BatchRunner& runner, QString* error);

} // namespace lanqing
