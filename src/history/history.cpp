#include "history/history.h"

#include "history/step_script.h"
#include "selection/selection.h"
#include "workspace/backup.h"
#include "workspace/workspace.h"

#include <algorithm>

namespace lanqing {

namespace {

const QRgb* Row(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Widens [left, right] to the pixels x in [from, to] where now[x - from]
// differs from was[x - from]; true when any does.
bool DiffRun(const QRgb* now, const QRgb* was, int from, int to, int* left, int* right)
{
    int first = 0, last = to - from;
    while (first <= last && ((now[first] ^ was[first]) & 0xFFFFFFu) == 0)
        ++first;
    if (first > last)
        return false;
    while (((now[last] ^ was[last]) & 0xFFFFFFu) == 0)
        --last;
    *left = std::min(*left, from + first);
    *right = std::max(*right, from + last);
    return true;
}

// The pixels of `area` that differ between the last step's state (the
// backup, the patch over it) and the canvas, as their bounding rectangle.
QRect DiffBox(const Workspace& ws, const QRect& area)
{
    if (area.isEmpty())
        return {};
    const QImage& canvas = ws.canvas.Image();
    const QRect& p = ws.BackupPatchRect;
    int left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool differs = false;
        const QRgb* now = Row(canvas, y);
        const QRgb* backup = Row(ws.Img_Copy, y);
        if (y < p.top() || y > p.bottom() || area.right() < p.left() || area.left() > p.right()) {
            differs = DiffRun(now + area.left(), backup + area.left(), area.left(), area.right(),
                              &left, &right);
        } else {
            const QRgb* patch = Row(ws.BackupPatch, y - p.top());
            const int a = area.left(), b = std::min(area.right(), p.left() - 1);
            const int c = std::max(area.left(), p.left()), d = std::min(area.right(), p.right());
            const int e = std::max(area.left(), p.right() + 1), f = area.right();
            if (a <= b)
                differs |= DiffRun(now + a, backup + a, a, b, &left, &right);
            if (c <= d)
                differs |= DiffRun(now + c, patch + (c - p.left()), c, d, &left, &right);
            if (e <= f)
                differs |= DiffRun(now + e, backup + e, e, f, &left, &right);
        }
        if (differs) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The part of a bitmap of size `a` that one of size `b` lacks, as a rectangle.
QRect Beyond(const QSize& a, const QSize& b)
{
    QRect r;
    if (a.width() > b.width())
        r |= QRect(b.width(), 0, a.width() - b.width(), a.height());
    if (a.height() > b.height())
        r |= QRect(0, b.height(), a.width(), a.height() - b.height());
    return r;
}

qint64 RectBytes(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height() * 4;
}

QSize CanvasSize(const QSize& bitmap, int scale)
{
    return QSize(bitmap.width() / scale, bitmap.height() / scale);
}

} // namespace

qint64 HistoryStep::Bytes() const
{
    qint64 n = before.sizeInBytes() + after.sizeInBytes();
    for (const HistoryStep& s : swapped)
        n += s.Bytes();
    return n;
}

bool UndoHistory::Commit(Workspace& ws, const StepOrigin& origin)
{
    NoteCanvasWrites(ws);
    const QSize was = CommittedSize(ws), now = ws.canvas.Image().size();
    const QRect common(QPoint(0, 0), was.boundedTo(now));
    const QRect diff = DiffBox(ws, ws.Uncommitted.united(ws.BackupPatchRect).intersected(common));
    HistoryStep* last = position_ > 0 ? &steps_[position_ - 1] : nullptr;
    const bool joins = origin.nudge && last && last->nudge && position_ == steps_.size() &&
                       last->actionAt == origin.actionAt - 1 && was == now &&
                       last->sizeBefore == last->sizeAfter;
    if (!keepsSteps_) {
        const bool changed = was != now || !diff.isEmpty();
        SettleBackup(ws, was == now ? diff : QRect(QPoint(0, 0), now));
        ws.state.ImageChanged |= changed;
        return changed;
    }
    if (was == now && diff.isEmpty() && !origin.keepEmpty) {
        if (joins)
            last->actionAt = origin.actionAt;
        SettleBackup(ws, QRect());
        return false;
    }
    if (joins) {
        // One step from before the first nudge to after this one.
        const QRect r = last->rectAfter.united(diff);
        QImage before = CommittedPixels(ws, r);
        for (int y = 0; y < last->before.height(); ++y)
            std::copy_n(
                Row(last->before, y), last->before.width(),
                reinterpret_cast<QRgb*>(before.scanLine(y + last->rectBefore.top() - r.top())) +
                    last->rectBefore.left() - r.left());
        bytes_ -= last->Bytes();
        last->rectBefore = last->rectAfter = r;
        last->before = before;
        before = QImage();
        // As for a new step: the old picture after and the patch go first.
        last->after = QImage();
        ws.BackupPatch = QImage();
        last->after = ws.canvas.Image().copy(r);
        last->endEntry = origin.endEntry;
        last->actionAt = origin.actionAt;
        last->script = JoinedScript(last->script, origin.script);
        bytes_ += last->Bytes();
        if (saved_ == AbsolutePosition())
            saved_ = -1;
        SettleBackup(ws, r, last->after);
        ws.state.ImageChanged = true;
        return true;
    }
    HistoryStep step;
    const int k = ws.canvas.Scale();
    step.sizeBefore = CanvasSize(was, k);
    step.sizeAfter = CanvasSize(now, k);
    step.rectBefore = diff.united(Beyond(was, now));
    step.rectAfter = diff.united(Beyond(now, was));
    // A block turned again and again writes the same square each time, near
    // the last step's picture, which the held backup keeps as its patch. The
    // step takes all it wrote and the patch's rectangle: once that holds the
    // change, the patch is this step's picture before, shared instead of
    // copied (and none of the fresh pages a copy costs). Not when that makes
    // the step much larger than its change.
    const QRect withPatch =
        diff.united(ws.BackupPatchRect).united(ws.Uncommitted).intersected(common);
    if (was == now && !ws.BackupPatch.isNull() && !diff.isEmpty() &&
        RectBytes(withPatch) <= 2 * RectBytes(diff))
        step.rectBefore = step.rectAfter = withPatch;
    // A new step drops what Redo could still bring back, and the oldest go
    // before its pictures are made: at the canvas limits a step and the one
    // it pushes out never lie in memory together.
    DropRedoSteps();
    DropBeyondBudget(RectBytes(step.rectBefore) + RectBytes(step.rectAfter));
    step.before = CommittedPixels(ws, step.rectBefore);
    // The patch is wholly in `before` now, and the canvas will be the last
    // step's state: it need not lie beside the step's new picture.
    ws.BackupPatch = QImage();
    step.after = ws.canvas.Image().copy(step.rectAfter);
    step.generation = origin.generation;
    step.firstEntry = origin.firstEntry;
    step.endEntry = origin.endEntry;
    step.nudge = origin.nudge;
    step.actionAt = origin.actionAt;
    step.script = origin.script;
    bytes_ += step.Bytes();
    steps_.push_back(std::move(step));
    ++position_;
    SettleBackup(ws, steps_.back().rectAfter, steps_.back().after);
    ws.state.ImageChanged = AbsolutePosition() != saved_;
    return true;
}

void UndoHistory::Replace(Workspace& ws, const StepOrigin& origin, std::size_t first,
                          std::vector<HistoryStep> steps)
{
    DropRedoSteps();
    first = std::min(first, position_);
    const auto from = steps_.begin() + qsizetype(first), to = steps_.begin() + qsizetype(position_);
    std::vector<HistoryStep> old(std::make_move_iterator(from), std::make_move_iterator(to));
    steps_.erase(from, to);
    for (const HistoryStep& s : old)
        bytes_ -= s.Bytes();
    const std::size_t count = steps.size();
    for (const HistoryStep& s : steps)
        bytes_ += s.Bytes();
    steps_.insert(steps_.begin() + qsizetype(first), std::make_move_iterator(steps.begin()),
                  std::make_move_iterator(steps.end()));
    position_ = first + count;
    const qint64 absoluteFirst = dropped_ + qint64(first);
    StepOrigin always = origin;
    always.keepEmpty = true;
    always.nudge = false;
    Commit(ws, always);
    HistoryStep& change = steps_.back();
    for (const HistoryStep& s : old)
        bytes_ += s.Bytes();
    change.swapped = std::move(old);
    change.swapFirst = absoluteFirst;
    change.swapCount = count;
}

std::size_t UndoHistory::FirstReplayable() const
{
    return std::size_t(std::clamp<qint64>(replayableFrom_ - dropped_, 0, qint64(steps_.size())));
}

void UndoHistory::Swap(std::size_t index)
{
    HistoryStep& change = steps_[index];
    const qint64 at = change.swapFirst - dropped_;
    if (at < 0) {
        // Steps it replaced went beyond the budget: what lies before the
        // change no longer leads from one picture to the next.
        replayableFrom_ = std::max(replayableFrom_, dropped_ + qint64(index) + 1);
        return;
    }
    std::vector<HistoryStep> back = std::move(change.swapped);
    const std::size_t count = change.swapCount;
    const auto from = steps_.begin() + at, to = from + qsizetype(count);
    std::vector<HistoryStep> now(std::make_move_iterator(from), std::make_move_iterator(to));
    steps_.erase(from, to);
    const qint64 delta = qint64(back.size()) - qint64(count);
    const std::size_t restored = back.size();
    steps_.insert(steps_.begin() + at, std::make_move_iterator(back.begin()),
                  std::make_move_iterator(back.end()));
    HistoryStep& moved = steps_[std::size_t(qint64(index) + delta)];
    moved.swapped = std::move(now);
    moved.swapCount = restored;
    position_ = std::size_t(qint64(position_) + delta);
    if (saved_ > change.swapFirst)
        saved_ += delta;
}

void UndoHistory::DropRedoSteps()
{
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    if (saved_ > AbsolutePosition())
        saved_ = -1;
}

void UndoHistory::DropBeyondBudget(qint64 coming)
{
    while (bytes_ + coming > budget_ && !steps_.empty() && position_ > 0) {
        bytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        --position_;
        ++dropped_;
    }
}

void UndoHistory::Apply(Workspace& ws, const QSize& size, const QRect& rect, const QImage& pixels)
{
    Canvas& canvas = ws.canvas;
    if (canvas.Width() != size.width() || canvas.Height() != size.height())
        canvas.Resize(size.width(), size.height());
    const QRect area = rect.intersected(canvas.Image().rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(Row(pixels, y - rect.top()) + area.left() - rect.left(), area.width(),
                    canvas.ScanLine(y) + area.left());
    canvas.AddDamage(area);
}

namespace {

// What the canvas shows beyond the last step (an open text window's text)
// goes before the history moves.
void DropUncommitted(Workspace& ws)
{
    NoteCanvasWrites(ws);
    const QRect r = ws.Uncommitted.intersected(ws.Img_Copy.rect());
    if (r.isEmpty() || ws.Img_Copy.size() != ws.canvas.Image().size())
        return;
    const QImage pixels = CommittedPixels(ws, r);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::copy_n(Row(pixels, y - r.top()), r.width(), ws.canvas.ScanLine(y) + r.left());
    ws.canvas.AddDamage(r);
}

// The selection frame would go on marking a place the block has left, and
// the block commands would act on a block that is no longer there.
void AfterMove(Workspace& ws)
{
    if (ws.selection.FrameVisible || ws.BackupHeld)
        EndSelectionByCanvasPress(ws);
    ws.Uncommitted = QRect();
    TakeBackup(ws);
    ws.Uncommitted = QRect();
}

} // namespace

bool UndoHistory::Undo(Workspace& ws)
{
    if (!CanUndo())
        return false;
    DropUncommitted(ws);
    const HistoryStep& s = steps_[position_ - 1];
    Apply(ws, s.sizeBefore, s.rectBefore, s.before);
    --position_;
    if (s.swapFirst >= 0)
        Swap(position_);
    AfterMove(ws);
    ws.state.ImageChanged = AbsolutePosition() != saved_;
    return true;
}

bool UndoHistory::Redo(Workspace& ws)
{
    if (!CanRedo())
        return false;
    DropUncommitted(ws);
    const HistoryStep& s = steps_[position_];
    Apply(ws, s.sizeAfter, s.rectAfter, s.after);
    ++position_;
    if (s.swapFirst >= 0)
        Swap(position_ - 1);
    AfterMove(ws);
    ws.state.ImageChanged = AbsolutePosition() != saved_;
    return true;
}

void UndoHistory::MarkSaved(Workspace& ws)
{
    saved_ = AbsolutePosition();
    ws.state.ImageChanged = false;
}

void UndoHistory::MarkUnsaved(Workspace& ws)
{
    saved_ = -1;
    ws.state.ImageChanged = true;
}

void UndoHistory::Forget()
{
    replayableFrom_ = 0;
    const bool atSaved = saved_ == AbsolutePosition();
    dropped_ = AbsolutePosition();
    steps_.clear();
    position_ = 0;
    bytes_ = 0;
    saved_ = atSaved ? AbsolutePosition() : -1;
}

} // namespace lanqing
