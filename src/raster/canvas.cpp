#include "raster/canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace lanqing {

namespace {

constexpr int kDotsPerMeter96 = 3780; // 96 dots per inch: points map to pixels as on a desktop

// Dash runs of the 1-pixel line styles: on, off, on, off, ...
struct DashRuns
{
    int count;
    int runs[4];
};
constexpr DashRuns kDashes[4] = {{0, {}}, {2, {18, 6}}, {2, {3, 3}}, {4, {9, 6, 3, 6}}};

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

bool PatternOn(const std::uint8_t* pattern, int x, int y)
{
    return (pattern[y & 7] >> (7 - (x & 7))) & 1;
}

QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Number of bytes of a text in the double-byte code page: one per ASCII
// character, two for every other.
int ByteLength(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// Liang-Barsky clip of a segment to a rectangle; false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& r)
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
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

} // namespace

Canvas::Canvas(int width, int height)
    : image_(std::max(width, kMinSide), std::max(height, kMinSide), QImage::Format_RGB32)
{
    image_.setDotsPerMeterX(kDotsPerMeter96);
    image_.setDotsPerMeterY(kDotsPerMeter96);
    image_.fill(ToRgb(kWhite));
}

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
    const QRect clipped = r.intersected(image_.rect());
    if (!clipped.isEmpty()) {
        damage_ = damage_.united(clipped);
        repaint_ = repaint_.united(clipped);
    }
}

void Canvas::Resize(int width, int height)
{
    width = std::max(width, kMinSide);
    height = std::max(height, kMinSide);
    if (width == Width() && height == Height())
        return;
    QImage resized(width, height, QImage::Format_RGB32);
    resized.setDotsPerMeterX(kDotsPerMeter96);
    resized.setDotsPerMeterY(kDotsPerMeter96);
    resized.fill(ToRgb(kWhite));
    const int w = std::min(width, Width());
    for (int y = 0; y < std::min(height, Height()); ++y)
        std::copy_n(ConstScanLine(y), w, reinterpret_cast<QRgb*>(resized.scanLine(y)));
    image_ = resized;
    damage_ = repaint_ = image_.rect();
}

void Canvas::Clear()
{
    image_.fill(ToRgb(kWhite));
    damage_ = repaint_ = image_.rect();
}

void Canvas::ReplaceWith(const QImage& picture)
{
    image_.fill(ToRgb(kWhite));
    RestoreRegion(picture, image_.rect());
    damage_ = repaint_ = image_.rect();
}

void Canvas::RestoreRegion(const QImage& backup, const QRect& area)
{
    const QRect r = area.intersected(image_.rect());
    if (r.isEmpty())
        return;
    repaint_ = repaint_.united(r);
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
        const int inside = std::clamp(source.width() - r.left(), 0, r.width());
        for (int i = 0; i < inside; ++i)
            dst[i] = src[r.left() + i] | 0xFF000000u;
        std::fill_n(dst + inside, r.width() - inside, white);
    }
}

void Canvas::PlotPixel(int x, int y, QRgb rgb)
{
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
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t length = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    if (length == 0)
        return;

    // Steps whose major coordinate falls inside the bitmap.
    const int majorStart = xMajor ? x0 : y0;
    const int majorDir = xMajor ? sx : sy;
    const int majorSize = xMajor ? Width() : Height();
    std::int64_t first = 0, last = length - 1;
    if (majorDir > 0) {
        first = std::max<std::int64_t>(first, -static_cast<std::int64_t>(majorStart));
        last = std::min<std::int64_t>(last, majorSize - 1 - static_cast<std::int64_t>(majorStart));
    } else {
        first =
            std::max<std::int64_t>(first, static_cast<std::int64_t>(majorStart) - (majorSize - 1));
        last = std::min<std::int64_t>(last, majorStart);
    }

    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (std::int64_t i = first; i <= last; ++i) {
        if (!DashOn(DrawStyle, dashPhase + i))
            continue;
        const std::int64_t offset = (2 * i * minor + length) / (2 * length);
        const int x = xMajor ? static_cast<int>(x0 + sx * i) : static_cast<int>(x0 + sx * offset);
        const int y = xMajor ? static_cast<int>(y0 + sy * offset) : static_cast<int>(y0 + sy * i);
        if (!Contains(x, y))
            continue;
        ScanLine(y)[x] = rgb;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    dashPhase += static_cast<int>(length % 24); // 24: a whole number of every style's periods
    if (minX <= maxX)
        AddDamage(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}

void Canvas::WideLine(Pt a, Pt b, Colour colour)
{
    const double half = DrawWidth / 2.0 + 2;
    double x0 = RoundHalfEven(a.x) + 0.5, y0 = RoundHalfEven(a.y) + 0.5;
    double x1 = RoundHalfEven(b.x) + 0.5, y1 = RoundHalfEven(b.y) + 0.5;
    const QRectF bounds = QRectF(image_.rect()).adjusted(-half, -half, half, half);
    const bool wholeInside = bounds.contains(x0, y0) && bounds.contains(x1, y1);
    if (!wholeInside && !ClipSegment(x0, y0, x1, y1, bounds))
        return;
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ToQColor(colour), DrawWidth, Qt::SolidLine, wholeInside ? Qt::RoundCap : Qt::FlatCap,
             Qt::RoundJoin);
    p.setPen(pen);
    if (x0 == x1 && y0 == y1) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(colour));
        p.drawEllipse(QPointF(x0, y0), DrawWidth / 2.0, DrawWidth / 2.0);
    } else {
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    AddDamage(QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                     QPointF(std::max(x0, x1), std::max(y0, y1)))
                  .adjusted(-half, -half, half, half)
                  .toAlignedRect());
}

void Canvas::LineSegment(Pt a, Pt b, Colour colour)
{
    if (DrawWidth > 1) {
        WideLine(a, b, colour);
        return;
    }
    int phase = 0;
    PixelLine(RoundHalfEven(a.x), RoundHalfEven(a.y), RoundHalfEven(b.x), RoundHalfEven(b.y),
              ToRgb(colour), phase);
}

void Canvas::Line(Pt a, Pt b, std::optional<Colour> colour)
{
    LineSegment(a, b, colour.value_or(ForeColor));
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
    const Pt first = Current + a;
    Line(first, first + d, colour);
}

void Canvas::SolidRect(const QRect& r, QRgb rgb)
{
    const QRect c = r.intersected(image_.rect());
    if (c.isEmpty())
        return;
    for (int y = c.top(); y <= c.bottom(); ++y)
        std::fill_n(ScanLine(y) + c.left(), c.width(), rgb);
    AddDamage(c);
}

void Canvas::FillRectPattern(const QRect& r)
{
    if (FillStyle == 1)
        return;
    const QRect c = r.intersected(image_.rect());
    if (c.isEmpty())
        return;
    const std::uint8_t* pattern = FillPattern(FillStyle);
    const QRgb rgb = ToRgb(FillColor);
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
    if (DrawWidth > 1) {
        const double half = DrawWidth / 2.0 + 2;
        const QRectF shape(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(ToQColor(colour), DrawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        if (x0 == x1 || y0 == y1)
            p.drawLine(shape.topLeft(), shape.bottomRight());
        else
            p.drawRect(shape);
        AddDamage(shape.adjusted(-half, -half, half, half).toAlignedRect());
        return;
    }
    const QRgb rgb = ToRgb(colour);
    if (x0 == x1 && y0 == y1) {
        PlotPixel(x0, y0, rgb);
        return;
    }
    int phase = 0;
    PixelLine(x0, y0, x1, y0, rgb, phase);
    PixelLine(x1, y0, x1, y1, rgb, phase);
    PixelLine(x1, y1, x0, y1, rgb, phase);
    PixelLine(x0, y1, x0, y0, rgb, phase);
}

void Canvas::Box(Pt a, Pt b, std::optional<Colour> colour)
{
    const int ax = RoundHalfEven(a.x), ay = RoundHalfEven(a.y);
    const int bx = RoundHalfEven(b.x), by = RoundHalfEven(b.y);
    const int x0 = std::min(ax, bx), x1 = std::max(ax, bx);
    const int y0 = std::min(ay, by), y1 = std::max(ay, by);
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
    const int ax = RoundHalfEven(a.x), ay = RoundHalfEven(a.y);
    const int bx = RoundHalfEven(b.x), by = RoundHalfEven(b.y);
    SolidRect(QRect(QPoint(std::min(ax, bx), std::min(ay, by)),
                    QPoint(std::max(ax, bx), std::max(ay, by))),
              ToRgb(colour.value_or(ForeColor)));
    Current = b;
}

void Canvas::FilledBoxBy(Pt a, Pt d, std::optional<Colour> colour)
{
    FilledBox(a, a + d, colour);
}

bool Canvas::PreparePainter(QPainter& p, Colour line, bool filled) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (DrawWidth > 1) {
        p.setPen(QPen(ToQColor(line), DrawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        QPen pen(ToQColor(line), 0);
        if (DrawStyle >= 1 && DrawStyle <= 3) {
            const DashRuns& d = kDashes[DrawStyle];
            QList<qreal> runs;
            for (int i = 0; i < d.count; ++i)
                runs << d.runs[i];
            pen.setDashPattern(runs);
        }
        p.setPen(pen);
    }
    if (!filled || FillStyle == 1) {
        p.setBrush(Qt::NoBrush);
        return false;
    }
    if (FillStyle == 0) {
        p.setBrush(ToQColor(FillColor));
        return true;
    }
    QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::transparent);
    const std::uint8_t* pattern = FillPattern(FillStyle);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (PatternOn(pattern, x, y))
                texture.setPixel(x, y, ToRgb(FillColor));
    p.setBrush(QBrush(texture));
    p.setBrushOrigin(0, 0);
    return true;
}

namespace {

// Semi-axes of the canvas ellipse: the radius is the longer one.
void SemiAxes(float radius, float aspect, double& rx, double& ry)
{
    const double r = std::fabs(static_cast<double>(radius));
    if (aspect > 1) {
        ry = r;
        rx = r / aspect;
    } else {
        rx = r;
        ry = r * std::fabs(static_cast<double>(aspect));
    }
}

// Whether an outline or shape with this bounding box can touch the bitmap and
// is small enough for the painter's fixed-point rasteriser.
bool Drawable(const QRectF& box, const QRect& image, double margin)
{
    constexpr double kPainterLimit = 4.0e6;
    if (!std::isfinite(box.left()) || !std::isfinite(box.right()) || !std::isfinite(box.top()) ||
        !std::isfinite(box.bottom()))
        return false;
    if (box.width() > kPainterLimit || box.height() > kPainterLimit)
        return false;
    return box.adjusted(-margin, -margin, margin, margin).intersects(QRectF(image));
}

} // namespace

void Canvas::PaintShape(const QRectF& box, Colour line, bool filled,
                        const std::function<void(QPainter&)>& draw)
{
    const double margin = DrawWidth + 2;
    if (!Drawable(box, image_.rect(), margin))
        return;
    QPainter p(&image_);
    PreparePainter(p, line, filled);
    draw(p);
    AddDamage(box.adjusted(-margin, -margin, margin, margin).toAlignedRect());
}

void Canvas::EllipseAspect(Pt centre, float radius, float aspect, std::optional<Colour> colour)
{
    double rx = 0, ry = 0;
    SemiAxes(radius, aspect, rx, ry);
    const double cx = RoundHalfEven(centre.x) + 0.5, cy = RoundHalfEven(centre.y) + 0.5;
    const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
    Current = centre;
    PaintShape(box, colour.value_or(ForeColor), true, [&](QPainter& p) { p.drawEllipse(box); });
}

void Canvas::Circle(Pt centre, float radius, std::optional<Colour> colour)
{
    EllipseAspect(centre, radius, 1, colour);
}

void Canvas::Arc(Pt centre, float radius, float a0, float a1, float aspect,
                 std::optional<Colour> colour)
{
    double rx = 0, ry = 0;
    SemiAxes(radius, aspect, rx, ry);
    const double cx = RoundHalfEven(centre.x) + 0.5, cy = RoundHalfEven(centre.y) + 0.5;
    const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
    Current = centre;
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return;

    constexpr double kTwoPi = 6.283185307179586;
    const bool radius0 = a0 < 0, radius1 = a1 < 0;
    const double s = std::fmod(std::fabs(static_cast<double>(a0)), kTwoPi);
    const double e = std::fmod(std::fabs(static_cast<double>(a1)), kTwoPi);
    double span = e - s;
    if (span <= 0)
        span += kTwoPi;
    const double degrees = 180.0 / 3.141592653589793;
    const int start16 = static_cast<int>(std::lround(s * degrees * 16));
    const int span16 = static_cast<int>(std::lround(span * degrees * 16));
    const bool sector = radius0 && radius1;
    PaintShape(box, colour.value_or(ForeColor), sector, [&](QPainter& p) {
        if (sector) {
            p.drawPie(box, start16, span16);
            return;
        }
        p.drawArc(box, start16, span16);
        const QPointF c(cx, cy);
        if (radius0)
            p.drawLine(c, QPointF(cx + rx * std::cos(s), cy - ry * std::sin(s)));
        if (radius1)
            p.drawLine(c, QPointF(cx + rx * std::cos(e), cy - ry * std::sin(e)));
    });
}

void Canvas::Point(Pt pt, std::optional<Colour> colour)
{
    const Colour c = colour.value_or(ForeColor);
    const int x = RoundHalfEven(pt.x), y = RoundHalfEven(pt.y);
    Current = pt;
    if (DrawWidth <= 1) {
        PlotPixel(x, y, ToRgb(c));
        return;
    }
    // A round dot of DrawWidth across: the pixels whose centres lie inside the
    // circle, centred on the pixel for odd widths and on its top-left corner
    // for even ones, so that the dot is exactly DrawWidth wide.
    const double r = DrawWidth / 2.0;
    const double cx = DrawWidth % 2 ? x + 0.5 : x, cy = DrawWidth % 2 ? y + 0.5 : y;
    const QRgb rgb = ToRgb(c);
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

namespace {

// The device shapes cover their rectangle without its right column and bottom row.
QRectF DeviceBox(int left, int top, int right, int bottom)
{
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    return QRectF(l + 0.5, t + 0.5, std::max(r - l - 1, 0), std::max(b - t - 1, 0));
}

} // namespace

void Canvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    const QRectF box = DeviceBox(left, top, right, bottom);
    const double rx = std::min(std::abs(cornerWidth) / 2.0, box.width() / 2);
    const double ry = std::min(std::abs(cornerHeight) / 2.0, box.height() / 2);
    PaintShape(box, ForeColor, true, [&](QPainter& p) { p.drawRoundedRect(box, rx, ry); });
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    const QRectF box = DeviceBox(left, top, right, bottom);
    PaintShape(box, ForeColor, true, [&](QPainter& p) { p.drawEllipse(box); });
}

void Canvas::ArcDevice(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    const QRectF box = DeviceBox(left, top, right, bottom);
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double degrees = 180.0 / 3.141592653589793;
    // Screen y grows downward; the painter's angles run counter-clockwise on the screen.
    const double start = std::atan2(-(ys - cy), xs - cx) * degrees;
    const double end = std::atan2(-(ye - cy), xe - cx) * degrees;
    double span = end - start;
    if (span <= 0)
        span += 360;
    PaintShape(box, ForeColor, false, [&](QPainter& p) {
        p.drawArc(box, static_cast<int>(std::lround(start * 16)),
                  static_cast<int>(std::lround(span * 16)));
    });
}

void Canvas::ExtFloodFill(int x, int y, Colour colour)
{
    if (FillStyle == 1 || !Contains(x, y))
        return;
    const QRgb target = ToRgb(colour);
    if (ConstScanLine(y)[x] != target)
        return;

    // Find the whole region first, then paint it: the fill may leave pixels of
    // the target colour (hatches) or paint the target colour itself.
    const int w = Width(), h = Height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
    struct Span
    {
        int y, left, right;
    };
    std::vector<Span> spans;
    std::vector<QPoint> stack{QPoint(x, y)};
    auto inRegion = [&](int px, int py) {
        return !seen[static_cast<std::size_t>(py) * w + px] && ConstScanLine(py)[px] == target;
    };
    while (!stack.empty()) {
        const QPoint seed = stack.back();
        stack.pop_back();
        if (!inRegion(seed.x(), seed.y()))
            continue;
        int l = seed.x(), r = seed.x();
        const QRgb* line = ConstScanLine(seed.y());
        std::uint8_t* mark = &seen[static_cast<std::size_t>(seed.y()) * w];
        while (l > 0 && !mark[l - 1] && line[l - 1] == target)
            --l;
        while (r < w - 1 && !mark[r + 1] && line[r + 1] == target)
            ++r;
        std::fill(mark + l, mark + r + 1, 1);
        spans.push_back({seed.y(), l, r});
        for (int ny : {seed.y() - 1, seed.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                const bool in = inRegion(i, ny);
                if (in && !inRun)
                    stack.emplace_back(i, ny);
                inRun = in;
            }
        }
    }

    const std::uint8_t* pattern = FillPattern(FillStyle);
    const QRgb rgb = ToRgb(FillColor);
    QRect bounds;
    for (const Span& s : spans) {
        QRgb* line = ScanLine(s.y);
        for (int i = s.left; i <= s.right; ++i)
            if (PatternOn(pattern, i, s.y))
                line[i] = rgb;
        bounds = bounds.united(QRect(s.left, s.y, s.right - s.left + 1, 1));
    }
    AddDamage(bounds);
}

void Canvas::TextOutA(int x, int y, const QString& text, int byteCount)
{
    QString shown;
    int bytes = 0;
    for (QChar c : text) {
        bytes += ByteLength(c);
        if (bytes > byteCount)
            break;
        shown.append(c);
    }
    if (shown.isEmpty())
        return;
    QFont font(Font.Name);
    font.setPointSizeF(Font.Size > 0 ? Font.Size : 1);
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    font.setUnderline(Font.Underline);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QPainter p(&image_);
    p.setFont(font);
    p.setPen(ToQColor(ForeColor));
    const QFontMetricsF metrics(p.font(), &image_);
    const QRectF box(x, y, metrics.horizontalAdvance(shown), metrics.height());
    if (!Drawable(box, image_.rect(), 4))
        return;
    p.drawText(QPointF(x, y + metrics.ascent()), shown);
    AddDamage(box.adjusted(-4, -4, 4 + metrics.maxWidth(), 4).toAlignedRect());
}

Colour Canvas::GetPixel(int x, int y) const
{
    if (!Contains(x, y))
        return kInvalidColour;
    return FromRgb(ConstScanLine(y)[x]);
}

void Canvas::SetPixel(int x, int y, Colour colour)
{
    PlotPixel(x, y, ToRgb(colour));
}

} // namespace lanqing
