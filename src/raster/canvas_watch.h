#pragma once

#include "raster/canvas.h"
#include "raster/smooth_pen.h"
#include "state/drawing_state.h"

#include <QPen>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace lanqing {

// One run of pixels a flood fill painted: columns left..right of row y.
struct CanvasSpan
{
    int y, left, right;
};

// One drawing operation of the canvas or the smooth kernel, with the pen it
// drew with, as a watcher of the canvas is told of it: enough to draw it
// again on another canvas (ApplyCanvasOp) or as a shape of another kind.
struct CanvasOp
{
    enum class Kind : std::uint8_t
    {
        Line,             // a-b, the last pixel left out
        Box,              // corners a, b: outline, and the fill inside
        FilledBox,        // corners a, b, solid
        Ellipse,          // centre a, radius r, aspect
        Arc,              // centre a, radius r, a0..a1 radians, aspect
        Point,            // a
        RoundRect,        // device: n[0..3] box, n[4], n[5] corner
        DeviceEllipse,    // device: n[0..3] box
        DeviceArc,        // device: n[0..3] box, n[4..7] start and end points
        FloodFill,        // seed n[0], n[1], region colour `target`; `region` painted
        Text,             // n[0], n[1] top-left, `text` (first n[2] bytes), `font`
        Pixel,            // n[0], n[1]
        SmoothPoint,      // a
        SmoothLine,       // a-b
        SmoothArc,        // centre a, radius r, a0..a1 degrees
        SmoothEllipseArc, // as SmoothArc, with aspect and `horizontal`
        Resize,           // n[0] x n[1]
    };
    Kind kind = Kind::Line;
    Pt a, b;
    float r = 0, aspect = 1, a0 = 0, a1 = 0;
    int n[8] = {};
    bool horizontal = false;
    // The canvas pen at the call; `colour` is the line colour of this call
    // (a colour given to the operation, else ForeColor).
    Colour colour = kBlack;
    int drawStyle = 0, drawWidth = 1, fillStyle = 1;
    Colour fillColor = kBlack;
    // The smooth pen at the call, and where its dash pattern stood.
    int penWidth = 1, penStyle = 0;
    double dashAlong = 0;
    Colour target = kWhite;
    CanvasFont font;
    QString text;
    std::vector<CanvasSpan> region;
};

// Told of everything that changes the canvas's pixels: each drawing
// operation once it has drawn, and every other write (a restore from a
// backup, a picture, a block, a step of the history), with the area of
// bitmap pixels it may have changed. The canvas reports nothing while it
// has no watcher.
class CanvasWatcher
{
  public:
    virtual ~CanvasWatcher() = default;
    virtual void Drawn(const CanvasOp& op, const QRect& area) = 0;
    virtual void Written(const QRect& area) = 0;
    // The damage starts afresh (a press, a preview put back): a write that
    // puts back the damage brings back the picture of this moment.
    virtual void DamageReset() {}
};

// An operation of this kind with the canvas's pen and `colour` as its line colour.
CanvasOp OpWithPen(const Canvas& canvas, CanvasOp::Kind kind, Colour colour);

// The painter shape of an ellipse, an arc or a device shape, in canvas
// pixels as the canvas draws it: its bounding box, whether the fill rule
// fills it, and the painter call, with the pen and brush the painter has.
// No call for other operations and for arcs of angles that are no numbers.
struct PainterShape
{
    QRectF box;
    bool filled = false;
    std::function<void(QPainter&)> draw;
};
PainterShape ShapeOf(const CanvasOp& op);

// The pen of canvas lines and outlines: wide pens round and solid, 1-pixel
// pens `thinWidth` wide (0: one device pixel) in the dash style.
QPen CanvasLinePen(Colour line, int drawStyle, int drawWidth, double thinWidth);

// Draws the operation again, with its pen, on `canvas` (whose pen it leaves
// as it found it).
void ApplyCanvasOp(Canvas& canvas, const CanvasOp& op);

} // namespace lanqing
