#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace lanqing {

struct Workspace;
struct StepScript;

// One step of the history: the bitmap rectangles it changed, before and
// after, and the canvas size on either side.
struct HistoryStep
{
    QSize sizeBefore, sizeAfter; // canvas sizes, in canvas pixels
    QRect rectBefore, rectAfter; // bitmap pixels, with their pictures
    QImage before, after;
    // The record entries that made the step, [firstEntry, endEntry) in the
    // numbering of the record's generation `generation`.
    int generation = 0;
    qint64 firstEntry = 0, endEntry = 0;
    bool nudge = false;   // a nudge of the selected block, which the next one joins
    qint64 actionAt = -1; // the editor's action count when the step was made
    // What replays the step from its start (see StepScript); none when the
    // record cannot give it.
    std::shared_ptr<const StepScript> script;
    // A change of earlier steps: the steps it replaced, from absolute index
    // `swapFirst`, `swapCount` of them in the history now. Undo and Redo
    // swap them back and forth.
    std::vector<HistoryStep> swapped;
    qint64 swapFirst = -1;
    std::size_t swapCount = 0;

    qint64 Bytes() const;
};

// What made a step, as the editor knows it.
struct StepOrigin
{
    int generation = 0;
    qint64 firstEntry = 0, endEntry = 0;
    bool nudge = false;
    qint64 actionAt = -1;
    std::shared_ptr<const StepScript> script;
    bool keepEmpty = false; // a step even when no pixel changed
};

// The steps Undo and Redo walk through. Each keeps only what it changed;
// the oldest go beyond the memory budget, but the newest step is always
// kept, however large.
class UndoHistory
{
  public:
    static constexpr qint64 kBudgetBytes = qint64(256) << 20;
    void SetBudget(qint64 bytes) { budget_ = bytes; }
    // A replay whose record holds no Undo or Redo needs no steps: a commit
    // then only brings the backup up to date, and nothing can be undone.
    void KeepNoSteps() { keepsSteps_ = false; }
    qint64 Budget() const { return budget_; }
    bool KeepsSteps() const { return keepsSteps_; }

    // Makes a step of what the canvas changed since the last one; none when
    // no pixel and not the size changed. A nudge right after a nudge joins
    // its step. Steps that Redo could bring back go.
    bool Commit(Workspace& ws, const StepOrigin& origin);
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // The canvas goes one step back or forth; the selection ends and the
    // changed mark tells whether this is the state last saved or opened.
    bool Undo(Workspace& ws);
    bool Redo(Workspace& ws);
    // The present state is the one last saved or opened: the changed mark clears.
    void MarkSaved(Workspace& ws);
    // No state is the one last saved or opened (a drawing recovered after a
    // crash): the picture counts as changed wherever Undo and Redo go.
    void MarkUnsaved(Workspace& ws);
    // Nothing to undo or redo from here (a snapshot of the record starts here).
    void Forget();

    // A change of the steps [first, Position()): they give way to `steps`,
    // made by replaying them changed, and one step more (this change, from
    // what the canvas changed) lets Undo bring the old ones back.
    void Replace(Workspace& ws, const StepOrigin& origin, std::size_t first,
                 std::vector<HistoryStep> steps);
    // Steps before this index of Steps() cannot be replayed: a change of them
    // was pushed out by the memory budget, and the pictures no longer chain.
    std::size_t FirstReplayable() const;

    const std::deque<HistoryStep>& Steps() const { return steps_; }
    // Steps done: Steps()[0, Position()) lie behind the canvas.
    std::size_t Position() const { return position_; }
    qint64 Bytes() const { return bytes_; }

  private:
    void Apply(Workspace& ws, const QSize& size, const QRect& rect, const QImage& pixels);
    void DropRedoSteps();
    // Puts a change's replaced steps back in place of those it made.
    void Swap(std::size_t index);
    // The oldest steps go until `coming` more bytes fit the budget.
    void DropBeyondBudget(qint64 coming);
    qint64 AbsolutePosition() const { return dropped_ + qint64(position_); }

    std::deque<HistoryStep> steps_;
    std::size_t position_ = 0;
    qint64 dropped_ = 0;
    qint64 saved_ = 0; // absolute position of the state saved or opened; -1 for none
    qint64 bytes_ = 0;
    qint64 budget_ = kBudgetBytes;
    bool keepsSteps_ = true;
    qint64 replayableFrom_ = 0; // absolute index
};

} // namespace lanqing
