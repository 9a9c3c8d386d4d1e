#include "vector/vector_strokes.h"

#include "raster/canvas_detail.h"
#include "raster/smooth_pen.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numeric>

namespace lanqing::vector_strokes {

namespace {

// The smooth pen's passes lie 1 - sqrt(i) across the line (i = 1 .. width),
// each sample covering a pixel's width: the band they cover is sqrt(width)
// across, its middle (1 - sqrt(width)) / 2 from the line. The samples lie at
// their pixels' top-left corners, half a pixel before the ink's middle.
struct Band
{
    double offset, width;
};

Band BandOf(int penWidth)
{
    const double root = std::sqrt(static_cast<double>(std::max(penWidth, 1)));
    return {(1 - root) / 2, root};
}

// The pen of a band; a dashed pen's runs and start are in pixels of path.
QPen BandPen(const CanvasOp& op, double width)
{
    QPen pen(ColourOf(op.colour), width, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    const std::span<const int> runs = SmoothDashRuns(op.penStyle);
    if (!runs.empty()) {
        QList<qreal> pattern;
        for (int r : runs)
            pattern << r / width;
        pen.setDashPattern(pattern);
        pen.setDashOffset(op.dashAlong / width);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

// Where a pass's samples lie across a line: above an x-major line, left of a
// y-major one.
QPointF Across(const CanvasOp& op, double offset)
{
    const double dx = std::fabs(double(op.b.x) - op.a.x), dy = std::fabs(double(op.b.y) - op.a.y);
    return dx > 0 && dx >= dy ? QPointF(0, offset) : QPointF(offset, 0);
}

bool SamePen(const CanvasOp& a, const CanvasOp& b)
{
    return a.colour == b.colour && a.penWidth == b.penWidth && a.penStyle == b.penStyle;
}

bool Near(Pt p)
{
    return std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}

// The next line goes on from where the last one ended, with its dashes.
bool Continues(const CanvasOp& last, const CanvasOp& next)
{
    if (next.kind != CanvasOp::Kind::SmoothLine || !SamePen(last, next) || !(next.a == last.b) ||
        !Near(next.b))
        return false;
    if (SmoothDashRuns(last.penStyle).empty())
        return true;
    const double length = std::hypot(double(last.b.x) - last.a.x, double(last.b.y) - last.a.y);
    return std::fabs(last.dashAlong + length - next.dashAlong) < 1e-6;
}

// A dot of the freehand tool at the end of the line after it, or where the
// run stands (a move that went nowhere draws a dot and no line).
bool FreehandDot(const CanvasOp& dot, const CanvasOp& line, const VectorItem* next)
{
    if (dot.kind != CanvasOp::Kind::Point || dot.colour != line.colour)
        return false;
    return dot.a == line.b ||
           (next && !next->IsBitmap() && Continues(line, next->op) && dot.a == next->op.b);
}

} // namespace

std::size_t PaintSmoothRun(QPainter& p, const std::vector<VectorItem>& items, std::size_t first,
                           const QRect& page)
{
    const CanvasOp& head = items[first].op;
    if (head.penWidth < 1)
        return 1;
    const Band band = BandOf(head.penWidth);
    const QPointF half(0.5, 0.5);
    // A line alone is clipped to the page's neighbourhood; a run keeps its points.
    std::vector<const CanvasOp*> lines{&head};
    QPainterPath dots;
    int dotWidth = 0;
    std::size_t next = first + 1;
    while (Near(head.a) && Near(head.b) && next < items.size()) {
        const CanvasOp& last = *lines.back();
        const VectorItem& item = items[next];
        if (item.IsBitmap())
            break;
        if (Continues(last, item.op)) {
            lines.push_back(&item.op);
            ++next;
        } else if (FreehandDot(item.op, last,
                               next + 1 < items.size() ? &items[next + 1] : nullptr) &&
                   (dotWidth == 0 || dotWidth == item.op.drawWidth)) {
            dotWidth = item.op.drawWidth;
            if (dotWidth > 1) {
                const QPointF at(RoundHalfEven(item.op.a.x), RoundHalfEven(item.op.a.y));
                const QPointF centre = dotWidth % 2 ? at + half : at;
                if (dots.isEmpty())
                    dots.moveTo(centre);
                else
                    dots.lineTo(centre);
            }
            ++next;
        } else {
            break;
        }
    }
    if (!dots.isEmpty())
        p.strokePath(dots, QPen(ColourOf(head.colour), dotWidth, Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
    QPainterPath path;
    if (lines.size() == 1) {
        const QPointF across = Across(head, band.offset) + half;
        double x0 = head.a.x + across.x(), y0 = head.a.y + across.y();
        double x1 = head.b.x + across.x(), y1 = head.b.y + across.y();
        if (!canvas_detail::ClipSegment(x0, y0, x1, y1, QRectF(page.adjusted(-8, -8, 8, 8))))
            return next - first;
        path.moveTo(x0, y0);
        path.lineTo(x1, y1);
    } else {
        // The half pixel goes to the painter, so that a thin pen's points,
        // whole pixels, are short numbers in the file.
        p.save();
        p.translate(half);
        path.moveTo(QPointF(head.a.x, head.a.y) + Across(head, band.offset));
        for (const CanvasOp* line : lines)
            path.lineTo(QPointF(line->b.x, line->b.y) + Across(*line, band.offset));
        p.strokePath(path, BandPen(head, band.width));
        p.restore();
        return next - first;
    }
    p.strokePath(path, BandPen(head, band.width));
    return next - first;
}

// The arc's passes lie inside one another, r + sum of (1 - sqrt(i)): the band
// between the first and the last, a pixel wide beyond them, along the angles
// a0 to a1 (degrees, clockwise on the screen) where the samples lie.
void PaintSmoothArc(QPainter& p, const CanvasOp& op)
{
    if (op.penWidth < 1 || !std::isfinite(op.r) || !std::isfinite(op.a0) || !std::isfinite(op.a1) ||
        !(op.a1 >= op.a0))
        return;
    double last = op.r;
    for (int i = 1; i <= op.penWidth; ++i)
        last += 1 - std::sqrt(static_cast<double>(i));
    const double first = op.r, middle = (first + last) / 2, width = first - last + 1;
    const QPointF centre(op.a.x + 0.5, op.a.y + 0.5);
    if (!(middle > 0) || middle > 4.0e6) {
        if (op.r == 0)
            p.fillRect(QRectF(op.a.x, op.a.y, 1, 1), ColourOf(op.colour));
        return;
    }
    const double aspect = std::fabs(static_cast<double>(op.aspect));
    double kx = middle, ky = middle;
    if (op.kind == CanvasOp::Kind::SmoothEllipseArc)
        (op.horizontal ? ky : kx) *= aspect;
    const QRectF box(centre.x() - kx, centre.y() - ky, 2 * kx, 2 * ky);
    const double span = std::min(double(op.a1) - op.a0, 360.0);
    QPainterPath path;
    path.arcMoveTo(box, -op.a0);
    path.arcTo(box, -op.a0, -span);
    p.strokePath(path, BandPen(op, width));
}

void PaintSmoothPoint(QPainter& p, const CanvasOp& op)
{
    p.fillRect(QRectF(op.a.x, op.a.y, 1, 1), ColourOf(op.colour));
}

} // namespace lanqing::vector_strokes
