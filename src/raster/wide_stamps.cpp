#include "raster/wide_stamps.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace lanqing {

namespace {

// Lines up to this wide and this long are kept; a stroke's picture is drawn on
// a scratch bitmap of at most this many pixels.
constexpr int kMaxWidth = 255;
constexpr int kMaxDelta = 16383;
constexpr std::int64_t kMaxScratchPixels = std::int64_t(1) << 19;
// The third range of a line that is neither level nor upright.
constexpr int kGeneralLine = 31;
// Beyond these the cache starts afresh.
constexpr std::size_t kMaxStamps = 4096;
constexpr std::size_t kMaxSpans = std::size_t(1) << 21;

// How far beyond its end pixels a stroke's points and pixels may lie: half the
// width, the caps' control points a seventh further, rounding.
int Margin(int width)
{
    return width + 4;
}

// The power of two range [2^k, 2^(k+1)) holding every coordinate from `lo` to
// `hi`, with room for rounding at its top; -1 when there is none.
int RangeOf(int lo, int hi)
{
    if (lo < 1)
        return -1;
    const int k = static_cast<int>(std::bit_width(static_cast<unsigned>(lo))) - 1;
    return static_cast<unsigned>(hi) + 2 < (2u << k) ? k : -1;
}

} // namespace

void StrokeWideLine(QPainter& p, QPointF a, QPointF b, int width, const QColor& colour,
                    bool roundCaps)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (a == b) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(a, width / 2.0, width / 2.0);
        return;
    }
    p.setPen(
        QPen(colour, width, Qt::SolidLine, roundCaps ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

const std::vector<WideStamps::Span>* WideStamps::Find(int width, int x0, int y0, int x1, int y1,
                                                      const QRect& bitmap)
{
    const int dx = x1 - x0, dy = y1 - y0;
    if (width < 2 || width > kMaxWidth || std::abs(dx) > kMaxDelta || std::abs(dy) > kMaxDelta)
        return nullptr;
    const int m = Margin(width);
    const int left = std::min(x0, x1) - m, right = std::max(x0, x1) + 1 + m;
    const int top = std::min(y0, y1) - m, bottom = std::max(y0, y1) + 1 + m;
    if (left < bitmap.left() || right > bitmap.right() || top < bitmap.top() ||
        bottom > bitmap.bottom())
        return nullptr;
    if (std::int64_t(right - left + 1) * (bottom - top + 1) > kMaxScratchPixels)
        return nullptr;
    // The ranges the stroke's values lie in. A level or upright line computes
    // exactly along its length and rounds only around its ends, so there each
    // end has its own range along the line and one range across it; any other
    // line must lie in one range on each axis.
    const auto around = [m](int c) { return RangeOf(c - m, c + 1 + m); };
    int ranges[3] = {RangeOf(left, right), RangeOf(top, bottom), kGeneralLine};
    if (dx == 0 && dy != 0) {
        ranges[1] = around(y0);
        ranges[2] = around(y1);
    } else if (dy == 0 && dx != 0) {
        ranges[0] = around(x0);
        ranges[2] = around(x1);
    }
    if (ranges[0] < 0 || ranges[1] < 0 || ranges[2] < 0)
        return nullptr;
    const std::uint64_t key = std::uint64_t(width) | std::uint64_t(dx + kMaxDelta + 1) << 8 |
                              std::uint64_t(dy + kMaxDelta + 1) << 23 |
                              std::uint64_t(ranges[0]) << 38 | std::uint64_t(ranges[1]) << 43 |
                              std::uint64_t(ranges[2]) << 48;
    if (stamps_.size() >= kMaxStamps || spanCount_ >= kMaxSpans) {
        stamps_.clear();
        spanCount_ = 0;
    }
    const auto [it, added] = stamps_.try_emplace(key);
    if (added)
        return nullptr;
    Stamp& s = it->second;
    if (!s.built) {
        s.spans = Render(width, x0, y0, x1, y1);
        s.built = true;
        spanCount_ += s.spans.size();
    }
    return &s.spans;
}

// The line drawn at its own coordinates onto a scratch bitmap that the
// painter's translation puts around it: the stroke is worked out exactly as on
// the canvas, and only the final shift by whole pixels, which is exact, differs.
std::vector<WideStamps::Span> WideStamps::Render(int width, int x0, int y0, int x1, int y1)
{
    const int m = Margin(width);
    const int left = std::min(x0, x1) - m - 2, top = std::min(y0, y1) - m - 2;
    const int w = std::abs(x1 - x0) + 2 * m + 6, h = std::abs(y1 - y0) + 2 * m + 6;
    constexpr QRgb kBackground = 0xFFFFFFFFu;
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(kBackground);
    {
        QPainter p(&scratch);
        p.translate(-left, -top);
        StrokeWideLine(p, QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5), width,
                       Qt::black, true);
    }
    std::vector<Span> spans;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w;) {
            if (row[x] == kBackground) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && row[x] != kBackground)
                ++x;
            spans.push_back({top + y - y0, left + start - x0, x - start});
        }
    }
    return spans;
}

} // namespace lanqing
