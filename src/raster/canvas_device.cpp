#include "raster/canvas.h"
#include "raster/canvas_detail.h"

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

bool Canvas::PreparePainter(QPainter& p, Colour line, bool filled) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (DrawWidth > 1) {
        p.setPen(QPen(ToQColor(line), DrawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        // One canvas pixel wide: on a finer canvas the painter's scale widens it.
        QPen pen(ToQColor(line), scale_ > 1 ? 1 : 0);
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
    if (!Drawable(box, QRect(0, 0, Width(), Height()), margin))
        return;
    QPainter p(&image_);
    if (scale_ > 1)
        p.scale(scale_, scale_);
    PreparePainter(p, line, filled);
    draw(p);
    AddDamage(DeviceRect(box.adjusted(-margin, -margin, margin, margin).toAlignedRect()));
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
    // The arc ends where the rays meet the ellipse, while the painter takes the
    // angles of the circle it stretches into the ellipse: a ray (dx, dy) meets
    // it at the circle's angle atan2(dy * rx, dx * ry). Screen y grows downward;
    // the painter's angles run counter-clockwise on the screen.
    const double rx = box.width() / 2, ry = box.height() / 2;
    const double start = std::atan2(-(ys - cy) * rx, (xs - cx) * ry) * degrees;
    const double end = std::atan2(-(ye - cy) * rx, (xe - cx) * ry) * degrees;
    double span = end - start;
    if (span <= 0)
        span += 360;
    PaintShape(box, ForeColor, false, [&](QPainter& p) {
        p.drawArc(box, static_cast<int>(std::lround(start * 16)),
                  static_cast<int>(std::lround(span * 16)));
    });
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
    if (scale_ > 1)
        p.scale(scale_, scale_);
    p.setFont(font);
    p.setPen(ToQColor(ForeColor));
    const QFontMetricsF metrics(p.font(), &image_);
    const QRectF box(x, y, metrics.horizontalAdvance(shown), metrics.height());
    if (!Drawable(box, QRect(0, 0, Width(), Height()), 4))
        return;
    p.drawText(QPointF(x, y + metrics.ascent()), shown);
    AddDamage(DeviceRect(box.adjusted(-4, -4, 4 + metrics.maxWidth(), 4).toAlignedRect()));
}

} // namespace lanqing
