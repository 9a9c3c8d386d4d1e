/*
 * Brackets canvas writes with nested reports and replays recorded drawing operations. Begin and
 * End share the canvas's report depth and collected area. Only the outermost report clips that
 * area to the bitmap and tells the watcher: Drawn when an operation was recorded, else Written.
 * OpWithPen copies the canvas pen into an operation. ApplyCanvasOp puts that pen on a canvas and
 * dispatches by kind: generic shapes, then device shapes, then the smooth kernel. It restores the
 * canvas pen and current point afterwards.
 */
#include "raster/canvas_watch.h"

#include <memory>
#include <utility>

namespace lanqing {

void Canvas::Report::Begin()
{
    watching_ = true;
    // Only a report that finds the depth at 0 is outermost. For example, an outer Begin raises the
    // depth from 0 to 1, and an inner Begin then sees 1 and leaves the collected area alone.
    outermost_ = canvas_.reportDepth_++ == 0;
    if (outermost_)
        canvas_.reportArea_ = QRect();
}

CanvasOp* Canvas::Report::NewOp(CanvasOp&& op)
{
    return new CanvasOp(std::move(op));
}

void Canvas::Report::End()
{
    // Taking ownership here frees the recorded operation on every path, including the early return
    // below.
    const std::unique_ptr<CanvasOp> op(op_);
    op_ = nullptr;
    // The depth drops before any early return so that nested Begin/End pairs stay balanced.
    --canvas_.reportDepth_;
    CanvasWatcher* watcher = canvas_.watcher_;
    if (!outermost_ || !watcher)
        return;
    // For example, an area at (-5,-5) sized 20x20 on a 10x10 image becomes (0,0,10,10).
    const QRect area = canvas_.reportArea_.intersected(canvas_.image_.rect());
    canvas_.reportArea_ = QRect();
    // A recorded operation is reported even when its clipped area is empty; a plain write is
    // reported only when something is left.
    if (op)
        watcher->Drawn(*op, area);
    else if (!area.isEmpty())
        watcher->Written(area);
}

void Canvas::ResetDamage()
{
    damage_ = QRect();
    if (watcher_)
        watcher_->DamageReset();
}

CanvasOp OpWithPen(const Canvas& canvas, CanvasOp::Kind kind, Colour colour)
{
    CanvasOp op;
    op.kind = kind;
    op.colour = colour;
    op.drawStyle = canvas.DrawStyle;
    op.drawWidth = canvas.DrawWidth;
    op.fillStyle = canvas.FillStyle;
    op.fillColor = canvas.FillColor;
    return op;
}

namespace {

void ApplySmooth(Canvas& canvas, const CanvasOp& op)
{
    DrawingState state;
    state.PenWidth = op.penWidth;
    state.PenStyle = op.penStyle;
    // The dash pattern resumes where it stood at the recorded call.
    DashPhase phase{op.dashAlong};
    float r = op.r;
    using Kind = CanvasOp::Kind;
    switch (op.kind) {
    case Kind::SmoothPoint:
        PlotSmoothPoint(canvas, state, op.a.x, op.a.y);
        break;
    case Kind::SmoothLine:
        DrawSmoothLine(canvas, state, op.a.x, op.a.y, op.b.x, op.b.y, &phase);
        break;
    case Kind::SmoothArc:
        DrawSmoothArc(canvas, state, op.a.x, op.a.y, r, op.a0, op.a1, &phase);
        break;
    // SmoothEllipseArc and any other kind not matched above land here.
    default:
        DrawSmoothEllipseArc(canvas, state, op.a.x, op.a.y, r, op.a0, op.a1, op.horizontal,
                             op.aspect, &phase);
        break;
    }
}

void ApplyDevice(Canvas& canvas, const CanvasOp& op)
{
    const int* n = op.n;
    using Kind = CanvasOp::Kind;
    switch (op.kind) {
    case Kind::RoundRect:
        canvas.RoundRect(n[0], n[1], n[2], n[3], n[4], n[5]);
        break;
    case Kind::DeviceEllipse:
        canvas.Ellipse(n[0], n[1], n[2], n[3]);
        break;
    case Kind::DeviceArc:
        canvas.ArcDevice(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        break;
    case Kind::FloodFill:
        canvas.ExtFloodFill(n[0], n[1], op.target);
        break;
    // The canvas font is swapped for the recorded one only for this call.
    case Kind::Text: {
        const CanvasFont font = canvas.Font;
        canvas.Font = op.font;
        canvas.TextOutA(n[0], n[1], op.text, n[2]);
        canvas.Font = font;
        break;
    }
    case Kind::Pixel:
        canvas.SetPixel(n[0], n[1], op.colour);
        break;
    case Kind::Resize:
        canvas.Resize(n[0], n[1]);
        break;
    default:
        ApplySmooth(canvas, op);
        break;
    }
}

} // namespace

void ApplyCanvasOp(Canvas& canvas, const CanvasOp& op)
{
    // These values are saved so that the canvas pen and current point can be put back after the
    // replay.
    const Colour fore = canvas.ForeColor, fillColor = canvas.FillColor;
    const int drawStyle = canvas.DrawStyle, drawWidth = canvas.DrawWidth;
    const int fillStyle = canvas.FillStyle;
    const Pt current = canvas.Current;
    canvas.ForeColor = op.colour;
    canvas.DrawStyle = op.drawStyle;
    canvas.DrawWidth = op.drawWidth;
    canvas.FillStyle = op.fillStyle;
    canvas.FillColor = op.fillColor;
    using Kind = CanvasOp::Kind;
    switch (op.kind) {
    case Kind::Line:
        canvas.Line(op.a, op.b);
        break;
    case Kind::Box:
        canvas.Box(op.a, op.b);
        break;
    case Kind::FilledBox:
        canvas.FilledBox(op.a, op.b);
        break;
    case Kind::Ellipse:
        canvas.EllipseAspect(op.a, op.r, op.aspect);
        break;
    case Kind::Arc:
        canvas.Arc(op.a, op.r, op.a0, op.a1, op.aspect);
        break;
    case Kind::Point:
        canvas.Point(op.a);
        break;
    default:
        ApplyDevice(canvas, op);
        break;
    }
    canvas.ForeColor = fore;
    canvas.DrawStyle = drawStyle;
    canvas.DrawWidth = drawWidth;
    canvas.FillStyle = fillStyle;
    canvas.FillColor = fillColor;
    canvas.Current = current;
}

} // namespace lanqing
