#include "app/canvas_overlays.h"

#include "raster/canvas.h"

#include <algorithm>
#include <cstring>

namespace lanqing {

namespace {

constexpr QRgb kGuideColour = 0xFF00FF; // magenta
constexpr QRgb kHatchColour = 0xE0E0E0; // light grey
constexpr int kHatchStyle = 6;          // the cross hatch of the fill styles
// Rows of one band of ChangedPixels: fewer rectangles to repaint against
// repainting a little more than what changed.
constexpr int kBandRows = 8;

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

QRegion ChangedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    const QRect r = area.intersected(before.rect()).intersected(after.rect());
    QRegion changed;
    const int n = r.width();
    for (int top = r.top(); top <= r.bottom(); top += kBandRows) {
        const int bottom = std::min(top + kBandRows - 1, r.bottom());
        int left = n, right = -1;
        for (int y = top; y <= bottom; ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(before.constScanLine(y)) + r.left();
            const QRgb* b = reinterpret_cast<const QRgb*>(after.constScanLine(y)) + r.left();
            if (std::memcmp(a, b, std::size_t(n) * sizeof(QRgb)) == 0)
                continue;
            int i = 0;
            while (i < std::min(left, n) && SameColour(a[i], b[i]))
                ++i;
            int k = n - 1;
            while (k > std::max(right, i) && SameColour(a[k], b[k]))
                --k;
            left = std::min(left, i);
            right = std::max(right, k);
        }
        if (right >= left)
            changed += QRect(r.left() + left, top, right - left + 1, bottom - top + 1);
    }
    return changed;
}

} // namespace lanqing
