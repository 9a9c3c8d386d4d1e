#include "vector/vector_painter.h"

#include "raster/canvas_detail.h"
#include "vector/pixel_regions.h"
#include "vector/vector_strokes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace lanqing {

using vector_strokes::ColourOf;

namespace {

// Whole pixels of a point of a canvas operation, as the canvas rounds them.
QPoint PixelOf(Pt p)
{
    return {RoundHalfEven(p.x), RoundHalfEven(p.y)};
}

// Coordinates far beyond the page come to lie just beyond it: what the
// canvas clipped, the page clips, and files hold no absurd numbers.
QRect Near(const QRect& page)
{
    return page.adjusted(-8, -8, 8, 8);
}

void FillRegion(QPainter& p, const std::vector<CanvasSpan>& region, int fillStyle, Colour colour)
{
    if (region.empty() || fillStyle == 1)
        return;
    const Hatch hatch = HatchOf(region, fillStyle);
    if (!hatch.filled.isEmpty())
        p.fillPath(hatch.filled, ColourOf(colour));
    if (!hatch.diagonals.isEmpty())
        p.strokePath(hatch.diagonals,
                     QPen(ColourOf(colour), kDiagonalHatchWidth, Qt::SolidLine, Qt::FlatCap));
}

// A 1-pixel canvas line covers the pixels from its first end up to, not
// including, its last: a stroke from half a step before the first pixel's
// middle to half a step before the last's. Its dashes run along the major
// axis, a pixel a step.
void PaintLine(QPainter& p, const CanvasOp& op, const QRect& page)
{
    QPoint a = PixelOf(op.a), b = PixelOf(op.b);
    if (op.drawWidth > 1) {
        const QPointF c0(a.x() + 0.5, a.y() + 0.5), c1(b.x() + 0.5, b.y() + 0.5);
        if (a == b) {
            QPainterPath dot;
            dot.addEllipse(c0, op.drawWidth / 2.0, op.drawWidth / 2.0);
            p.fillPath(dot, ColourOf(op.colour));
            return;
        }
        double x0 = c0.x(), y0 = c0.y(), x1 = c1.x(), y1 = c1.y();
        if (!canvas_detail::ClipSegment(x0, y0, x1, y1, QRectF(Near(page))))
            return;
        p.setPen(CanvasLinePen(op.colour, 0, op.drawWidth, 1));
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
        return;
    }
    const double dx = double(b.x()) - a.x(), dy = double(b.y()) - a.y();
    const double steps = std::max(std::fabs(dx), std::fabs(dy));
    if (steps == 0)
        return;
    double x0 = a.x() + 0.5 - dx / steps / 2, y0 = a.y() + 0.5 - dy / steps / 2;
    double x1 = b.x() + 0.5 - dx / steps / 2, y1 = b.y() + 0.5 - dy / steps / 2;
    const double sx = x0, sy = y0;
    if (!canvas_detail::ClipSegment(x0, y0, x1, y1, QRectF(Near(page))))
        return;
    QPen pen = CanvasLinePen(op.colour, op.drawStyle, 1, 1);
    pen.setCapStyle(Qt::FlatCap);
    if (pen.style() == Qt::CustomDashLine) {
        const double stretch = std::hypot(dx, dy) / steps;
        QList<qreal> runs = pen.dashPattern();
        for (qreal& r : runs)
            r *= stretch;
        pen.setDashPattern(runs);
        pen.setDashOffset(std::hypot(x0 - sx, y0 - sy)); // the part clipped away
    }
    p.setPen(pen);
    p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

// Corners of a box as pixels, ordered, and held near the page.
QRect BoxPixels(const CanvasOp& op, const QRect& page)
{
    const QRect near = Near(page);
    const QPoint a = PixelOf(op.a), b = PixelOf(op.b);
    const int x0 = std::clamp(std::min(a.x(), b.x()), near.left(), near.right());
    const int x1 = std::clamp(std::max(a.x(), b.x()), near.left(), near.right());
    const int y0 = std::clamp(std::min(a.y(), b.y()), near.top(), near.bottom());
    const int y1 = std::clamp(std::max(a.y(), b.y()), near.top(), near.bottom());
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

std::vector<CanvasSpan> RectSpans(const QRect& r)
{
    std::vector<CanvasSpan> spans;
    for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y)
        spans.push_back({y, r.left(), r.right()});
    return spans;
}

// The inside in the fill, then the outline through the pixels' middles; a
// 1-pixel outline's dashes run round it from the first corner.
void PaintBox(QPainter& p, const CanvasOp& op, const QRect& clip, const QRect& page)
{
    const QRect box = BoxPixels(op, page);
    if (op.fillStyle != 1 && box.width() > 2 && box.height() > 2)
        FillRegion(p, RectSpans(box.adjusted(1, 1, -1, -1) & clip), op.fillStyle, op.fillColor);
    const QPointF c0(box.left() + 0.5, box.top() + 0.5), c1(box.right() + 0.5, box.bottom() + 0.5);
    if (op.drawWidth > 1) {
        p.setPen(
            QPen(ColourOf(op.colour), op.drawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        if (box.width() == 1 || box.height() == 1)
            p.drawLine(c0, c1);
        else
            p.drawRect(QRectF(c0, c1));
        return;
    }
    if (box.width() == 1 && box.height() == 1) {
        p.fillRect(QRectF(box), ColourOf(op.colour));
        return;
    }
    QPainterPath outline(c0);
    outline.lineTo(c1.x(), c0.y());
    outline.lineTo(c1);
    outline.lineTo(c0.x(), c1.y());
    outline.closeSubpath();
    QPen pen = CanvasLinePen(op.colour, op.drawStyle, 1, 1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.strokePath(outline, pen);
}

bool Drawable(const QRectF& box, const QRect& page)
{
    constexpr double kPainterLimit = 4.0e6;
    return std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top()) &&
           std::isfinite(box.bottom()) && box.width() <= kPainterLimit &&
           box.height() <= kPainterLimit && box.intersects(QRectF(Near(page)));
}

// Ellipses, arcs and the device shapes: a hatch is laid in the pixels the
// canvas's brush fills, then the outline drawn over it.
void PaintShape(QPainter& p, const CanvasOp& op, const QRect& clip, const QRect& page)
{
    const PainterShape shape = ShapeOf(op);
    if (!shape.draw || !Drawable(shape.box, page))
        return;
    const bool filled = shape.filled && op.fillStyle != 1;
    if (filled && op.fillStyle != 0) {
        const QRect bounds = shape.box.toAlignedRect().adjusted(-1, -1, 1, 1) & clip;
        FillRegion(p,
                   PaintedSpans(bounds,
                                [&](QPainter& mask) {
                                    mask.setPen(Qt::NoPen);
                                    mask.setBrush(Qt::black);
                                    shape.draw(mask);
                                }),
                   op.fillStyle, op.fillColor);
    }
    p.setPen(CanvasLinePen(op.colour, op.drawStyle, op.drawWidth, 1));
    p.setBrush(filled && op.fillStyle == 0 ? QBrush(ColourOf(op.fillColor)) : QBrush());
    shape.draw(p);
    p.setBrush(QBrush());
}

// A round dot of DrawWidth across, centred on the pixel for odd widths and
// on its top-left corner for even ones.
void PaintPoint(QPainter& p, const CanvasOp& op)
{
    const QPoint at = PixelOf(op.a);
    if (op.drawWidth <= 1) {
        p.fillRect(QRectF(at, QSizeF(1, 1)), ColourOf(op.colour));
        return;
    }
    const double r = op.drawWidth / 2.0;
    const QPointF centre = op.drawWidth % 2 ? QPointF(at) + QPointF(0.5, 0.5) : QPointF(at);
    QPainterPath dot;
    dot.addEllipse(centre, r, r);
    p.fillPath(dot, ColourOf(op.colour));
}

// The canvas font at its size in points, on a page of 96 dots per inch to
// the canvas pixel whatever the device's own resolution.
void PaintText(QPainter& p, const CanvasOp& op)
{
    const double size = op.font.Size > 0 ? op.font.Size : 1;
    QFont font(op.font.Name);
    font.setPointSizeF(size);
    font.setBold(op.font.Bold);
    font.setItalic(op.font.Italic);
    font.setUnderline(op.font.Underline);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QImage at96(1, 1, QImage::Format_RGB32);
    at96.setDotsPerMeterX(3780);
    at96.setDotsPerMeterY(3780);
    const double ascent = QFontMetricsF(font, &at96).ascent();
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : 96;
    font.setPointSizeF(size * 96.0 / (deviceDpi > 0 ? deviceDpi : 96));
    p.setFont(font);
    p.setPen(ColourOf(op.colour));
    const QPointF at(op.n[0], op.n[1] + ascent);
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::SVG) {
        p.drawText(at, op.text);
        return;
    }
    // An SVG viewer lays a text out with its own advances, which drift from
    // the canvas's hinted ones by a pixel every few letters: each letter is
    // placed where the canvas put it.
    QFont canvasFont = font;
    canvasFont.setPointSizeF(size);
    const QFontMetricsF metrics(canvasFont, &at96);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, op.text);
    qsizetype start = 0;
    while (letters.toNextBoundary() > start) {
        const qsizetype end = letters.position();
        const QString letter = op.text.mid(start, end - start);
        if (!letter.trimmed().isEmpty())
            p.drawText(at + QPointF(metrics.horizontalAdvance(op.text.left(start)), 0), letter);
        start = end;
    }
}

void PaintOp(QPainter& p, const CanvasOp& op, const QRect& clip, const QRect& page)
{
    using Kind = CanvasOp::Kind;
    switch (op.kind) {
    case Kind::Line:
        return PaintLine(p, op, page);
    case Kind::Box:
        return PaintBox(p, op, clip, page);
    case Kind::FilledBox:
        p.fillRect(QRectF(BoxPixels(op, page)), ColourOf(op.colour));
        return;
    case Kind::Point:
        return PaintPoint(p, op);
    case Kind::Pixel:
        p.fillRect(QRectF(op.n[0], op.n[1], 1, 1), ColourOf(op.colour));
        return;
    case Kind::FloodFill:
        return FillRegion(p, op.region, op.fillStyle, op.fillColor);
    case Kind::Text:
        return PaintText(p, op);
    case Kind::SmoothPoint:
        return vector_strokes::PaintSmoothPoint(p, op);
    case Kind::SmoothArc:
    case Kind::SmoothEllipseArc:
        return vector_strokes::PaintSmoothArc(p, op);
    case Kind::Resize:
    case Kind::SmoothLine: // in runs
        return;
    default:
        return PaintShape(p, op, clip, page);
    }
}

} // namespace

void PaintVectorPicture(QPainter& p, const VectorPicture& picture, bool transparent)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect page(QPoint(), picture.size);
    if (!transparent)
        p.fillRect(page, Qt::white);
    const std::vector<VectorItem>& items = picture.items;
    for (std::size_t i = 0; i < items.size();) {
        const VectorItem& item = items[i];
        const QRect clip = item.clip & page;
        if (clip != page)
            p.setClipRect(clip);
        else
            p.setClipping(false);
        if (item.IsBitmap()) {
            p.drawImage(item.at, item.bitmap);
            ++i;
        } else if (item.op.kind == CanvasOp::Kind::SmoothLine) {
            i += vector_strokes::PaintSmoothRun(p, items, i, page);
        } else {
            PaintOp(p, item.op, clip, page);
            ++i;
        }
    }
    p.restore();
}

} // namespace lanqing
