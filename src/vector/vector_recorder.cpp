/*
 * Records how the canvas came to its present picture by keeping a shadow copy of its pixels and a
 * hash of them that is updated pixel by pixel as the canvas reports writes. Drawn and Written both
 * bring the shadow to the canvas's size, fold the changed pixels into the hash and copy them into
 * the shadow. Drawn always adds an item, while Written looks the new hash up among known states
 * and either jumps back to one or adds a bitmap item. Items hang off a tree of nodes: Picture
 * walks from the present node to the root, and Draw replays the result on a fresh canvas.
 */
#include "vector/vector_recorder.h"

#include <algorithm>
#include <cstring>

namespace lanqing {

namespace {

constexpr QRgb kWhiteRgb = 0xFFFFFFFFu;

// Scrambles all 64 bits, so that keys differing in one position or colour bit give unrelated
// values and accidental cancelling in the exclusive-or is unlikely.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A pixel's share of the picture's hash: white pixels have none, so that a
// canvas grown with white keeps its hash, and a picture's hash is the
// exclusive or of its other pixels' shares.
std::uint64_t Share(int x, int y, QRgb pixel)
{
    // Only the low 24 colour bits count, so the alpha byte never changes a pixel's share.
    const std::uint64_t colour = pixel & 0xFFFFFFu;
    if (colour == 0xFFFFFFu)
        return 0;
    // Position and colour share one key: x from bit 40, y from bit 24, colour below. Black at (3,
    // 2) is Mix(3 << 40 | 2 << 24).
    return Mix((std::uint64_t(x) << 40) | (std::uint64_t(y) << 24) | colour);
}

const QRgb* Row(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// A rough memory cost for the budget: the item, its region's spans, and two bytes per character of
// text and font name.
qint64 OpBytes(const CanvasOp& op)
{
    return qint64(sizeof(VectorItem)) + qint64(op.region.size() * sizeof(CanvasSpan)) +
           2 * (op.text.size() + op.font.Name.size());
}

} // namespace

VectorRecorder::VectorRecorder(Canvas& canvas)
    : canvas_(canvas), shadow_(canvas.Image().convertToFormat(QImage::Format_RGB32).copy()),
      startSize_(shadow_.size())
{
    // The starting hash covers every non-white pixel, so a blank white canvas starts at zero.
    for (int y = 0; y < shadow_.height(); ++y) {
        const QRgb* row = Row(shadow_, y);
        for (int x = 0; x < shadow_.width(); ++x)
            hash_ ^= Share(x, y, row[x]);
    }
    // The root node stands for the canvas as found: it has no item, and Picture's walk stops at
    // it.
    nodes_.push_back({-1, -1, Here()});
    states_[Here()] = 0;
    canvas.SetWatcher(this);
}

VectorRecorder::~VectorRecorder()
{
    // Unhooks only when still the watcher, so a watcher set later is left in place.
    if (canvas_.Watcher() == this)
        canvas_.SetWatcher(nullptr);
}

VectorRecorder::Key VectorRecorder::Here() const
{
    return {hash_, shadow_.width(), shadow_.height()};
}

void VectorRecorder::FollowSize()
{
    const QSize size = canvas_.Image().size();
    if (size == shadow_.size())
        return;
    // The shares of pixels the new size cuts off go first: in kept rows those from the new width
    // on, in dropped rows all of them. Shrinking 4x3 to 2x2 removes x 2..3 of rows 0..1 and all of
    // row 2. Pixels that growth adds are white and carry no share.
    for (int y = 0; y < shadow_.height(); ++y) {
        const QRgb* row = Row(shadow_, y);
        for (int x = y < size.height() ? size.width() : 0; x < shadow_.width(); ++x)
            hash_ ^= Share(x, y, row[x]);
    }
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(kWhiteRgb);
    const int w = std::min(size.width(), shadow_.width());
    for (int y = 0; y < std::min(size.height(), shadow_.height()); ++y)
        std::copy_n(Row(shadow_, y), w, reinterpret_cast<QRgb*>(resized.scanLine(y)));
    shadow_ = resized;
}

std::uint64_t VectorRecorder::HashWith(const QRect& area, QRect* changed) const
{
    std::uint64_t hash = hash_;
    const QImage& image = canvas_.Image();
    // The canvas must already be the shadow's size (FollowSize first), because rows of both are
    // read over the same rectangle.
    const QRect r = area.intersected(shadow_.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* now = Row(image, y) + r.left();
        const QRgb* was = Row(shadow_, y) + r.left();
        // Whole unchanged rows are skipped with one comparison.
        if (std::memcmp(now, was, std::size_t(r.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int i = 0; i < r.width(); ++i) {
            if (now[i] == was[i])
                continue;
            const int x = r.left() + i;
            // Swapping a pixel's old share for its new one keeps the hash equal to one computed
            // from scratch, whatever order the pixels change in.
            hash ^= Share(x, y, was[i]) ^ Share(x, y, now[i]);
            *changed |= QRect(x, y, 1, 1);
        }
    }
    return hash;
}

void VectorRecorder::TakePixels(const QRect& area)
{
    const QImage& image = canvas_.Image();
    const QRect r = area.intersected(shadow_.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::copy_n(Row(image, y) + r.left(), r.width(),
                    reinterpret_cast<QRgb*>(shadow_.scanLine(y)) + r.left());
}

// The canvas's pixels of `box` that differ from the shadow; transparent elsewhere.
// The changed pixels of `box` and, around them, a pixel of the canvas as it
// is: a stroke the write took away is drawn smooth under the bitmap, and
// its soft edge would show beside the pixels that replaced it. The bitmap's
// box is `box` grown by that pixel, within the canvas.
QImage VectorRecorder::ChangedPixels(const QRect& box) const
{
    const QImage& image = canvas_.Image();
    const QRect around = box.adjusted(-1, -1, 1, 1).intersected(image.rect());
    // Marks of which pixels of `box` differ, sized for the grown box so that neighbour lookups at
    // its edge stay in range.
    std::vector<char> changed(size_t(around.width()) * size_t(around.height()), 0);
    const auto at = [&](int x, int y) -> char& {
        return changed[size_t(y - around.top()) * size_t(around.width()) +
                       size_t(x - around.left())];
    };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb* now = Row(image, y);
        const QRgb* was = Row(shadow_, y);
        for (int x = box.left(); x <= box.right(); ++x)
            at(x, y) = now[x] != was[x];
    }
    QImage out(around.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = around.top(); y <= around.bottom(); ++y) {
        const QRgb* now = Row(image, y);
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y - around.top()));
        for (int x = around.left(); x <= around.right(); ++x) {
            bool near = false;
            // A pixel is kept when any pixel of its 3x3 neighbourhood changed. A single changed
            // pixel at (5, 5) gives a 3x3 opaque bitmap at (4, 4).
            for (int j = std::max(y - 1, around.top()); j <= std::min(y + 1, around.bottom()); ++j)
                for (int i = std::max(x - 1, around.left()); i <= std::min(x + 1, around.right());
                     ++i)
                    near |= at(i, j) != 0;
            if (near)
                dst[x - around.left()] = now[x] | 0xFF000000u;
        }
    }
    return out;
}

void VectorRecorder::Add(VectorItem item, qint64 bytes)
{
    bytes_ += bytes;
    // Once over budget, recording stops: later Drawn and Written calls return early and Picture
    // reports false.
    if (bytes_ > kBudgetBytes) {
        overflowed_ = true;
        return;
    }
    // The clip is the canvas's size when the item was made; Picture narrows it by later items.
    item.clip = shadow_.rect();
    items_.push_back(std::move(item));
    nodes_.push_back({here_, int(items_.size()) - 1, Here()});
    here_ = int(nodes_.size()) - 1;
    // A later node with the same picture replaces the entry, so lookups find the newest node.
    states_[Here()] = here_;
}

// Every operation that wrote leads to a state of its own, even one whose
// pixels were there before: a white fill on white is white drawn on purpose.
void VectorRecorder::Drawn(const CanvasOp& op, const QRect& area)
{
    if (overflowed_ || area.isEmpty())
        return;
    // FollowSize comes first so that the hash is taken over a shadow of the canvas's size.
    FollowSize();
    QRect changed;
    hash_ = HashWith(area, &changed);
    TakePixels(changed);
    VectorItem item;
    item.op = op;
    Add(std::move(item), OpBytes(op));
}

// A write that changed the canvas's size (a picture larger than the canvas)
// is a resize first.
void VectorRecorder::Written(const QRect& area)
{
    if (overflowed_)
        return;
    // The resize becomes an item before the pixels are compared, so that Draw grows its canvas
    // before any later bitmap lands there.
    if (canvas_.Image().size() != shadow_.size()) {
        FollowSize();
        VectorItem resize;
        resize.op.kind = CanvasOp::Kind::Resize;
        resize.op.n[0] = shadow_.width();
        resize.op.n[1] = shadow_.height();
        Add(std::move(resize), qint64(sizeof(VectorItem)));
    }
    QRect changed;
    const std::uint64_t hash = HashWith(area, &changed);
    if (changed.isEmpty())
        return;
    const Key after{hash, shadow_.width(), shadow_.height()};
    const auto seen = states_.find(after);
    int back = seen == states_.end() ? -1 : seen->second;
    if (back >= 0 && nodes_[checkpoint_].key == after)
        back = checkpoint_;
    VectorItem item;
    if (back < 0) {
        // The bitmap is cut before TakePixels, which makes the shadow match the canvas and would
        // leave nothing that differs. `at` is the same grown box ChangedPixels uses.
        item.bitmap = ChangedPixels(changed);
        item.at = changed.adjusted(-1, -1, 1, 1).intersected(canvas_.Image().rect()).topLeft();
    }
    TakePixels(changed);
    hash_ = hash;
    // Going back adds no item: the write's pixels are already in the shadow and the hash, and the
    // present node becomes the earlier state.
    if (back >= 0) {
        here_ = back;
        return;
    }
    const qint64 bytes = qint64(sizeof(VectorItem)) + item.bitmap.sizeInBytes();
    Add(std::move(item), bytes);
}

bool VectorRecorder::Picture(VectorPicture* out) const
{
    if (overflowed_)
        return false;
    std::vector<int> path;
    // Item indices are gathered from the present node up to the root, newest first.
    for (int n = here_; nodes_[n].parent >= 0; n = nodes_[n].parent)
        path.push_back(nodes_[n].item);
    out->size = shadow_.size();
    out->startSize = startSize_;
    out->items.clear();
    out->items.reserve(path.size());
    // Going from newest to oldest, each clip is narrowed by every later one. Clips A 100x100, B
    // 50x50 and C 80x80 on an 80x80 canvas give C 80x80, and B and A 50x50.
    QRect showing = shadow_.rect();
    for (auto i = path.begin(); i != path.end(); ++i) {
        showing &= items_[*i].clip;
        out->items.push_back(items_[*i]);
        out->items.back().clip = showing;
    }
    // Reversed so that the items come in drawing order.
    std::reverse(out->items.begin(), out->items.end());
    return true;
}

QImage VectorRecorder::Draw(const VectorPicture& picture)
{
    // Resize items in the list bring this canvas to the sizes the recorded canvas had.
    Canvas canvas(picture.startSize.width(), picture.startSize.height());
    for (const VectorItem& item : picture.items) {
        if (!item.IsBitmap()) {
            ApplyCanvasOp(canvas, item.op);
            continue;
        }
        const QRect r = QRect(item.at, item.bitmap.size()).intersected(canvas.Image().rect());
        // Bitmaps are clipped to the canvas and pasted only where alpha is non-zero, leaving the
        // rest as earlier items drew it.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb* src = Row(item.bitmap, y - item.at.y());
            QRgb* dst = canvas.ScanLine(y);
            for (int x = r.left(); x <= r.right(); ++x)
                if (qAlpha(src[x - item.at.x()]) != 0)
                    dst[x] = src[x - item.at.x()];
        }
    }
    return canvas.Image();
}

} // namespace lanqing
