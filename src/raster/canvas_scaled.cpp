#include "raster/canvas.h"
#include "raster/canvas_detail.h"
#include "raster/smooth_plotter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The canvas operations on a canvas of scale k > 1: each draws the figure
// the 1:1 canvas draws, k times finer. Where the 1:1 operation works in
// whole pixels (the one-pixel line, the patterns, a single pixel) its
// counterpart covers the k x k pixels of each canvas pixel, so that the
// finer picture shows the same figure; lines of one canvas pixel are k
// pixels wide and follow their true course at the finer resolution.

namespace lanqing {

using namespace canvas_detail;

namespace {

constexpr int kDotsPerMeter96 = 3780;

// Whether step `phase` (in canvas pixels) of a line in style `style` is drawn.
bool DashOnScaled(int style, std::int64_t phase)
{
    if (style <= 0 || style > 3)
        return true;
    const DashRuns& d = kDashes[style];
    int period = 0;
    for (int i = 0; i < d.count; ++i)
        period += d.runs[i];
    int p = static_cast<int>(((phase % period) + period) % period);
    for (int i = 0; i < d.count; ++i) {
        if (p < d.runs[i])
            return i % 2 == 0;
        p -= d.runs[i];
    }
    return true;
}

// Where the middle of a wide pen lies in its canvas pixel. The 1:1 canvas
// centres a pen of odd width on the pixel; a pen of even width covers as
// many pixels on each side of the pixel's lower right corner, and so lies
// on that corner.
double CentreOffset(int width)
{
    return width % 2 ? 0.5 : 1.0;
}

} // namespace

QImage Canvas::NewBitmap(int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(ToRgb(kWhite));
    return image;
}

void Canvas::SetScale(int k)
{
    k = std::clamp(k, 1, 8);
    const int w = Width(), h = Height();
    scale_ = k;
    image_ = NewBitmap(w * k, h * k);
    damage_ = repaint_ = written_ = image_.rect();
}

QImage Canvas::Enlarged(const QImage& picture) const
{
    if (scale_ == 1 || picture.isNull())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(ToRgb(kWhite));
    QPainter(&flat).drawImage(0, 0, picture);
    return flat.scaled(picture.width() * scale_, picture.height() * scale_, Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

// The 1:1 line steps from pixel to pixel along its major axis, excluding the
// end pixel. Here it steps along the bitmap pixels of those canvas pixels:
// from the first bitmap pixel of the start pixel in the direction of travel
// to that of the end pixel, the across coordinate following the slope from
// the start pixel's first row (or column) to the end pixel's, and each step
// covering the k rows (columns) of a canvas pixel.
void Canvas::ScaledPixelLine(int x0, int y0, int x1, int y1, QRgb rgb, int& dashPhase)
{
    const std::int64_t k = scale_;
    const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t length = xMajor ? std::abs(dx) : std::abs(dy);
    if (length == 0)
        return;
    const int dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t majorStart = k * (xMajor ? x0 : y0) + (dir < 0 ? k - 1 : 0);
    const std::int64_t minorStart = k * (xMajor ? y0 : x0);
    const std::int64_t minorDelta = k * (xMajor ? dy : dx);
    const std::int64_t steps = k * length;
    const std::int64_t majorSize = xMajor ? image_.width() : image_.height();
    // Steps whose major coordinate falls inside the bitmap.
    std::int64_t first = 0, last = steps - 1;
    if (dir > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorSize - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorSize - 1));
        last = std::min(last, majorStart);
    }
    std::int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (std::int64_t i = first; i <= last; ++i) {
        if (!DashOnScaled(DrawStyle, dashPhase + i / k))
            continue;
        const std::int64_t across = minorDelta >= 0
                                        ? (2 * i * minorDelta + steps) / (2 * steps)
                                        : -((2 * i * -minorDelta + steps) / (2 * steps));
        const std::int64_t major = majorStart + dir * i;
        for (std::int64_t c = 0; c < k; ++c) {
            const std::int64_t minor = minorStart + across + c;
            const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
            if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
                continue;
            ScanLine(static_cast<int>(y))[x] = rgb;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    dashPhase += static_cast<int>(length % 24);
    if (minX <= maxX)
        AddDamage(QRect(QPoint(int(minX), int(minY)), QPoint(int(maxX), int(maxY))));
}

void Canvas::ScaledWideLine(Pt a, Pt b, Colour colour)
{
    const double k = scale_;
    const double width = DrawWidth * k;
    const double half = width / 2 + 2 * k;
    const double off = CentreOffset(DrawWidth);
    double x0 = (RoundHalfEven(a.x) + off) * k, y0 = (RoundHalfEven(a.y) + off) * k;
    double x1 = (RoundHalfEven(b.x) + off) * k, y1 = (RoundHalfEven(b.y) + off) * k;
    const QRectF bounds = QRectF(image_.rect()).adjusted(-half, -half, half, half);
    const bool wholeInside = bounds.contains(x0, y0) && bounds.contains(x1, y1);
    if (!wholeInside && !ClipSegment(x0, y0, x1, y1, bounds))
        return;
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, wholeInside ? Qt::RoundCap : Qt::FlatCap,
                  Qt::RoundJoin));
    if (x0 == x1 && y0 == y1) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(colour));
        p.drawEllipse(QPointF(x0, y0), width / 2, width / 2);
    } else {
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    AddDamage(QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                     QPointF(std::max(x0, x1), std::max(y0, y1)))
                  .adjusted(-half, -half, half, half)
                  .toAlignedRect());
}

void Canvas::ScaledOutlineRect(int x0, int y0, int x1, int y1, Colour colour)
{
    const double k = scale_;
    const double half = DrawWidth / 2.0 + 2;
    const double off = CentreOffset(DrawWidth);
    const QRectF shape(QPointF(x0 + off, y0 + off), QPointF(x1 + off, y1 + off));
    if (!shape.adjusted(-half, -half, half, half).intersects(QRectF(0, 0, Width(), Height())) ||
        shape.width() > 4.0e6 || shape.height() > 4.0e6)
        return;
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(k, k);
    p.setPen(QPen(ToQColor(colour), DrawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    if (x0 == x1 || y0 == y1)
        p.drawLine(shape.topLeft(), shape.bottomRight());
    else
        p.drawRect(shape);
    AddDamage(DeviceRect(shape.adjusted(-half, -half, half, half).toAlignedRect()));
}

// The pattern's cells are k x k bitmap pixels, still aligned to the origin.
// Where the pattern leaves a pixel, `keep` (when given) is written there.
void Canvas::ScaledPattern(const QRect& device, const std::uint8_t* pattern, QRgb rgb,
                           const QRgb* keep)
{
    const QRect c = device.intersected(image_.rect());
    if (c.isEmpty())
        return;
    for (int y = c.top(); y <= c.bottom(); ++y) {
        QRgb* line = ScanLine(y);
        for (int x = c.left(); x <= c.right(); ++x) {
            if (PatternOn(pattern, x / scale_, y / scale_))
                line[x] = rgb;
            else if (keep)
                line[x] = *keep;
        }
    }
    AddDamage(c);
}

// The dot of DrawWidth canvas pixels across, as the 1:1 canvas places it
// (centred on the pixel for odd widths, on its top-left corner for even
// ones), with the bitmap pixels whose centres lie inside it.
void Canvas::ScaledPoint(int x, int y, Colour colour)
{
    const QRgb rgb = ToRgb(colour);
    if (DrawWidth <= 1) {
        SolidRect(DeviceRect(QRect(x, y, 1, 1)), rgb);
        return;
    }
    const double k = scale_;
    const double r = DrawWidth * k / 2;
    const double cx = (DrawWidth % 2 ? x + 0.5 : x) * k, cy = (DrawWidth % 2 ? y + 0.5 : y) * k;
    const QRect box = QRect(QPoint(int(std::floor(cx - r)), int(std::floor(cy - r))),
                            QPoint(int(std::ceil(cx + r)), int(std::ceil(cy + r))))
                          .intersected(image_.rect());
    for (int j = box.top(); j <= box.bottom(); ++j)
        for (int i = box.left(); i <= box.right(); ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                ScanLine(j)[i] = rgb;
        }
    AddDamage(box);
}

// The square of a sample covers a bitmap pixel by the product of its
// overlaps across and down; pixels it does not reach keep their colour.
template <> void Sampler::Plot<ScaledSquare>(float x, float y)
{
    if (!(x >= -1.0f && y >= -1.0f && x < widthF && y < heightF))
        return;
    const double k = scale;
    const double left = static_cast<double>(x) * k, top = static_cast<double>(y) * k;
    const int i0 = std::max(static_cast<int>(std::floor(left)), 0);
    const int j0 = std::max(static_cast<int>(std::floor(top)), 0);
    const int i1 = std::min(static_cast<int>(std::ceil(left + k)) - 1, bitmapWidth - 1);
    const int j1 = std::min(static_cast<int>(std::ceil(top + k)) - 1, bitmapHeight - 1);
    for (int j = j0; j <= j1; ++j) {
        const double down = std::min(j + 1.0, top + k) - std::max(double(j), top);
        QRgb* row = pixels + j * stride;
        for (int i = i0; i <= i1; ++i) {
            const double across = std::min(i + 1.0, left + k) - std::max(double(i), left);
            float w = static_cast<float>(across * down);
            if (w > 0)
                row[i] = Canvas::ToRgb(BlendColor(Canvas::FromRgb(row[i]), pen, w));
        }
    }
    Touch(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

} // namespace lanqing
