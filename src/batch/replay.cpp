#include "batch/replay.h"

#include "batch/batch.h"

namespace lanqing {

bool ReplayEntry(const ActionRecord::Entry& e, BatchRunner& runner, QString* error)
{
    using Kind = ActionRecord::Entry::Kind;
    QString why;
    bool ok = true;
    switch (e.kind) {
    case Kind::Move:
        runner.editor().Move(e.x, e.y);
        break;
    case Kind::Picture:
        ok = runner.RunPicture(e.text, e.picture, &why);
        break;
    case Kind::Line:
        ok = runner.RunLine(e.text, &why);
        break;
    }
    if (!ok)
        *error = QStringLiteral("%1 (%2)").arg(why, ActionRecord::LineOf(e).left(80));
    return ok;
}

bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, BatchRunner& runner,
                   QString* error)
{
    for (const ActionRecord::Entry& e : entries)
        if (!ReplayEntry(e, runner, error))
            return false;
    return true;
}

} // namespace lanqing
