/*
 * Draws into a 32-bit RGB bitmap: 1-pixel and wide lines, boxes, pattern fills, points, pixel
 * reads, and whole-picture resize, replace and restore. Each public drawing call holds a Report
 * for its duration, built with a lambda that describes the operation. Each pixel write ends in
 * AddDamage or sets the touched rectangles directly. While a Report is open, the changed area is
 * gathered in reportArea_ rather than sent to the watcher at once. When scale_ exceeds 1, calls
 * hand off to the Scaled* functions. Otherwise 1-pixel lines walk only the steps that fall inside
 * the bitmap, and wide lines use cached spans or QPainter.
 */
#include "raster/canvas.h"
#include "raster/canvas_detail.h"
#include "raster/canvas_watch.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace lanqing {

using namespace canvas_detail;

// Clips a segment to r by parameter t along P0 + t(P1 - P0), narrowing [t0, t1] edge by edge; p ==
// 0 means parallel to that edge and outside when q < 0. Example, r = (0,0,8,8), segment (-10,5) to
// (10,5): edge 0 gives t0 = 0.5, edge 1 gives t1 = 18/20 = 0.9, so the result is (0,5) to (8,5).
bool canvas_detail::ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The new start is held aside because x1 and y1 must still be computed from the old x0 and y0.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

namespace {

constexpr int kDotsPerMeter96 = 3780; // 96 dots per inch: points map to pixels as on a desktop

// Styles outside 1..3 are solid. The phase, taken modulo the style's period, is walked through the
// runs; even-numbered runs draw and odd-numbered runs skip.
bool DashOn(int style, std::int64_t phase)
{
    if (style <= 0 || style > 3)
        return true;
    const DashRuns& d = kDashes[style];
    int period = 0;
    for (int i = 0; i < d.count; ++i)
        period += d.runs[i];
    int p = static_cast<int>(phase % period);
    for (int i = 0; i < d.count; ++i) {
        if (p < d.runs[i])
            return i % 2 == 0;
        p -= d.runs[i];
    }
    return true;
}

// Patterns of fill styles 2..7, 8 rows of 8 bits (bit 7 = leftmost pixel).
constexpr std::uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t kNone[8] = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kHorizontal[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0};
constexpr std::uint8_t kVertical[8] = {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};
constexpr std::uint8_t kUpward[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};   // "/"
constexpr std::uint8_t kDownward[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}; // "\"
constexpr std::uint8_t kCross[8] = {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08};
constexpr std::uint8_t kDiagCross[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};

// The steps of a 1-pixel line along its major axis: step i lies at major
// coordinate majorStart + majorDir * i and minor coordinate minorStart +
// minorDir * Offset(i), where the offset rounds i * minor / length half up and
// never decreases with i.
struct LineSteps
{
    // Offset(i) = floor((2 i minor + length) / (2 length)); with length 4 and minor 1, steps 0..3
    // get offsets 0, 0, 1, 1, so the exact half at step 2 rounds up.
    int majorStart, majorDir, minorStart, minorDir;
    std::int64_t length, minor;

    // The first and the last step of the line whose pixel lies inside a bitmap
    // of majorSize x minorSize (along the major and the minor axis); first >
    // last when there is none.
    std::int64_t FirstInside(int majorSize, int minorSize) const
    {
        // Steps needed before the major coordinate enters [0, majorSize - 1]; a negative value
        // means the line already starts inside and is raised to 0 below.
        const std::int64_t byMajor =
            majorDir > 0 ? -std::int64_t(majorStart) : std::int64_t(majorStart) - (majorSize - 1);
        // How far the minor offset must still grow to reach the bitmap.
        const std::int64_t low =
            minorDir > 0 ? -std::int64_t(minorStart) : std::int64_t(minorStart) - (minorSize - 1);
        std::int64_t byMinor = 0;
        if (low > 0) // the first step whose offset reaches `low`
            byMinor = minor == 0 ? length : Ceil(2 * length * low - length, 2 * minor);
        return std::max({std::int64_t(0), byMajor, byMinor});
    }

    std::int64_t LastInside(int majorSize, int minorSize) const
    {
        // Last step before the major coordinate leaves the bitmap.
        const std::int64_t byMajor =
            majorDir > 0 ? std::int64_t(majorSize) - 1 - majorStart : std::int64_t(majorStart);
        const std::int64_t high =
            minorDir > 0 ? std::int64_t(minorSize) - 1 - minorStart : std::int64_t(minorStart);
        // The start already lies beyond the far minor edge and the offset only grows, so no step
        // is inside.
        if (high < 0)
            return -1;
        // The last step whose offset stays at or below `high`.
        const std::int64_t byMinor =
            minor == 0 ? length - 1 : Ceil(2 * length * (high + 1) - length, 2 * minor) - 1;
        // length - 1 is the last step because the end point itself is never drawn.
        return std::min({length - 1, byMajor, byMinor});
    }

    static std::int64_t Ceil(std::int64_t a, std::int64_t b) // b > 0, a >= 0
    {
        return (a + b - 1) / b;
    }
};

// Draws the steps first..last of a line that lie inside the bitmap, in the
// dash pattern from `phase` on, and returns the rectangle of the pixels drawn.
// Runs of one row are filled at once where no dash breaks them.
template <bool XMajor>
QRect WalkLine(QRgb* pixels, qsizetype row, int style, const LineSteps& s, std::int64_t first,
               std::int64_t last, QRgb rgb, int phase)
{
    constexpr int kPatternLength = 24; // a whole number of every style's periods
    // The dash table is built once per call, so the inner loops index it instead of calling DashOn
    // for every step.
    bool on[kPatternLength];
    for (int k = 0; k < kPatternLength; ++k)
        on[k] = DashOn(style, k);
    // Only a fully lit pattern on an x-major line may fill a run as one contiguous stretch of a
    // row.
    const bool solid = std::all_of(std::begin(on), std::end(on), [](bool b) { return b; });
    const std::int64_t twoLength = 2 * s.length, twoMinor = 2 * s.minor;
    // Offset(first) is computed exactly, and its remainder rest is then carried in integers, so
    // long lines accumulate no rounding drift.
    const std::int64_t start = 2 * first * s.minor + s.length;
    std::int64_t offset = start / twoLength, rest = start % twoLength;
    const auto pixel = [&](std::int64_t i, std::int64_t q) {
        const int major = static_cast<int>(s.majorStart + s.majorDir * i);
        const int minor = static_cast<int>(s.minorStart + s.minorDir * q);
        return XMajor ? QPoint(major, minor) : QPoint(minor, major);
    };
    std::int64_t firstOn = -1, lastOn = -1, firstOffset = 0, lastOffset = 0;
    // Because 24 holds a whole number of every period, step i's dash slot is (phase + i) mod 24.
    int dash = static_cast<int>((phase + first) % kPatternLength);
    for (std::int64_t i = first; i <= last;) {
        // Steps from i on that stay in this row or column of the minor axis.
        std::int64_t run = last - i + 1;
        if (twoMinor > 0)
            run = std::min(run, LineSteps::Ceil(twoLength - rest, twoMinor));
        if (XMajor && solid) {
            const QPoint a = pixel(i, offset), b = pixel(i + run - 1, offset);
            // With majorDir -1 the run runs leftward, so the fill starts from the smaller x.
            std::fill_n(pixels + a.y() * row + std::min(a.x(), b.x()), run, rgb);
        } else {
            for (std::int64_t k = 0; k < run; ++k) {
                if (on[(dash + k) % kPatternLength]) {
                    const QPoint p = pixel(i + k, offset);
                    pixels[p.y() * row + p.x()] = rgb;
                }
            }
        }
        // Runs only until the first lit step of the whole line is found; the loop below records
        // the last lit step of each run, so the final value is the last lit step overall.
        for (std::int64_t k = 0; k < run && firstOn < 0; ++k)
            if (on[(dash + k) % kPatternLength]) {
                firstOn = i + k;
                firstOffset = offset;
            }
        for (std::int64_t k = run - 1; k >= 0; --k)
            if (on[(dash + k) % kPatternLength]) {
                lastOn = i + k;
                lastOffset = offset;
                break;
            }
        i += run;
        dash = static_cast<int>((dash + run) % kPatternLength);
        rest += run * twoMinor;
        offset += rest / twoLength;
        rest %= twoLength;
    }
    // Nothing lit means no damage; the caller skips an empty rectangle.
    if (firstOn < 0)
        return {};
    // The line is monotone on both axes, so its first and last lit pixels span every pixel drawn.
    const QPoint a = pixel(firstOn, firstOffset), b = pixel(lastOn, lastOffset);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

// Sides below kMinSide are raised to it, and the bitmap starts white.
Canvas::Canvas(int width, int height)
    : image_(std::max(width, kMinSide), std::max(height, kMinSide), QImage::Format_RGB32)
{
    image_.setDotsPerMeterX(kDotsPerMeter96);
    image_.setDotsPerMeterY(kDotsPerMeter96);
    image_.fill(ToRgb(kWhite));
}

// Style 1 and any unlisted style give the empty pattern.
const std::uint8_t* Canvas::FillPattern(int fillStyle)
{
    switch (fillStyle) {
    case 0:
        return kSolid;
    case 2:
        return kHorizontal;
    case 3:
        return kVertical;
    case 4:
        return kUpward;
    case 5:
        return kDownward;
    case 6:
        return kCross;
    case 7:
        return kDiagCross;
    default:
        return kNone;
    }
}

void Canvas::AddDamage(const QRect& r)
{
    // Damage is clipped to the bitmap, and an empty result changes nothing.
    const QRect clipped = r.intersected(image_.rect());
    if (!clipped.isEmpty()) {
        damage_ = damage_.united(clipped);
        repaint_ = repaint_.united(clipped);
        written_ = written_.united(clipped);
        if (watcher_) {
            // Inside an open Report the area is gathered for later; outside one the watcher hears
            // of it at once.
            if (reportDepth_ > 0)
                reportArea_ |= clipped;
            else
                watcher_->Written(clipped); // pixels written straight into the bitmap
        }
    }
}

bool Canvas::Resize(int width, int height)
{
    width = std::max(width, kMinSide);
    height = std::max(height, kMinSide);
    // Both sides are raised to kMinSide before the size check, so a tiny request becomes the
    // minimum size.
    if (!SizeAllowed(width, height))
        return false;
    if (width == Width() && height == Height())
        return true;
    // The operation records the logical size, taken before scaling.
    Report report(*this, [&] {
        CanvasOp op;
        op.kind = CanvasOp::Kind::Resize;
        op.n[0] = width;
        op.n[1] = height;
        return op;
    });
    if (scale_ > 1) {
        // The check is done in 64 bits before multiplying. At scale 3, 1000 x 1000 needs 9,000,000
        // device pixels.
        if (qint64(width) * height * scale_ * scale_ > kMaxScaledPixels)
            return false;
        width *= scale_;
        height *= scale_;
    }
    // The new bitmap is white and receives the overlapping top-left part, so growing pads white to
    // the right and below and shrinking crops.
    QImage resized(width, height, QImage::Format_RGB32);
    resized.setDotsPerMeterX(kDotsPerMeter96);
    resized.setDotsPerMeterY(kDotsPerMeter96);
    resized.fill(ToRgb(kWhite));
    const int w = std::min(width, image_.width());
    for (int y = 0; y < std::min(height, image_.height()); ++y)
        std::copy_n(ConstScanLine(y), w, reinterpret_cast<QRgb*>(resized.scanLine(y)));
    image_ = resized;
    damage_ = repaint_ = written_ = image_.rect();
    // Set directly rather than through AddDamage, so the whole new rectangle is reported when the
    // Report closes.
    reportArea_ |= image_.rect();
    return true;
}

void Canvas::Clear()
{
    Report report(*this);
    image_.fill(ToRgb(kWhite));
    damage_ = repaint_ = written_ = image_.rect();
    reportArea_ |= image_.rect();
}

void Canvas::ReplaceWith(const QImage& picture)
{
    Report report(*this);
    // Recorded before the fill, so the old extent is reported even where the picture is smaller.
    reportArea_ |= image_.rect();
    image_.fill(ToRgb(kWhite));
    RestoreRegion(picture, image_.rect());
    damage_ = repaint_ = written_ = image_.rect();
}

void Canvas::RestoreRegion(const QImage& backup, const QRect& area)
{
    const QRect r = area.intersected(image_.rect());
    if (r.isEmpty())
        return;
    Report report(*this);
    reportArea_ |= r;
    repaint_ = repaint_.united(r);
    written_ = written_.united(r);
    const QRgb white = ToRgb(kWhite);
    const bool sameFormat =
        backup.format() == QImage::Format_RGB32 || backup.format() == QImage::Format_ARGB32;
    const QImage source = sameFormat ? backup : backup.convertToFormat(QImage::Format_RGB32);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* dst = ScanLine(y) + r.left();
        if (y >= source.height()) {
            std::fill_n(dst, r.width(), white);
            continue;
        }
        const QRgb* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // Columns the backup actually has within r. With r.left 10, width 20 and a backup 25 wide,
        // 15 are copied and 5 turn white.
        const int inside = std::clamp(source.width() - r.left(), 0, r.width());
        for (int i = 0; i < inside; ++i)
            dst[i] = src[r.left() + i] | 0xFF000000u;
        std::fill_n(dst + inside, r.width() - inside, white);
    }
}

// The canvas writes only opaque pixels, so a picture it gave out needs no
// alpha set on the way back.
void Canvas::RestoreWhole(const QImage& backup)
{
    // A backup of another size or format goes through the pixel-by-pixel copy instead.
    if (backup.size() != image_.size() || backup.format() != image_.format())
        return RestoreRegion(backup, image_.rect());
    Report report(*this);
    image_ = backup;
    repaint_ = written_ = image_.rect();
    reportArea_ |= image_.rect();
}

namespace {

bool Opaque(const QImage& picture)
{
    const int w = picture.width(), h = picture.height();
    const QRgb* row = reinterpret_cast<const QRgb*>(picture.constBits());
    const qsizetype stride = picture.bytesPerLine() / 4;
    for (int y = 0; y < h; ++y, row += stride) {
        // Each pixel is ANDed into the alpha mask, so one alpha byte below 0xFF leaves the result
        // unequal to the mask.
        QRgb all = 0xFF000000u;
        for (int x = 0; x < w; ++x)
            all &= row[x];
        if (all != 0xFF000000u)
            return false;
    }
    return true;
}

} // namespace

bool Canvas::TakePicture(const QImage& picture)
{
    // Only an unscaled canvas takes a picture as its bitmap, and only one of the bitmap's own
    // format and an allowed size.
    if (scale_ != 1 || picture.format() != QImage::Format_RGB32 ||
        !SizeAllowed(picture.width(), picture.height()) || picture.width() < kMinSide ||
        picture.height() < kMinSide)
        return false;
    // What a file says beside its pixels (a density ratio, an offset, text,
    // a colour space) is not the canvas's: such a picture is copied.
    if (picture.devicePixelRatio() != 1 || !picture.offset().isNull() ||
        !picture.textKeys().isEmpty() || picture.colorSpace().isValid())
        return false;
    // A 32-bit picture from elsewhere may carry alpha below opaque, which
    // a copy onto the canvas would have made opaque. The picture last found
    // opaque is known by its key, which any write to it changes.
    static std::atomic<qint64> lastOpaque = 0;
    // One cache entry is shared by every canvas; a picture with the same key was found opaque
    // before and skips the scan.
    if (picture.cacheKey() != lastOpaque.load(std::memory_order_relaxed) && !Opaque(picture))
        return false;
    lastOpaque.store(picture.cacheKey(), std::memory_order_relaxed);
    Report report(*this);
    reportArea_ |= picture.rect();
    // The picture is taken as the bitmap instead of being copied pixel by pixel.
    image_ = picture;
    image_.setDotsPerMeterX(kDotsPerMeter96);
    image_.setDotsPerMeterY(kDotsPerMeter96);
    damage_ = repaint_ = written_ = image_.rect();
    return true;
}

void Canvas::PlotPixel(int x, int y, QRgb rgb)
{
    // At a larger scale one logical pixel becomes a scale_ x scale_ block in device pixels.
    if (scale_ > 1) {
        SolidRect(DeviceRect(QRect(x, y, 1, 1)), rgb);
        return;
    }
    if (!Contains(x, y))
        return;
    ScanLine(y)[x] = rgb;
    AddDamage(QRect(x, y, 1, 1));
}

// A 1-pixel line in the line style, from (x0, y0) up to but not including
// (x1, y1), as the device draws its lines. The pixel of step i along the major
// axis lies i/length of the way across the minor axis, rounded half up, so the
// part inside the bitmap can be drawn without walking the part outside.
void Canvas::PixelLine(int x0, int y0, int x1, int y1, QRgb rgb, int& dashPhase)
{
    if (scale_ > 1) {
        ScaledPixelLine(x0, y0, x1, y1, rgb, dashPhase);
        return;
    }
    // The differences are taken in 64 bits so that endpoints far apart cannot overflow.
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
    // With dx equal to dy the line is treated as x-major.
    const bool xMajor = dx >= dy;
    const std::int64_t length = xMajor ? dx : dy;
    // The end point is excluded, so a zero-length line draws nothing.
    if (length == 0)
        return;
    const LineSteps steps{xMajor ? x0 : y0, xMajor ? (x1 >= x0 ? 1 : -1) : (y1 >= y0 ? 1 : -1),
                          xMajor ? y0 : x0, xMajor ? (y1 >= y0 ? 1 : -1) : (x1 >= x0 ? 1 : -1),
                          length,           xMajor ? dy : dx};
    const std::int64_t first =
        steps.FirstInside(xMajor ? Width() : Height(), xMajor ? Height() : Width());
    const std::int64_t last =
        steps.LastInside(xMajor ? Width() : Height(), xMajor ? Height() : Width());
    const int phase = dashPhase;
    // The phase advances even when nothing lies inside, so dashes keep their place over the
    // following segments that share it.
    dashPhase += static_cast<int>(length % 24); // 24: a whole number of every style's periods
    if (first > last)
        return;
    const QRect drawn =
        xMajor ? WalkLine<true>(Pixels(), RowPixels(), DrawStyle, steps, first, last, rgb, phase)
               : WalkLine<false>(Pixels(), RowPixels(), DrawStyle, steps, first, last, rgb, phase);
    if (!drawn.isEmpty())
        AddDamage(drawn);
}

void Canvas::WideLine(Pt a, Pt b, Colour colour)
{
    if (scale_ > 1) {
        ScaledWideLine(a, b, colour);
        return;
    }
    // Half the width plus two pixels of margin, used both for clipping bounds and for damage.
    const double half = DrawWidth / 2.0 + 2;
    const int ix0 = RoundHalfEven(a.x), iy0 = RoundHalfEven(a.y);
    const int ix1 = RoundHalfEven(b.x), iy1 = RoundHalfEven(b.y);
    // Ends are rounded to pixels and then placed at pixel centres.
    double x0 = ix0 + 0.5, y0 = iy0 + 0.5, x1 = ix1 + 0.5, y1 = iy1 + 0.5;
    const auto damage = [&] {
        return QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                      QPointF(std::max(x0, x1), std::max(y0, y1)))
            .adjusted(-half, -half, half, half)
            .toAlignedRect();
    };
    const QRectF bounds = QRectF(image_.rect()).adjusted(-half, -half, half, half);
    // When both ends lie within the bitmap grown by half, cached spans for this width and these
    // ends may be used.
    const bool wholeInside = bounds.contains(x0, y0) && bounds.contains(x1, y1);
    if (wholeInside) {
        if (const auto* spans = wideStamps_.Find(DrawWidth, ix0, iy0, ix1, iy1, image_.rect())) {
            PaintSpans(*spans, ix0, iy0, ToRgb(colour));
            AddDamage(damage());
            return;
        }
    } else if (!ClipSegment(x0, y0, x1, y1, bounds)) {
        return;
    }
    QPainter p(&image_);
    StrokeWideLine(p, QPointF(x0, y0), QPointF(x1, y1), DrawWidth, ToQColor(colour), wholeInside);
    AddDamage(damage());
}

// Stamps lie wholly inside the bitmap.
void Canvas::PaintSpans(const std::vector<WideStamps::Span>& spans, int x, int y, QRgb rgb)
{
    QRgb* origin = Pixels() + static_cast<qsizetype>(y) * RowPixels() + x;
    const qsizetype row = RowPixels();
    // Each span starts dy rows and x columns from (x, y) and covers length pixels of that row.
    for (const WideStamps::Span& s : spans)
        std::fill_n(origin + s.dy * row + s.x, s.length, rgb);
}

void Canvas::LineSegment(Pt a, Pt b, Colour colour)
{
    if (DrawWidth > 1) {
        WideLine(a, b, colour);
        return;
    }
    // Each segment starts its dash pattern afresh.
    int phase = 0;
    PixelLine(RoundHalfEven(a.x), RoundHalfEven(a.y), RoundHalfEven(b.x), RoundHalfEven(b.y),
              ToRgb(colour), phase);
}

void Canvas::Line(Pt a, Pt b, std::optional<Colour> colour)
{
    const Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Line, colour.value_or(ForeColor));
        op.a = a;
        op.b = b;
        return op;
    });
    LineSegment(a, b, colour.value_or(ForeColor));
    // Current becomes the unrounded end, so ContinueTo and ContinueBy chain from it.
    Current = b;
}

void Canvas::LineBy(Pt a, Pt d, std::optional<Colour> colour)
{
    Line(a, a + d, colour);
}
void Canvas::ContinueTo(Pt b, std::optional<Colour> colour)
{
    Line(Current, b, colour);
}
void Canvas::ContinueBy(Pt d, std::optional<Colour> colour)
{
    Line(Current, Current + d, colour);
}

void Canvas::LineByThenBy(Pt a, Pt d, std::optional<Colour> colour)
{
    // Both offsets are relative: with Current (10,10), a (5,0) and d (0,5), the line runs from
    // (15,10) to (15,15).
    const Pt first = Current + a;
    Line(first, first + d, colour);
}

void Canvas::SolidRect(const QRect& r, QRgb rgb)
{
    // r is in device pixels; callers convert logical rectangles with DeviceRect.
    const QRect c = r.intersected(image_.rect());
    if (c.isEmpty())
        return;
    for (int y = c.top(); y <= c.bottom(); ++y)
        std::fill_n(ScanLine(y) + c.left(), c.width(), rgb);
    AddDamage(c);
}

void Canvas::FillRectPattern(const QRect& r)
{
    // Style 1 draws no fill at all.
    if (FillStyle == 1)
        return;
    const QRect c = r.intersected(QRect(0, 0, Width(), Height()));
    if (c.isEmpty())
        return;
    const std::uint8_t* pattern = FillPattern(FillStyle);
    const QRgb rgb = ToRgb(FillColor);
    if (scale_ > 1) {
        ScaledPattern(DeviceRect(c), pattern, rgb, nullptr);
        return;
    }
    for (int y = c.top(); y <= c.bottom(); ++y) {
        QRgb* line = ScanLine(y);
        for (int x = c.left(); x <= c.right(); ++x)
            if (PatternOn(pattern, x, y))
                line[x] = rgb;
    }
    AddDamage(c);
}

// Outline of the rectangle with both corner pixels; one style phase runs
// round the whole outline.
void Canvas::OutlineRect(int x0, int y0, int x1, int y1, Colour colour)
{
    if (DrawWidth > 1 && scale_ > 1) {
        ScaledOutlineRect(x0, y0, x1, y1, colour);
        return;
    }
    if (DrawWidth > 1) {
        const double half = DrawWidth / 2.0 + 2;
        // The corners are placed at pixel centres so an odd pen width covers whole pixels.
        const QRectF shape(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(ToQColor(colour), DrawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // A rectangle flat in one direction is drawn as a single line.
        if (x0 == x1 || y0 == y1)
            p.drawLine(shape.topLeft(), shape.bottomRight());
        else
            p.drawRect(shape);
        AddDamage(shape.adjusted(-half, -half, half, half).toAlignedRect());
        return;
    }
    const QRgb rgb = ToRgb(colour);
    // A zero-sized outline is one pixel.
    if (x0 == x1 && y0 == y1) {
        PlotPixel(x0, y0, rgb);
        return;
    }
    // The four sides share one phase so dashes run round the outline. Each side excludes its end
    // point, which the next side starts on, so each corner is drawn once.
    int phase = 0;
    PixelLine(x0, y0, x1, y0, rgb, phase);
    PixelLine(x1, y0, x1, y1, rgb, phase);
    PixelLine(x1, y1, x0, y1, rgb, phase);
    PixelLine(x0, y1, x0, y0, rgb, phase);
}

void Canvas::Box(Pt a, Pt b, std::optional<Colour> colour)
{
    const Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Box, colour.value_or(ForeColor));
        op.a = a;
        op.b = b;
        return op;
    });
    const int ax = RoundHalfEven(a.x), ay = RoundHalfEven(a.y);
    const int bx = RoundHalfEven(b.x), by = RoundHalfEven(b.y);
    const int x0 = std::min(ax, bx), x1 = std::max(ax, bx);
    const int y0 = std::min(ay, by), y1 = std::max(ay, by);
    // The interior is filled only when a pixel lies between the outline's sides on both axes. With
    // x0 0 and x1 2, only column 1 is filled. The outline is drawn afterwards, over the fill.
    if (x1 - x0 > 1 && y1 - y0 > 1)
        FillRectPattern(QRect(QPoint(x0 + 1, y0 + 1), QPoint(x1 - 1, y1 - 1)));
    OutlineRect(x0, y0, x1, y1, colour.value_or(ForeColor));
    Current = b;
}

void Canvas::BoxBy(Pt a, Pt d, std::optional<Colour> colour)
{
    Box(a, a + d, colour);
}

void Canvas::FilledBox(Pt a, Pt b, std::optional<Colour> colour)
{
    const Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::FilledBox, colour.value_or(ForeColor));
        op.a = a;
        op.b = b;
        return op;
    });
    const int ax = RoundHalfEven(a.x), ay = RoundHalfEven(a.y);
    const int bx = RoundHalfEven(b.x), by = RoundHalfEven(b.y);
    // Both rounded corners are inclusive, and the rectangle is converted to device pixels before
    // filling.
    SolidRect(DeviceRect(QRect(QPoint(std::min(ax, bx), std::min(ay, by)),
                               QPoint(std::max(ax, bx), std::max(ay, by)))),
              ToRgb(colour.value_or(ForeColor)));
    Current = b;
}

void Canvas::FilledBoxBy(Pt a, Pt d, std::optional<Colour> colour)
{
    FilledBox(a, a + d, colour);
}

void Canvas::Point(Pt pt, std::optional<Colour> colour)
{
    const Colour c = colour.value_or(ForeColor);
    const Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Point, c);
        op.a = pt;
        return op;
    });
    const int x = RoundHalfEven(pt.x), y = RoundHalfEven(pt.y);
    // Current takes the unrounded point even when nothing is drawn.
    Current = pt;
    if (scale_ > 1) {
        ScaledPoint(x, y, c);
        return;
    }
    if (DrawWidth <= 1) {
        PlotPixel(x, y, ToRgb(c));
        return;
    }
    // A round dot of DrawWidth across: the pixels whose centres lie inside the
    // circle, centred on the pixel for odd widths and on its top-left corner
    // for even ones, so that the dot is exactly DrawWidth wide.
    const double r = DrawWidth / 2.0;
    // Width 2 at (5,5) centres on (5,5) with r 1, and the four pixels with centres 4.5 and 5.5 are
    // inside. Width 3 centres on (5.5,5.5) with r 1.5; the corner centres lie at distance squared
    // 2 <= 2.25, so a 3 x 3 block is drawn.
    const double cx = DrawWidth % 2 ? x + 0.5 : x, cy = DrawWidth % 2 ? y + 0.5 : y;
    const QRgb rgb = ToRgb(c);
    // The loops span the circle's bounding box; PlotPixel drops pixels outside the bitmap.
    for (int j = static_cast<int>(std::floor(cy - r)); j <= static_cast<int>(std::ceil(cy + r));
         ++j)
        for (int i = static_cast<int>(std::floor(cx - r)); i <= static_cast<int>(std::ceil(cx + r));
             ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                PlotPixel(i, j, rgb);
        }
}

void Canvas::PointBy(Pt d, std::optional<Colour> colour)
{
    Point(Current + d, colour);
}

Colour Canvas::ReadPoint(Pt p) const
{
    return GetPixel(RoundHalfEven(p.x), RoundHalfEven(p.y));
}

Colour Canvas::GetPixel(int x, int y) const
{
    // The middle of the canvas pixel.
    if (scale_ > 1 && std::abs(x) < (1 << 26) && std::abs(y) < (1 << 26)) {
        x = x * scale_ + scale_ / 2;
        y = y * scale_ + scale_ / 2;
    }
    // A point outside the bitmap reads as kInvalidColour.
    if (!Contains(x, y))
        return kInvalidColour;
    return FromRgb(ConstScanLine(y)[x]);
}

void Canvas::SetPixel(int x, int y, Colour colour)
{
    const Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Pixel, colour);
        op.n[0] = x;
        op.n[1] = y;
        return op;
    });
    // The coordinates are logical; PlotPixel maps them to a device block when scaled.
    PlotPixel(x, y, ToRgb(colour));
}

} // namespace lanqing
