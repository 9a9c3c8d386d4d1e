#pragma once

#include "history/action_record.h"

#include <memory>
#include <vector>

namespace lanqing {

struct Workspace;
class UndoHistory;

// A fresh drawing core that takes record entries one by one, as the batch
// mode runs their lines, and records nothing itself. The script language
// lives above the history: the batch mode implements this, the history only
// drives it (snapshots, finer exports).
class Replayer
{
  public:
    virtual ~Replayer() = default;
    // False with the reason, naming the entry, when the entry cannot run.
    virtual bool Replay(const ActionRecord::Entry& entry, QString* error) = 0;
    virtual Workspace& ws() = 0;
    // The bitmap pixels written since the last call, restores included (the
    // whole canvas when the replayer cannot tell).
    virtual QRect TakeChanged();
    // The entries to come hold no Undo or Redo: the replay need keep no
    // history steps.
    virtual void KeepNoHistory() {}
    // What the canvas shows now becomes a step, as a press would make it
    // (an open text window's text): a step's lines end where it was made.
    virtual void CommitNow() {}
    // The replay keeps no record and no step lines of its own (the lines it
    // is given are those of steps already known).
    virtual void RecordNothing() {}
    // The replay's history: its steps are what a change of a step replays.
    virtual const UndoHistory* History() const { return nullptr; }
};

// Makes fresh replayers whose canvas is `scale` times finer than the
// drawing's. Whoever makes an editor hands one in (the window, the batch
// runner, the tests); an editor without one draws as usual, and what needs a
// replay (a snapshot of the record, a finer export) says that it cannot.
class ReplayerFactory
{
  public:
    virtual ~ReplayerFactory() = default;
    virtual std::unique_ptr<Replayer> Make(int scale) = 0;
};

bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, Replayer& replayer,
                   QString* error);

} // namespace lanqing
