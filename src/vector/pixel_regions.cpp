/*
 * Turns lists of pixel runs into Qt paths that cover exactly those pixels. Merged is the shared
 * first step, so callers may pass runs unsorted, overlapping or split. RegionPath stacks rows with
 * identical runs into single rectangles. HatchOf lays a fill style's rows, columns or diagonals
 * over the merged runs, using PatternPixels to pick the pattern pixels and Runs to join
 * consecutive ones along each pattern line. PaintedSpans goes the other way: it rasterises a
 * painter callback into a mask and reads back the covered runs.
 */
#include "vector/pixel_regions.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <utility>

namespace lanqing {

namespace {

// Sorted by row and column, runs that touch or overlap in a row made one.
std::vector<CanvasSpan> Merged(std::vector<CanvasSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const CanvasSpan& a, const CanvasSpan& b) {
        return a.y != b.y ? a.y < b.y : a.left < b.left;
    });
    std::vector<CanvasSpan> out;
    for (const CanvasSpan& s : spans) {
        // Touching runs count too: in one row, 2..4 and 5..7 become 2..7 because 5 <= 4 + 1.
        if (!out.empty() && out.back().y == s.y && s.left <= out.back().right + 1)
            out.back().right = std::max(out.back().right, s.right);
        else
            out.push_back(s);
    }
    return out;
}

int Mod8(int v)
{
    // C++ % keeps the dividend's sign, so -3 % 8 is -3; adding 8 and reducing again gives 5,
    // always in 0..7.
    return ((v % 8) + 8) % 8;
}

// Pixels on a line of the pattern, by the line they lie on and then along it.
struct LinePixel
{
    int line, along, x, y;
    bool operator<(const LinePixel& o) const
    {
        return line != o.line ? line < o.line : along < o.along;
    }
};

// Runs of consecutive pixels along each line, each handed to `run(first, last)`.
template <class Run> void Runs(std::vector<LinePixel>& pixels, Run run)
{
    std::sort(pixels.begin(), pixels.end());
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t j = i;
        // A run ends at a change of line or at a gap along it, so pixels 3, 4 and 6 on one line
        // give the runs 3..4 and 6..6.
        while (j + 1 < pixels.size() && pixels[j + 1].line == pixels[i].line &&
               pixels[j + 1].along == pixels[j].along + 1)
            ++j;
        run(pixels[i], pixels[j]);
        i = j + 1;
    }
}

// The region's pixels on the pattern's lines: column x with x mod 8 = `phase`
// (`kind` 'v'), the diagonal x + y mod 8 = 7 ('/') or x - y mod 8 = 0 ('\').
std::vector<LinePixel> PatternPixels(const std::vector<CanvasSpan>& region, char kind)
{
    std::vector<LinePixel> out;
    for (const CanvasSpan& s : region) {
        // `want` is the value x mod 8 must have in this row: 4 for columns, 7 - y for rising
        // diagonals (x + y mod 8 = 7), and y for falling ones (x - y mod 8 = 0).
        const int want = kind == 'v' ? 4 : kind == '/' ? Mod8(7 - s.y) : Mod8(s.y);
        // First matching x at or after left: with left 10 and want 4, Mod8(-6) is 2, so x starts
        // at 12, and 12 mod 8 is 4.
        for (int x = s.left + Mod8(want - s.left); x <= s.right; x += 8) {
            // The line number stays constant along each pattern line, and `along` grows by one per
            // step: y for columns, x for diagonals.
            const int line = kind == 'v' ? x : kind == '/' ? x + s.y : x - s.y;
            const int along = kind == 'v' ? s.y : x;
            out.push_back({line, along, x, s.y});
        }
    }
    return out;
}

} // namespace

QPainterPath RegionPath(std::vector<CanvasSpan> spans)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const std::vector<CanvasSpan> runs = Merged(std::move(spans));
    // Rectangles still growing downward: their run and their top row.
    std::vector<std::pair<CanvasSpan, int>> open, next;
    // Covers rows from the rectangle's top row down to its last run's row, both included.
    auto close = [&](const std::pair<CanvasSpan, int>& r) {
        path.addRect(r.first.left, r.second, r.first.right - r.first.left + 1,
                     r.first.y + 1 - r.second);
    };
    for (std::size_t i = 0; i < runs.size();) {
        const int y = runs[i].y;
        next.clear();
        for (; i < runs.size() && runs[i].y == y; ++i) {
            const CanvasSpan& s = runs[i];
            // A run extends a rectangle only if the row just above held a run with exactly the
            // same ends. Runs 3..8 in rows 5 and 6 give one rectangle: x 3, y 5, width 6, height
            // 2.
            const auto above = std::find_if(open.begin(), open.end(), [&](const auto& r) {
                return r.first.y == y - 1 && r.first.left == s.left && r.first.right == s.right;
            });
            if (above != open.end()) {
                next.push_back({s, above->second});
                // The mark keeps the loop below from closing this rectangle; its continuation now
                // lives in `next`.
                above->first.y = INT_MIN; // continued, not closed
            } else {
                next.push_back({s, y});
            }
        }
        for (const auto& r : open)
            if (r.first.y != INT_MIN)
                close(r);
        std::swap(open, next);
    }
    // Rectangles still open after the last row are closed here.
    for (const auto& r : open)
        close(r);
    return path;
}

Hatch HatchOf(const std::vector<CanvasSpan>& region, int fillStyle)
{
    Hatch hatch;
    hatch.filled.setFillRule(Qt::WindingFill);
    // Style 0 covers the whole region. Style 1, and any other style not tested below, leaves both
    // paths empty.
    if (fillStyle == 0) {
        hatch.filled = RegionPath(region);
        return hatch;
    }
    const std::vector<CanvasSpan> runs = Merged(region);
    // Styles 2 and 6 lay a one-pixel row wherever y mod 8 is 3.
    if (fillStyle == 2 || fillStyle == 6)
        for (const CanvasSpan& s : runs)
            if (Mod8(s.y) == 3)
                hatch.filled.addRect(s.left, s.y, s.right - s.left + 1, 1);
    if (fillStyle == 3 || fillStyle == 6) {
        std::vector<LinePixel> column = PatternPixels(runs, 'v');
        Runs(column, [&](const LinePixel& a, const LinePixel& b) {
            hatch.filled.addRect(a.x, a.y, 1, b.y - a.y + 1);
        });
    }
    if (fillStyle == 4 || fillStyle == 7) {
        std::vector<LinePixel> rising = PatternPixels(runs, '/');
        Runs(rising, [&](const LinePixel& a, const LinePixel& b) {
            // A rising run goes from the bottom-left corner of its first pixel to the top-right
            // corner of its last.
            hatch.diagonals.moveTo(a.x, a.y + 1);
            hatch.diagonals.lineTo(b.x + 1, b.y);
        });
    }
    if (fillStyle == 5 || fillStyle == 7) {
        std::vector<LinePixel> falling = PatternPixels(runs, '\\');
        Runs(falling, [&](const LinePixel& a, const LinePixel& b) {
            // A falling run goes from the top-left corner of its first pixel to the bottom-right
            // corner of its last.
            hatch.diagonals.moveTo(a.x, a.y);
            hatch.diagonals.lineTo(b.x + 1, b.y + 1);
        });
    }
    return hatch;
}

std::vector<CanvasSpan> PaintedSpans(const QRect& bounds,
                                     const std::function<void(QPainter&)>& draw)
{
    std::vector<CanvasSpan> spans;
    if (bounds.isEmpty())
        return spans;
    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The painter is ended when this scope closes, before the mask is read.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-bounds.left(), -bounds.top());
        draw(p);
    }
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            // Pixels with any alpha count as painted, since the mask started fully transparent.
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < mask.width() && qAlpha(row[x]) != 0)
                ++x;
            // Mask columns go back to canvas coordinates, with the right end inclusive.
            spans.push_back({bounds.top() + y, bounds.left() + left, bounds.left() + x - 1});
        }
    }
    return spans;
}

} // namespace lanqing
