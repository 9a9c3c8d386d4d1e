/*
 * Gives the default changed area, the whole canvas rect, and runs entries in order, stopping at
 * the first that fails.
 */
#include "history/replayer.h"

#include "workspace/workspace.h"

namespace lanqing {

QRect Replayer::TakeChanged()
{
    return ws().canvas.Image().rect();
}

bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, Replayer& replayer,
                   QString* error)
{
    for (const ActionRecord::Entry& e : entries)
        if (!replayer.Replay(e, error))
            return false;
    return true;
}

} // namespace lanqing
