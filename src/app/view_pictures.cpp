/*
 * Paints small command pictures with QPainter, each in a square about 16 units wide. Zoom in and
 * zoom out share the magnifying glass, then draw a minus or a plus inside its lens.
 */
#include "app/command_pictures.h"

#include <QPainter>

namespace lanqing {

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kGlass(0xD8, 0xEC, 0xFF);

void SetPen(QPainter& p, const QColor& colour, qreal width = 1)
{
    // Flat caps and mitre joins end each stroke exactly at its end points, with nothing rounded
    // past them.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// A magnifying glass; what it shows is drawn inside its lens, centred on (6.5, 6.5).
void PaintGlass(QPainter& p)
{
    SetPen(p, QColor(0x60, 0x40, 0x20), 2.5);
    // The handle goes first so that the lens, painted after it, covers the handle's inner end.
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    SetPen(p, kInk);
    p.setBrush(kGlass);
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
}

} // namespace

void PaintZoomIn(QPainter& p)
{
    PaintGlass(p);
    SetPen(p, kInk, 1.5);
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void PaintZoomOut(QPainter& p)
{
    PaintGlass(p);
    SetPen(p, kInk, 1.5);
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
}

// "1:1": one canvas pixel, one screen pixel.
void PaintActualSize(QPainter& p)
{
    SetPen(p, kInk, 1.5);
    for (qreal x : {4.0, 12.0}) {
        p.drawLine(QPointF(x, 3.5), QPointF(x, 12.5));
        // A short flag, reaching two units left and two down from the top of each stroke, turns
        // the stroke into a "1".
        p.drawLine(QPointF(x - 2, 5.5), QPointF(x, 3.5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(7.5, 5.5, 1.5, 1.5));
    p.drawRect(QRectF(7.5, 10, 1.5, 1.5));
}

// A frame with arrows out to its corners.
void PaintFitWindow(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    SetPen(p, QColor(0x20, 0x60, 0xC0), 1.5);
    for (const QPointF& corner : {QPointF(4, 4), QPointF(12, 4), QPointF(4, 12), QPointF(12, 12)}) {
        // For corner (4, 4), toward is (-1, -1). The shaft runs from (7, 7) to the corner, and the
        // two head strokes end at (7, 4) and (4, 7).
        const QPointF toward((corner.x() - 8) / 4, (corner.y() - 8) / 4);
        p.drawLine(QPointF(8, 8) + toward, corner);
        p.drawLine(corner, corner - QPointF(toward.x() * 3, 0));
        p.drawLine(corner, corner - QPointF(0, toward.y() * 3));
    }
}

// Three by three pixels with their borders.
void PaintPixelGrid(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(6, 6, 4, 4));
    p.drawRect(QRectF(2, 10, 4, 4));
    SetPen(p, QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    // Lines four units apart, from 1.5 to 13.5, bound three cells each way. They are drawn after
    // the fills, so they lie over the filled cells' edges.
    for (qreal v : {1.5, 5.5, 9.5, 13.5}) {
        p.drawLine(QPointF(v, 1.5), QPointF(v, 13.5));
        p.drawLine(QPointF(1.5, v), QPointF(13.5, v));
    }
}

// A list of three rows, the middle one marked.
void PaintStepList(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x99, 0xC4, 0xEE));
    p.drawRect(QRectF(1, 6, 14, 4));
    p.setBrush(kInk);
    for (qreal y : {2.0, 7.0, 12.0}) {
        p.drawRect(QRectF(2, y, 2, 2));
        p.drawRect(QRectF(5, y, 9, 2));
    }
}

} // namespace lanqing
