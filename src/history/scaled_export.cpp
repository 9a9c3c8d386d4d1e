#include "history/scaled_export.h"

#include "history/replayer.h"
#include "workspace/backup.h"
#include "workspace/questions.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lanqing {

namespace {

// While a block is selected, lifted or dragged, the block commands work on
// whole canvas pixels: their result on a finer canvas is taken from the 1:1
// canvas, enlarged.
bool BlockActive(const Workspace& ws)
{
    const CommandStates& c = ws.commands;
    return ws.state.BlockDragging || ws.selection.FrameVisible || c.Enabled(Command::Copy) ||
           c.Enabled(Command::Cut) || c.Enabled(Command::Delete) || c.Enabled(Command::FlipH);
}

QRgb PixelOr(const QImage& image, int x, int y, QRgb outside)
{
    if (x >= image.width() || y >= image.height())
        return outside;
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xFF000000u;
}

// Whether the finer replay's own step changed any bitmap pixel of the
// canvas pixel (x, y).
bool CellChanged(const QImage& now, const QImage& was, int x, int y, int k)
{
    const int right = std::min((x + 1) * k, now.width()),
              bottom = std::min((y + 1) * k, now.height());
    if (now.size() == was.size() && now.format() == was.format()) {
        for (int j = y * k; j < bottom; ++j)
            if (!std::equal(reinterpret_cast<const QRgb*>(now.constScanLine(j)) + x * k,
                            reinterpret_cast<const QRgb*>(now.constScanLine(j)) + right,
                            reinterpret_cast<const QRgb*>(was.constScanLine(j)) + x * k))
                return true;
        return false;
    }
    const QRgb white = Canvas::ToRgb(kWhite);
    for (int j = y * k; j < bottom; ++j)
        for (int i = x * k; i < right; ++i)
            if (PixelOr(now, i, j, white) != PixelOr(was, i, j, white))
                return true;
    return false;
}

// Canvas pixels of bitmap pixels of a canvas k times finer, rounded outwards.
QRect CanvasRect(const QRect& device, int k)
{
    if (device.isEmpty())
        return {};
    return QRect(QPoint(device.left() / k, device.top() / k),
                 QPoint(device.right() / k, device.bottom() / k));
}

// The finer canvas goes back to `fineBefore` where the step wrote on it,
// and the canvas pixels the step changed take the 1:1 result enlarged: those
// it changed on the 1:1 canvas, and those whose finer pixels the finer
// replay changed (a block moved by a pixel leaves many 1:1 pixels as they
// were, but not what drew them: kept finer, they would show the block's old
// place). Only the areas the step wrote on either canvas are looked at. True
// when any pixel changed.
bool CarryCoarseChange(const QImage& before, const QImage& after, const QRect& written,
                       const QImage& fineBefore, const QRect& fineWritten, Canvas& fine)
{
    const QRgb white = Canvas::ToRgb(kWhite);
    const int k = fine.Scale();
    std::vector<QPoint> changed;
    QRect box;
    const QRect area = written.united(CanvasRect(fineWritten, k)).intersected(after.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelOr(after, x, y, white) != PixelOr(before, x, y, white) ||
                CellChanged(fine.Image(), fineBefore, x, y, k)) {
                changed.emplace_back(x, y);
                box |= QRect(x, y, 1, 1);
            }
    fine.RestoreRegion(fineBefore, fineWritten);
    if (changed.empty())
        return false;
    // A margin, so that the smooth enlargement sees the neighbours of the edge.
    const QRect source = box.adjusted(-2, -2, 2, 2).intersected(after.rect());
    const QImage big = fine.Enlarged(after.copy(source));
    for (const QPoint& p : changed) {
        const int bx = (p.x() - source.left()) * k, by = (p.y() - source.top()) * k;
        for (int j = 0; j < k; ++j) {
            if (p.y() * k + j >= fine.Image().height())
                break;
            const QRgb* src = reinterpret_cast<const QRgb*>(big.constScanLine(by + j)) + bx;
            QRgb* dst = fine.ScanLine(p.y() * k + j) + p.x() * k;
            std::copy_n(src, std::min(k, fine.Image().width() - p.x() * k), dst);
        }
    }
    fine.AddDamage(fine.DeviceRect(box));
    return true;
}

// A copy of a replay's canvas brought up to date only where each step wrote:
// the canvas as it was before the next step, at the cost of what the steps
// change rather than of a whole copy at each block step.
class Shadow
{
  public:
    bool Started() const { return !image_.isNull(); }
    void Start(const QImage& canvas) { image_ = canvas.copy(); }
    void Follow(const QImage& canvas, const QRect& written)
    {
        if (!Started())
            return;
        if (image_.size() != canvas.size() || image_.format() != canvas.format())
            return Start(canvas);
        CopyPixels(canvas, image_, written);
    }
    const QImage& Image() const { return image_; }

  private:
    QImage image_;
};

QImage AtScaleDpi(QImage picture, int k)
{
    const int dotsPerMeter = static_cast<int>(std::lround(96.0 * k / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    return picture;
}

bool FitsAtScale(const QImage& canvas, int k)
{
    return qint64(canvas.width()) * canvas.height() * k * k <= Canvas::kMaxScaledPixels;
}

// Whether a step may select a block: a release of the selection tool, or a
// paste.
bool MayStartBlock(const ActionRecord::Entry& e, const Workspace& ws)
{
    return ws.state.CurrentTool == kSelectionTool ||
           (e.kind == ActionRecord::Entry::Kind::Line && e.text.startsWith(u"paste"));
}

// Undo, Redo, and a change or removal of a step: each puts back pictures the
// history kept, or draws steps again from one of them.
bool MovesThroughHistory(const ActionRecord::Entry& e)
{
    return e.kind == ActionRecord::Entry::Kind::Line &&
           (e.text.trimmed() == u"undo" || e.text.trimmed() == u"redo" ||
            e.text.startsWith(u"edit-step") || e.text.startsWith(u"delete-step"));
}

// The two replays side by side, entry by entry; false when either stops.
// The 1:1 step goes first: it tells whether the step is a block's. From the
// first step that may make a block on, both canvases are shadowed, so that a
// block step can be undone on the finer canvas where it wrote. Undo, Redo
// and changes of steps then count as block steps too: the finer history's
// steps of a block hold the finer replay's own block, which the export
// replaced.
bool ReplayBoth(const std::vector<ActionRecord::Entry>& entries, Replayer& coarse, Replayer& fine,
                bool* blocksEnlarged, Progress* progress, bool* cancelled)
{
    Shadow coarseBefore, fineBefore;
    const qint64 total = qint64(entries.size());
    for (qint64 i = 0; i < total; ++i) {
        if (progress && !progress->Step(i, total)) {
            *cancelled = true;
            return false;
        }
        const ActionRecord::Entry& e = entries[size_t(i)];
        const bool blockBefore =
            BlockActive(coarse.ws()) || (coarseBefore.Started() && MovesThroughHistory(e));
        const bool foreseen = blockBefore || MayStartBlock(e, coarse.ws());
        if (foreseen && !coarseBefore.Started()) {
            coarseBefore.Start(coarse.ws().canvas.Image());
            fineBefore.Start(fine.ws().canvas.Image());
        }
        QString why;
        if (!coarse.Replay(e, &why))
            return false;
        const QRect written = coarse.TakeChanged();
        const bool block = blockBefore || BlockActive(coarse.ws());
        if (block && !foreseen)
            return false; // a block from a step not foreseen: no finer picture
        if (!fine.Replay(e, &why))
            return false;
        QRect fineWritten = fine.TakeChanged();
        if (block) {
            Workspace& ws = fine.ws();
            NoteCanvasWrites(ws);
            *blocksEnlarged |=
                CarryCoarseChange(coarseBefore.Image(), coarse.ws().canvas.Image(), written,
                                  fineBefore.Image(), fineWritten, ws.canvas);
            // The finer picture of the step just taken, not a step of its
            // own: the finer history keeps the steps of the 1:1 one, so that
            // Undo and Redo find the same steps on both.
            ws.BackupStale |= ws.canvas.TakeWritten();
            fineWritten |= fine.TakeChanged();
        }
        coarseBefore.Follow(coarse.ws().canvas.Image(), written);
        fineBefore.Follow(fine.ws().canvas.Image(), fineWritten);
    }
    return true;
}

// Whether the entries go back or forth through the history, which only then
// has to keep its steps during the replays.
bool UndoesAnything(const std::vector<ActionRecord::Entry>& entries)
{
    return std::any_of(entries.begin(), entries.end(), MovesThroughHistory);
}

} // namespace

bool RenderScaled(ActionRecord& record, const QImage& canvas, int k, ReplayerFactory* replayers,
                  ScaledPicture* out, QString* error, Progress* progress)
{
    out->cancelled = false;
    if (k < 1 || k > kMaxExportScale) {
        *error = QStringLiteral("the scale must be 1 to %1").arg(kMaxExportScale);
        return false;
    }
    if (!replayers) {
        *error = QStringLiteral("无法重放这幅图的操作记录，不能保存更精细的图像。");
        return false;
    }
    if (!FitsAtScale(canvas, k)) {
        *error = QStringLiteral("%1 × %2 像素的画布放大 %3 倍后太大，无法保存。")
                     .arg(canvas.width())
                     .arg(canvas.height())
                     .arg(k);
        return false;
    }
    out->notes.clear();
    // At the drawing's own scale the export is the canvas itself, whatever
    // the record could give: nothing is replayed, and nothing copied.
    if (k == 1) {
        out->picture = AtScaleDpi(canvas, 1);
        return true;
    }
    bool replayed = false, blocksEnlarged = false;
    if (record.Usable()) {
        const std::unique_ptr<Replayer> coarse = replayers->Make(1), fine = replayers->Make(k);
        if (!UndoesAnything(record.Entries())) {
            coarse->KeepNoHistory();
            fine->KeepNoHistory();
        }
        replayed = ReplayBoth(record.Entries(), *coarse, *fine, &blocksEnlarged, progress,
                              &out->cancelled) &&
                   coarse->ws().canvas.Image() == canvas;
        // Shared, not copied: the replay goes right after, and its bitmap
        // becomes the export's own.
        if (replayed)
            out->picture = fine->ws().canvas.Image();
    }
    if (out->cancelled) {
        out->picture = QImage();
        *error = QStringLiteral("保存已取消。");
        return false;
    }
    if (!replayed) {
        Canvas enlarger(Canvas::kMinSide, Canvas::kMinSide);
        enlarger.SetScale(k);
        out->picture = enlarger.Enlarged(canvas);
        out->notes << QStringLiteral("这幅图的操作记录不完整，图像按原分辨率平滑放大。");
    } else {
        if (record.CarriesPictures())
            out->notes << QStringLiteral("打开或粘贴的图片没有更精细的版本，已平滑放大。");
        if (blocksEnlarged)
            out->notes << QStringLiteral("移动、翻转、转动或粘贴过的图块按原分辨率平滑放大。");
    }
    out->picture = AtScaleDpi(out->picture, k);
    return true;
}

} // namespace lanqing
