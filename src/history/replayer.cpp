#include "history/replayer.h"

namespace lanqing {

bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, Replayer& replayer,
                   QString* error)
{
    for (const ActionRecord::Entry& e : entries)
        if (!replayer.Replay(e, error))
            return false;
    return true;
}

} // namespace lanqing
