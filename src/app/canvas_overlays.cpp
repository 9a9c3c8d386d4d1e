#include "app/canvas_overlays.h"

#include "raster/canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lanqing {

namespace {

constexpr QRgb kGuideColour = 0xFF00FF; // magenta
constexpr QRgb kHatchColour = 0xE0E0E0; // light grey
constexpr int kHatchStyle = 6;          // the cross hatch of the fill styles
// Rows of one band of ChangedPixels: fewer rectangles to repaint against
// repainting a little more than what changed.
constexpr int kBandRows = 2;
// Unchanged columns between two changed runs of a band that still join them.
constexpr int kJoinedGap = 4;
// Pixels of a row compared at once.
constexpr int kBlock = 16;

void InvertXor(QImage& image, int x, int y, QRgb colour)
{
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    line[x] = 0xFF000000u | (~(line[x] ^ colour) & 0xFFFFFFu);
}

// `area` is where `image` lies on the canvas.
void DrawHatch(QImage& image, const QRect& area, const QRect& hatchArea)
{
    const std::uint8_t* pattern = Canvas::FillPattern(kHatchStyle);
    const QRect r = area.intersected(hatchArea);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pattern[y & 7] & (0x80 >> (x & 7)))
                InvertXor(image, x - area.left(), y - area.top(), kHatchColour);
}

void DrawGuides(QImage& image, const QRect& area, const QRect& canvasRect, QPoint guide)
{
    const QRect vertical = QRect(guide.x(), 0, 1, canvasRect.height()).intersected(area);
    for (int y = vertical.top(); y <= vertical.bottom(); ++y)
        if (GuideDotOn(y))
            InvertXor(image, guide.x() - area.left(), y - area.top(), kGuideColour);
    const QRect horizontal = QRect(0, guide.y(), canvasRect.width(), 1).intersected(area);
    for (int x = horizontal.left(); x <= horizontal.right(); ++x)
        if (GuideDotOn(x))
            InvertXor(image, x - area.left(), guide.y() - area.top(), kGuideColour);
}

bool SameColour(QRgb a, QRgb b)
{
    return ((a ^ b) & 0xFFFFFFu) == 0;
}

// Runs of changed columns of one band; a short gap joins two runs into one.
void AddRuns(std::vector<QRect>& runs, const std::vector<char>& column, int left, int top, int rows)
{
    const int n = static_cast<int>(column.size());
    int i = 0;
    while (i < n) {
        while (i < n && !column[std::size_t(i)])
            ++i;
        if (i == n)
            break;
        const int first = i;
        int last = i;
        for (int gap = 0; i < n && gap <= kJoinedGap; ++i) {
            if (column[std::size_t(i)]) {
                last = i;
                gap = 0;
            } else {
                ++gap;
            }
        }
        runs.emplace_back(left + first, top, last - first + 1, rows);
        i = last + 1;
    }
}

qint64 Area(const QRect& r)
{
    return qint64(r.width()) * r.height();
}

// A rectangle to repaint and how much of it changed.
struct Patch
{
    QRect box;
    qint64 changed = 0;
};

// Joins the runs of one band to the rectangles that end just above them
// while at most a fifth of the joined rectangle did not change: each
// rectangle is painted and sent to the screen on its own, and fewer of them
// cost less than a little more area. Rectangles no run of this band joined
// are done.
void JoinBand(std::vector<Patch>& open, std::vector<QRect>& runs, QRegion& done)
{
    std::vector<Patch> next;
    for (const QRect& run : runs) {
        bool joined = false;
        for (Patch& o : open) {
            if (o.box.isNull() || o.box.bottom() + 1 != run.top() ||
                o.box.right() + kJoinedGap < run.left() || run.right() + kJoinedGap < o.box.left())
                continue;
            const QRect both = o.box.united(run);
            const qint64 changed = o.changed + Area(run);
            if (Area(both) <= changed * 2) {
                next.push_back({both, changed});
                o.box = QRect();
                joined = true;
                break;
            }
        }
        if (!joined)
            next.push_back({run, Area(run)});
    }
    for (const Patch& o : open)
        if (!o.box.isNull())
            done += o.box;
    open.swap(next);
    runs.clear();
}

} // namespace

bool GuideDotOn(int position)
{
    return position % 6 < 3;
}

QRegion GuideLines(QPoint guide, QSize canvas)
{
    return QRegion(guide.x(), 0, 1, canvas.height()) + QRect(0, guide.y(), canvas.width(), 1);
}

QImage ScreenImage(const QImage& canvas, const QRect& area, const CanvasOverlays& overlays)
{
    const QRect r = area.intersected(canvas.rect());
    QImage image = canvas.copy(r).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (overlays.hatch)
        DrawHatch(image, r, overlays.hatchArea);
    if (overlays.guides)
        DrawGuides(image, r, canvas.rect(), overlays.guide);
    return image;
}

QRegion TakeChangedPixels(QImage& shown, const QImage& now, const QRect& area)
{
    const QRect r = area.intersected(shown.rect()).intersected(now.rect());
    QRegion changed;
    const int n = r.width();
    std::vector<char> column(std::size_t(std::max(n, 0)));
    std::vector<Patch> open;
    std::vector<QRect> runs;
    for (int top = r.top(); top <= r.bottom(); top += kBandRows) {
        const int bottom = std::min(top + kBandRows - 1, r.bottom());
        std::fill(column.begin(), column.end(), 0);
        bool any = false;
        for (int y = top; y <= bottom; ++y) {
            QRgb* a = reinterpret_cast<QRgb*>(shown.scanLine(y)) + r.left();
            const QRgb* b = reinterpret_cast<const QRgb*>(now.constScanLine(y)) + r.left();
            // Most of a row stays: whole blocks are compared first.
            for (int x = 0; x < n; x += kBlock) {
                const int end = std::min(x + kBlock, n);
                if (std::memcmp(a + x, b + x, std::size_t(end - x) * sizeof(QRgb)) == 0)
                    continue;
                for (int i = x; i < end; ++i) {
                    column[std::size_t(i)] |= !SameColour(a[i], b[i]);
                    a[i] = b[i];
                }
                any = true;
            }
        }
        if (any)
            AddRuns(runs, column, r.left(), top, bottom - top + 1);
        JoinBand(open, runs, changed);
    }
    JoinBand(open, runs, changed);
    return changed;
}

} // namespace lanqing
