#include "app/canvas_overlays.h"

#include "raster/canvas.h"

namespace lanqing {

namespace {

constexpr QRgb kGuideColour = 0xFF00FF; // magenta
constexpr QRgb kHatchColour = 0xE0E0E0; // light grey
constexpr int kHatchStyle = 6;          // the cross hatch of the fill styles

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

} // namespace

bool GuideDotOn(int position)
{
    return position % 6 < 3;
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

} // namespace lanqing
