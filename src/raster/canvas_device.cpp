/*
 * Draws the canvas's curved figures and its text through QPainter. Each shape operation fills a
 * CanvasOp with the pen (through OpWithPen) and its arguments, then hands it to PaintShape.
 * PaintShape reports the op, turns it into a PainterShape through ShapeOf (a box in canvas pixels,
 * whether the fill rule applies, and a draw closure), and skips shapes Drawable rejects. For the
 * rest it sets the pen and brush with PreparePainter, scales the painter by the canvas scale,
 * draws, and records the box plus a margin as damage. TextOutA cuts its text to a byte budget and
 * draws it with the canvas font in the same scaled way.
 */
#include "raster/canvas.h"
#include "raster/canvas_detail.h"
#include "raster/canvas_watch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The painter shapes (circles, ellipses, arcs, the device shapes) and the
// text output.

namespace lanqing {

using namespace canvas_detail;

namespace {

// Number of bytes of a text in the double-byte code page: one per ASCII
// character, two for every other.
int ByteLength(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

} // namespace

// Widths above 1 get a solid round-capped pen whatever DrawStyle says; width 1 or less gets
// `thinWidth` and, for styles 1 to 3, the dash runs of kDashes.
QPen CanvasLinePen(Colour line, int drawStyle, int drawWidth, double thinWidth)
{
    if (drawWidth > 1)
        return QPen(ToQColor(line), drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen pen(ToQColor(line), thinWidth);
    if (drawStyle >= 1 && drawStyle <= 3) {
        const DashRuns& d = kDashes[drawStyle];
        QList<qreal> runs;
        for (int i = 0; i < d.count; ++i)
            runs << d.runs[i];
        pen.setDashPattern(runs);
    }
    return pen;
}

// Returns whether the brush fills. Unfilled shapes and fill style 1 get no brush, style 0 a solid
// brush, and styles 2..7 an 8 x 8 texture whose unset bits stay transparent so the pixels beneath
// show through.
bool Canvas::PreparePainter(QPainter& p, Colour line, bool filled) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // One canvas pixel wide: on a finer canvas the painter's scale widens it.
    p.setPen(CanvasLinePen(line, DrawStyle, DrawWidth, scale_ > 1 ? 1 : 0));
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
    // Pins the texture to the canvas origin, matching the alignment FillPattern describes.
    p.setBrushOrigin(0, 0);
    return true;
}

namespace {

// Semi-axes of the canvas ellipse: the radius is the longer one.
void SemiAxes(float radius, float aspect, double& rx, double& ry)
{
    // Example: radius 10 with aspect 2 gives ry 10 and rx 5; aspect 0.5 gives rx 10 and ry 5.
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
    // Boxes with a non-finite edge or wider or taller than this are refused before the painter
    // sees them; `margin` lets a thick pen just outside the bitmap still count.
    constexpr double kPainterLimit = 4.0e6;
    if (!std::isfinite(box.left()) || !std::isfinite(box.right()) || !std::isfinite(box.top()) ||
        !std::isfinite(box.bottom()))
        return false;
    if (box.width() > kPainterLimit || box.height() > kPainterLimit)
        return false;
    return box.adjusted(-margin, -margin, margin, margin).intersects(QRectF(image));
}

// The device shapes cover their rectangle without its right column and bottom row.
QRectF DeviceBox(int left, int top, int right, int bottom)
{
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    // Example: (30, 40, 10, 20) is normalised and gives QRectF(10.5, 20.5, 19, 19); equal corners
    // give a zero-size box.
    return QRectF(l + 0.5, t + 0.5, std::max(r - l - 1, 0), std::max(b - t - 1, 0));
}

// A canvas ellipse or arc: the middle of the centre's pixel, the semi-axes.
struct CanvasEllipse
{
    double cx, cy, rx, ry;

    // The centre is rounded half-even to a pixel, and 0.5 moves it to that pixel's middle.
    explicit CanvasEllipse(const CanvasOp& op)
        : cx(RoundHalfEven(op.a.x) + 0.5), cy(RoundHalfEven(op.a.y) + 0.5), rx(0), ry(0)
    {
        SemiAxes(op.r, op.aspect, rx, ry);
    }
    QRectF Box() const { return QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry); }
};

// Radians, counter-clockwise on the screen; a negative angle draws a radius
// to that end, both negative make a filled sector.
PainterShape ArcShape(const CanvasOp& op)
{
    const CanvasEllipse ellipse(op);
    PainterShape shape{ellipse.Box(), false, {}};
    if (!std::isfinite(op.a0) || !std::isfinite(op.a1))
        return shape;
    constexpr double kTwoPi = 6.283185307179586;
    const bool radius0 = op.a0 < 0, radius1 = op.a1 < 0;
    // Only the magnitudes give the angles; the signs just choose the radii. Example: a0 = -pi/2
    // and a1 = pi give s = pi/2 and e = pi, so start16 and span16 are both 1440 (Qt counts
    // sixteenths of a degree). Equal ends give a full turn.
    const double s = std::fmod(std::fabs(static_cast<double>(op.a0)), kTwoPi);
    const double e = std::fmod(std::fabs(static_cast<double>(op.a1)), kTwoPi);
    double span = e - s;
    if (span <= 0)
        span += kTwoPi;
    const double degrees = 180.0 / 3.141592653589793;
    const int start16 = static_cast<int>(std::lround(s * degrees * 16));
    const int span16 = static_cast<int>(std::lround(span * degrees * 16));
    const QRectF box = shape.box;
    shape.filled = radius0 && radius1;
    shape.draw = [=](QPainter& p) {
        if (radius0 && radius1) {
            p.drawPie(box, start16, span16);
            return;
        }
        p.drawArc(box, start16, span16);
        const auto [cx, cy, rx, ry] = ellipse;
        const QPointF c(cx, cy);
        if (radius0)
            p.drawLine(c, QPointF(cx + rx * std::cos(s), cy - ry * std::sin(s)));
        if (radius1)
            p.drawLine(c, QPointF(cx + rx * std::cos(e), cy - ry * std::sin(e)));
    };
    return shape;
}

// The arc ends where the rays meet the ellipse, while the painter takes the
// angles of the circle it stretches into the ellipse: a ray (dx, dy) meets it
// at the circle's angle atan2(dy * rx, dx * ry). Screen y grows downward; the
// painter's angles run counter-clockwise on the screen.
PainterShape DeviceArcShape(const CanvasOp& op)
{
    const int* n = op.n;
    const QRectF box = DeviceBox(n[0], n[1], n[2], n[3]);
    const double cx = (n[0] + n[2]) / 2.0, cy = (n[1] + n[3]) / 2.0;
    const double degrees = 180.0 / 3.141592653589793;
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Example: box (0, 0, 100, 50) gives cx 50, cy 25, rx 49.5 and ry 24.5. A start point of (100,
    // 25) gives 0 degrees, and an end point of (50, 0) gives atan2(25 * 49.5, 0), which is 90
    // degrees, so the span is 90.
    const double start = std::atan2(-(n[5] - cy) * rx, (n[4] - cx) * ry) * degrees;
    const double end = std::atan2(-(n[7] - cy) * rx, (n[6] - cx) * ry) * degrees;
    double span = end - start;
    if (span <= 0)
        span += 360;
    const int start16 = static_cast<int>(std::lround(start * 16));
    const int span16 = static_cast<int>(std::lround(span * 16));
    return {box, false, [=](QPainter& p) { p.drawArc(box, start16, span16); }};
}

} // namespace

PainterShape ShapeOf(const CanvasOp& op)
{
    using Kind = CanvasOp::Kind;
    const int* n = op.n;
    switch (op.kind) {
    case Kind::Ellipse: {
        const QRectF box = CanvasEllipse(op).Box();
        return {box, true, [box](QPainter& p) { p.drawEllipse(box); }};
    }
    case Kind::Arc:
        return ArcShape(op);
    case Kind::RoundRect: {
        const QRectF box = DeviceBox(n[0], n[1], n[2], n[3]);
        // The corner arguments are full widths and heights, halved into radii and held to half the
        // box.
        const double rx = std::min(std::abs(n[4]) / 2.0, box.width() / 2);
        const double ry = std::min(std::abs(n[5]) / 2.0, box.height() / 2);
        return {box, true, [=](QPainter& p) { p.drawRoundedRect(box, rx, ry); }};
    }
    case Kind::DeviceEllipse: {
        const QRectF box = DeviceBox(n[0], n[1], n[2], n[3]);
        return {box, true, [box](QPainter& p) { p.drawEllipse(box); }};
    }
    case Kind::DeviceArc:
        return DeviceArcShape(op);
    // Other kinds get an empty shape with no draw closure, which PaintShape skips.
    default:
        return {};
    }
}

void Canvas::PaintShape(const CanvasOp& op)
{
    // Built before the visibility check, so a watcher hears of the operation even when nothing
    // reaches the bitmap.
    const Report report(*this, [&] { return op; });
    const PainterShape shape = ShapeOf(op);
    // The margin is in canvas pixels. The test is against the canvas size, and DeviceRect turns
    // the damaged box into bitmap pixels.
    const double margin = DrawWidth + 2;
    if (!shape.draw || !Drawable(shape.box, QRect(0, 0, Width(), Height()), margin))
        return;
    QPainter p(&image_);
    if (scale_ > 1)
        p.scale(scale_, scale_);
    PreparePainter(p, op.colour, shape.filled);
    shape.draw(p);
    AddDamage(DeviceRect(shape.box.adjusted(-margin, -margin, margin, margin).toAlignedRect()));
}

void Canvas::EllipseAspect(Pt centre, float radius, float aspect, std::optional<Colour> colour)
{
    CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Ellipse, colour.value_or(ForeColor));
    op.a = centre;
    op.r = radius;
    op.aspect = aspect;
    // The ellipse and arc operations leave the current point at their centre; the device
    // operations leave it alone.
    Current = centre;
    PaintShape(op);
}

void Canvas::Circle(Pt centre, float radius, std::optional<Colour> colour)
{
    EllipseAspect(centre, radius, 1, colour);
}

void Canvas::Arc(Pt centre, float radius, float a0, float a1, float aspect,
                 std::optional<Colour> colour)
{
    CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Arc, colour.value_or(ForeColor));
    op.a = centre;
    op.r = radius;
    op.a0 = a0;
    op.a1 = a1;
    op.aspect = aspect;
    Current = centre;
    PaintShape(op);
}

void Canvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    CanvasOp op = OpWithPen(*this, CanvasOp::Kind::RoundRect, ForeColor);
    const int n[6] = {left, top, right, bottom, cornerWidth, cornerHeight};
    std::copy_n(n, 6, op.n);
    PaintShape(op);
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    CanvasOp op = OpWithPen(*this, CanvasOp::Kind::DeviceEllipse, ForeColor);
    const int n[4] = {left, top, right, bottom};
    std::copy_n(n, 4, op.n);
    PaintShape(op);
}

void Canvas::ArcDevice(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    CanvasOp op = OpWithPen(*this, CanvasOp::Kind::DeviceArc, ForeColor);
    const int n[8] = {left, top, right, bottom, xs, ys, xe, ye};
    std::copy_n(n, 8, op.n);
    PaintShape(op);
}

void Canvas::TextOutA(int x, int y, const QString& text, int byteCount)
{
    QString shown;
    int bytes = 0;
    // Stops at the first character that would pass the byte budget. Example: byteCount 3 on "a中b"
    // keeps "a中" (1 + 2 bytes). A budget of 0 or less leaves nothing, and the call returns before
    // any report.
    for (QChar c : text) {
        bytes += ByteLength(c);
        if (bytes > byteCount)
            break;
        shown.append(c);
    }
    if (shown.isEmpty())
        return;
    const Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::Text, ForeColor);
        op.n[0] = x;
        op.n[1] = y;
        op.n[2] = byteCount;
        op.text = shown;
        op.font = Font;
        return op;
    });
    QFont font(Font.Name);
    // Sizes of zero or below become one point.
    font.setPointSizeF(Font.Size > 0 ? Font.Size : 1);
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    font.setUnderline(Font.Underline);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QPainter p(&image_);
    if (scale_ > 1)
        p.scale(scale_, scale_);
    p.setFont(font);
    p.setPen(ToQColor(ForeColor));
    // Measuring against the bitmap converts the point size at the bitmap's own resolution, the
    // same one drawText uses.
    const QFontMetricsF metrics(p.font(), &image_);
    const QRectF box(x, y, metrics.horizontalAdvance(shown), metrics.height());
    // Unlike the shapes, the text is reported before this check, so text entirely off the canvas
    // is still reported.
    if (!Drawable(box, QRect(0, 0, Width(), Height()), 4))
        return;
    // Drawing at the baseline, ascent below y, puts the text cell's top-left corner at (x, y).
    p.drawText(QPointF(x, y + metrics.ascent()), shown);
    // The damage reaches 4 pixels past the measured box on every side, plus the widest glyph's
    // width to the right.
    AddDamage(DeviceRect(box.adjusted(-4, -4, 4 + metrics.maxWidth(), 4).toAlignedRect()));
}

} // namespace lanqing
