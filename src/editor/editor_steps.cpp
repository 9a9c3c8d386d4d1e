/*
 * Lets a past step of the undo history be edited or removed by replaying, on a separate replayer,
 * every step from a quiet earlier step up to the present, with the chosen step's entries changed
 * or left out. The rebuilt steps then replace the old ones. StepLock gives the reason a step
 * cannot be changed, or an empty string. ReplaceStep commits pending work, ends any selection,
 * checks the lock, calls ReplayChanged, copies back only the pixels that can differ and records
 * the edit as a step of its own. ScriptSinceStart builds the script each step carries from the
 * record since the script start mark.
 */
#include "editor/editor.h"

#include "history/record_snapshot.h"
#include "selection/selection.h"
#include "workspace/backup.h"

#include <algorithm>

namespace lanqing {

namespace {

using Entry = ActionRecord::Entry;

bool IsChange(const HistoryStep& s)
{
    // A step counts as a change of another step, not as drawing, when swapFirst is non-negative or
    // its script is of a kind other than Drawing; replay skips such steps.
    return s.swapFirst >= 0 || (s.script && s.script->kind != StepScript::Kind::Drawing);
}

bool CarriesPicture(const std::vector<Entry>& entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry& e) { return e.kind == Entry::Kind::Picture; });
}

bool Says(const std::vector<Entry>& entries, const char* command)
{
    return std::any_of(entries.begin(), entries.end(), [command](const Entry& e) {
        // Only a bare command matches, since the trimmed text must equal it: a line such as "new
        // 100 100" does not match "new".
        return e.kind == Entry::Kind::Line && e.text.trimmed() == QLatin1StringView(command);
    });
}

// Where replay may start for a change of step `index`: the nearest step at
// or before it that began at a quiet moment; -1 for none.
qint64 ReplayStart(const std::deque<HistoryStep>& steps, std::size_t first, std::size_t index)
{
    for (qint64 k = qint64(index); k >= qint64(first); --k) {
        const HistoryStep& s = steps[std::size_t(k)];
        if (!IsChange(s) && s.script && s.script->quietStart)
            return k;
    }
    return -1;
}

// The canvas as it was before step `to`: the present one with the steps
// after it taken back (changes of steps aside: the steps they made lead on).
QImage CanvasBefore(const QImage& now, const std::deque<HistoryStep>& steps, std::size_t to,
                    std::size_t end, int scale)
{
    QImage img = now.copy();
    // Steps are undone newest first, from end-1 down to `to`. sizeBefore is in logical units, so
    // at scale 2 a step that began on a 100x60 canvas needs a 200x120 image; the current pixels
    // are kept where they overlap and the rest is white.
    for (std::size_t k = end; k-- > to;) {
        const HistoryStep& s = steps[k];
        if (IsChange(s))
            continue;
        const QSize size = s.sizeBefore * scale;
        if (img.size() != size) {
            QImage grown(size, QImage::Format_RGB32);
            grown.fill(Qt::white);
            CopyPixels(img, grown, img.rect().intersected(grown.rect()));
            img = grown;
        }
        // The saved before-pixels cover rectBefore, so their rows and columns are offset from its
        // top-left, and only the part inside the image is copied.
        const QRect r = s.rectBefore.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::copy_n(
                reinterpret_cast<const QRgb*>(s.before.constScanLine(y - s.rectBefore.top())) +
                    (r.left() - s.rectBefore.left()),
                r.width(), reinterpret_cast<QRgb*>(img.scanLine(y)) + r.left());
    }
    return img;
}

std::vector<Entry> PenLines(const StepScript& s)
{
    std::vector<Entry> lines;
    // Only colour and font lines from before the step are taken, then everything after its start,
    // so a step replayed without its forerunners still draws with its own pen.
    for (const Entry& e : s.startBefore)
        if (e.text.startsWith(u"color ") || e.text.startsWith(u"font "))
            lines.push_back(e);
    lines.insert(lines.end(), s.startAfter.begin(), s.startAfter.end());
    return lines;
}

} // namespace

std::shared_ptr<const StepScript> Editor::ScriptSinceStart() const
{
    auto script = std::make_shared<StepScript>(nextStart_);
    const std::optional<std::vector<Entry>> entries = record_.Range(scriptStart_, record_.Here());
    const std::size_t at = history_.Position();
    // Without recording, or when no range since the script start is available, the step keeps no
    // entries and cannot be replayed.
    if (!recording_ || !entries) {
        script->replayable = false;
        script->locked = QStringLiteral("这一步跨过了记录的重新开始，无法重放。");
    } else if (!record_.Usable()) {
        script->replayable = false;
        script->locked = QStringLiteral("这幅图的记录不能再现它（任意角度的转动等），无法重放。");
    } else {
        script->entries = *entries;
        // These steps keep their entries and stay replayable, so later steps can still be rebuilt
        // through them, but they themselves cannot be edited.
        if (CarriesPicture(script->entries))
            script->locked = QStringLiteral("这一步的图像来自别处（打开或粘贴的图片），不能修改。");
        else if (Says(script->entries, "new"))
            script->locked = QStringLiteral("新建图像不能修改，可用“取消”撤销。");
    }
    script->follows = at > 0 && scriptFollows_;
    return script;
}

// Returns an empty string when the step can be edited or removed; otherwise it returns the first
// reason found, in the order checked below.
QString Editor::StepLock(std::size_t index) const
{
    const std::deque<HistoryStep>& steps = history_.Steps();
    if (index >= steps.size())
        return QStringLiteral("没有这一步。");
    if (index >= history_.Position())
        return QStringLiteral("这一步已撤销；“重复”之后才能修改。");
    const HistoryStep& s = steps[index];
    if (IsChange(s))
        return QStringLiteral(
                   "这一步是对第 %1 步的修改或删除，本身不能再改；要撤回它，请用“取消”。")
            .arg(s.script ? s.script->target : 0);
    if (!replayers_)
        return QStringLiteral("这里不能重放图的步骤。");
    if (index < history_.FirstReplayable())
        return QStringLiteral("这一步之后的修改已超出历史的内存上限，无法从这里重放。");
    if (!s.script || !s.script->locked.isEmpty())
        return s.script ? s.script->locked : QStringLiteral("这一步没有记录，无法重放。");
    const qint64 q = ReplayStart(steps, history_.FirstReplayable(), index);
    if (q < 0)
        return QStringLiteral("这一步之前找不到可以开始重放的地方（选区一直没有结束）。");
    // Every ordinary step from the replay start up to the present is replayed, so any one that
    // cannot be replayed makes the change impossible; the message counts steps from 1.
    for (std::size_t k = std::size_t(q); k < history_.Position(); ++k)
        if (!IsChange(steps[k]) && (!steps[k].script || !steps[k].script->replayable))
            return QStringLiteral("第 %1 步无法重放，这一步也就不能修改。").arg(k + 1);
    return {};
}

void Editor::CommitNow()
{
    if (ws_.state.IsDrawing || ws_.state.BlockDragging)
        return;
    CommitStep(false, true);
    Flush();
}

bool Editor::ChangeStep(std::size_t index, const StepChange& change, QString* error)
{
    const std::vector<StepChange> changes = {change};
    return ReplaceStep(index, &changes, error);
}

bool Editor::ChangeStep(std::size_t index, const std::vector<StepChange>& changes, QString* error)
{
    // An empty list changes nothing and succeeds without any replay.
    if (changes.empty())
        return true;
    return ReplaceStep(index, &changes, error);
}

bool Editor::RemoveStep(std::size_t index, QString* error)
{
    return ReplaceStep(index, nullptr, error);
}

bool Editor::ReplayChanged(std::size_t q, std::size_t index, const std::vector<StepChange>* change,
                           std::vector<HistoryStep>* made, QImage* canvas, QString* error) const
{
    const std::deque<HistoryStep>& steps = history_.Steps();
    const std::size_t end = history_.Position();
    const int scale = ws_.canvas.Scale();
    // The replay begins from the canvas as it stood before step q, then runs the first step's
    // startBefore lines and a canvas line in logical units: a 400x300 image at scale 2 gives
    // "canvas 200 150".
    const QImage start = CanvasBefore(ws_.canvas.Image(), steps, q, end, scale);
    const std::unique_ptr<Replayer> r = replayers_->Make(scale);
    const UndoHistory* h = r->History();
    r->RecordNothing();
    const StepScript& first = *steps[q].script;
    std::vector<Entry> lines = first.startBefore;
    lines.push_back(
        {Entry::Kind::Line,
         0,
         0,
         QStringLiteral("canvas %1 %2").arg(start.width() / scale).arg(start.height() / scale),
         {}});
    if (!h || !ReplayEntries(lines, *r, error))
        return false;
    // The canvas and its backup both take the picture, so that the history
    // starting next finds nothing changed and copies nothing.
    Workspace& rws = r->ws();
    // When the replayer's backup is not settled, only the canvas takes the picture, and its whole
    // rectangle is marked damaged instead.
    const bool settled = rws.Img_Copy.size() == start.size() && rws.Uncommitted.isEmpty() &&
                         rws.BackupStale.isEmpty() && rws.BackupPatch.isNull();
    for (int y = 0; y < start.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(start.constScanLine(y));
        std::copy_n(row, start.width(), rws.canvas.ScanLine(y));
        if (settled)
            std::copy_n(row, start.width(), reinterpret_cast<QRgb*>(rws.Img_Copy.scanLine(y)));
    }
    if (!settled)
        rws.canvas.AddDamage(start.rect());
    lines = {{Entry::Kind::Line, 0, 0, QStringLiteral("history-start changed"), {}}};
    lines.insert(lines.end(), first.startAfter.begin(), first.startAfter.end());
    if (!ReplayEntries(lines, *r, error))
        return false;
    // Set after a step that is left out (a change step, or the removed one) and just after the
    // edited step. The next quiet step then gets its pen lines fed first, since what came before
    // it is no longer what it followed.
    bool broken = false;
    for (std::size_t k = q; k < end; ++k) {
        const HistoryStep& s = steps[k];
        if (IsChange(s) || (k == index && !change)) {
            broken = true;
            continue;
        }
        std::shared_ptr<const StepScript> script = s.script;
        if (k == index) {
            // The edited step gets a copy of its script, and each change is applied against the
            // original script into the copy's entries.
            auto changed = std::make_shared<StepScript>(*s.script);
            for (const StepChange& c : *change)
                if (!ApplyStepChange(c, *s.script, &changed->entries, error))
                    return false;
            script = changed;
        }
        std::vector<Entry> feed;
        if (k > q && script->quietStart && (broken || !script->follows))
            feed = PenLines(*script);
        feed.insert(feed.end(), script->entries.begin(), script->entries.end());
        const std::size_t before = h->Position();
        QString why;
        const bool ran = ReplayEntries(feed, *r, &why);
        // Committed even when the replay failed, before the failure is reported.
        r->CommitNow();
        if (!ran) {
            *error = QStringLiteral("step %1 cannot be replayed: %2").arg(k + 1).arg(why);
            return false;
        }
        HistoryStep step;
        // A replayed step must give exactly one history step or none. With none, an empty step
        // records the replayer's canvas size as both its sizes; two or more is an error.
        if (h->Position() == before + 1) {
            step = h->Steps()[before];
        } else if (h->Position() == before) {
            step.sizeBefore = step.sizeAfter =
                QSize(r->ws().canvas.Width(), r->ws().canvas.Height());
        } else {
            *error = QStringLiteral("step %1 replayed as several steps").arg(k + 1);
            return false;
        }
        step.script = script;
        made->push_back(std::move(step));
        broken = k == index;
    }
    *canvas = r->ws().canvas.Image();
    return true;
}

bool Editor::ReplaceStep(std::size_t index, const std::vector<StepChange>* change, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        Flush();
        return false;
    };
    // Refused mid-stroke, mid-drag or while the text window is shown.
    if (ws_.state.IsDrawing || ws_.state.BlockDragging || ws_.text.Window == TextWindowState::Shown)
        return fail(QStringLiteral("请先画完正在画的图，或写完正在写的文字。"));
    if (!history_.KeepsSteps())
        return fail(QStringLiteral("这里不能修改图的步骤。"));
    // The selection ends as a press beside it would end it: its block
    // would otherwise act on pixels the replay replaced.
    CommitStep(false, true);
    if (!QuietForSnapshot(ws_)) {
        EndSelectionByCanvasPress(ws_);
        ws_.Uncommitted = QRect();
        TakeBackup(ws_);
    }
    if (!QuietForSnapshot(ws_))
        return fail(QStringLiteral("请先结束选区。"));
    const QString lock = StepLock(index);
    if (!lock.isEmpty())
        return fail(lock);
    // StepLock has already made sure a start exists, so q is not -1 here.
    const std::size_t q =
        std::size_t(ReplayStart(history_.Steps(), history_.FirstReplayable(), index));
    std::vector<HistoryStep> made;
    QImage canvas;
    QString why;
    if (!ReplayChanged(q, index, change, &made, &canvas, &why))
        return fail(why);
    // Only where an old or a new step wrote can the pictures differ.
    QRect region;
    // The region is the union of the rectangles of the old steps from q and of the rebuilt ones. A
    // changed canvas size makes it the whole canvas, and it is clipped to the new canvas before
    // copying.
    for (std::size_t k = q; k < history_.Position(); ++k)
        region |= history_.Steps()[k].rectBefore | history_.Steps()[k].rectAfter;
    for (const HistoryStep& s : made)
        region |= s.rectBefore | s.rectAfter;
    const int scale = ws_.canvas.Scale();
    if (canvas.size() != ws_.canvas.Image().size()) {
        ws_.canvas.Resize(canvas.width() / scale, canvas.height() / scale);
        region = canvas.rect();
    }
    region &= canvas.rect();
    for (int y = region.top(); y <= region.bottom(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(canvas.constScanLine(y)) + region.left(),
                    region.width(), ws_.canvas.ScanLine(y) + region.left());
    ws_.canvas.AddDamage(region);
    const QString number = QString::number(index + 1);
    // Numbers are 1-based: removing index 2 notes "delete-step 3".
    Note(change ? QStringLiteral("edit-step %1 %2").arg(number, StepChangesLine(*change))
                : QStringLiteral("delete-step %1").arg(number));
    auto script = std::make_shared<StepScript>(*ScriptSinceStart());
    script->kind = change ? StepScript::Kind::Changed : StepScript::Kind::Removed;
    script->target = int(index) + 1;
    StepOrigin origin;
    origin.generation = record_.Generation();
    // The first entry is counted from stepStart_ only when that mark belongs to the record's
    // current generation; otherwise it starts at 0.
    origin.firstEntry = stepStart_.generation == origin.generation ? stepStart_.count : 0;
    origin.endEntry = record_.Count();
    origin.actionAt = actions_;
    origin.script = script;
    history_.Replace(ws_, origin, q, std::move(made));
    stepStart_ = record_.Here();
    MarkScriptStart(true);
    Flush();
    return true;
}

int Editor::StepAt(int x, int y) const
{
    const std::deque<HistoryStep>& steps = history_.Steps();
    const QPoint p(x, y);
    // Searches done steps newest first and returns the first ordinary step whose after-rectangle
    // holds the point and which either did not cover it before or changed its colour there. The
    // 0xFFFFFF mask compares RGB only and ignores alpha. Returns -1 when no step matches.
    for (std::size_t k = history_.Position(); k-- > 0;) {
        const HistoryStep& s = steps[k];
        if (IsChange(s) || !s.rectAfter.contains(p))
            continue;
        const QPoint a = p - s.rectAfter.topLeft(), b = p - s.rectBefore.topLeft();
        if (!s.rectBefore.contains(p) || ((s.after.pixel(a) ^ s.before.pixel(b)) & 0xFFFFFFu))
            return int(k);
    }
    return -1;
}

} // namespace lanqing
