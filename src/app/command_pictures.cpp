/*
 * Painting functions draw each command's picture in a 16 by 16 box of painter units. Coordinates
 * ending in .5 put one-unit lines in the middle of a pixel row or column. Pictures that come in
 * pairs draw one form, and the other is made by mirroring or rotating the painter first. The
 * functions change pen, brush, transform and render hints without restoring them, so each one
 * expects a painter of its own.
 */
#include "app/command_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace lanqing {

namespace {

// The outline and accent colours shared by most pictures.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kBlue(0x20, 0x60, 0xC0);

// Flat caps and miter joins keep line ends at their end points and corners square, with nothing
// sticking out past the shape.
void SetPen(QPainter& p, const QColor& colour, qreal width = 1)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// The top-right corner is cut off by fold units, and the polyline draws the crease. For PaintNew's
// page at x 3.5, width 9, the cut runs from (8.5, 1.5) to (12.5, 5.5).
void PaintPage(QPainter& p, qreal x, qreal y, qreal w, qreal h)
{
    SetPen(p, kInk);
    p.setBrush(Qt::white);
    const qreal fold = 4;
    p.drawPolygon(
        QPolygonF({{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}}));
    p.drawPolyline(QPolygonF({{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}}));
}

} // namespace

void PaintNew(QPainter& p)
{
    PaintPage(p, 3.5, 1.5, 9, 13);
}

void PaintOpen(QPainter& p)
{
    SetPen(p, QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xF0, 0xC8, 0x50));
    p.drawPolygon(
        QPolygonF({{1.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}, {1.5, 13.5}}));
    p.setBrush(QColor(0xFA, 0xE0, 0x80));
    // The front flap is drawn after the back and leans right, so it covers the lower part of the
    // back.
    p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {1.5, 13.5}}));
}

void PaintSave(QPainter& p)
{
    SetPen(p, QColor(0x10, 0x30, 0x70));
    p.setBrush(QColor(0x30, 0x60, 0xB0));
    // The disk's top-right corner is cut, then a white label goes at the top and a grey shutter at
    // the bottom.
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
}

// The disk with a pen across its corner: saved under another name.
void PaintSaveAs(QPainter& p)
{
    PaintSave(p);
    SetPen(p, QColor(0xC0, 0x20, 0x20), 2);
    // Drawn after the whole disk, so the two-unit stroke lies over its lower-right corner.
    p.drawLine(QPointF(9, 15), QPointF(15, 9));
}

// A printer with a sheet coming out.
void PaintPrinter(QPainter& p)
{
    SetPen(p, QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xA0, 0xA0, 0xA0));
    // The body is drawn after the top sheet and covers its lower edge from y 6.5; the output sheet
    // comes last and lies over the body.
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

// The printer's page under a magnifying glass.
void PaintPrintPreview(QPainter& p)
{
    PaintPage(p, 1.5, 1.5, 9, 12);
    SetPen(p, kBlue, 2);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9, 9), 3, 3);
    // The lens has centre (9, 9) and radius 3, so its edge on the diagonal is near 11.12; the
    // handle starts just outside it at 11.2.
    p.drawLine(QPointF(11.2, 11.2), QPointF(14.5, 14.5));
}

// A hooked arrow: `mirror` turns undo into redo, turn left into turn right.
namespace {

void PaintHookArrow(QPainter& p, bool mirror)
{
    if (mirror) {
        // Translate then scale maps x to 16 - x, which mirrors the picture inside the same box;
        // the arrowhead tip at x 0.5 goes to 15.5.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    SetPen(p, kBlue, 2);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(4, 6);
    path.lineTo(10, 6);
    path.cubicTo(15, 6, 15, 13, 10, 13);
    path.lineTo(6, 13);
    p.drawPath(path);
    // With no pen, the head is fill only and its outline does not thicken the tip.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({{0.5, 6}, {5.5, 1.5}, {5.5, 10.5}}));
}

} // namespace

void PaintUndo(QPainter& p)
{
    PaintHookArrow(p, false);
}

void PaintRedo(QPainter& p)
{
    PaintHookArrow(p, true);
}

void PaintCopy(QPainter& p)
{
    PaintPage(p, 1.5, 1.5, 8, 10);
    // The second page is drawn later, so it overlaps the first.
    PaintPage(p, 6.5, 4.5, 8, 10);
}

void PaintPaste(QPainter& p)
{
    SetPen(p, QColor(0x60, 0x40, 0x10));
    p.setBrush(QColor(0xC0, 0x90, 0x50));
    p.drawRect(QRectF(2.5, 2.5, 10, 12));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(5.5, 1.5, 4, 2));
    // The page goes over the board's lower right, drawn last so it covers it.
    PaintPage(p, 7.5, 6.5, 7, 8);
}

void PaintCut(QPainter& p)
{
    SetPen(p, kInk, 1.2);
    p.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
    p.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
    SetPen(p, QColor(0xC0, 0x20, 0x20), 1.5);
    p.setBrush(Qt::NoBrush);
    // The blades are drawn first, so the handle rings lie over their lower ends.
    p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
}

void PaintDelete(QPainter& p)
{
    SetPen(p, QColor(0xD0, 0x20, 0x20), 2.5);
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

// Two triangles mirrored about a dashed axis; `vertical` flips top and bottom.
namespace {

void PaintFlip(QPainter& p, bool vertical)
{
    if (vertical) {
        // Translate after rotate maps (x, y) to (16 - y, x). The left-right picture turns
        // top-bottom: the axis x = 8 becomes y = 8, and the blue triangle moves to the top.
        p.translate(16, 0);
        p.rotate(90);
    }
    SetPen(p, kInk);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({{6.5, 3.5}, {6.5, 12.5}, {1.5, 12.5}}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{9.5, 3.5}, {9.5, 12.5}, {14.5, 12.5}}));
    // The dashed axis is drawn last, over both triangles.
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1, Qt::DashLine));
    p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
}

} // namespace

void PaintFlipH(QPainter& p)
{
    PaintFlip(p, false);
}

void PaintFlipV(QPainter& p)
{
    PaintFlip(p, true);
}

// A circular arrow, clockwise when `clockwise`.
namespace {

void PaintTurn(QPainter& p, bool clockwise)
{
    if (!clockwise) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    SetPen(p, kBlue, 2);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc starts at 100° and runs 280° clockwise
    // (negative span) to 180°, leaving the upper-left quarter open.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, -280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The arrowhead sits near the top of the circle, at the arc's upper end.
    p.drawPolygon(QPolygonF({{9, 0}, {9, 6}, {13, 3}}));
}

} // namespace

void PaintTurnCw(QPainter& p)
{
    PaintTurn(p, true);
}

void PaintTurnCcw(QPainter& p)
{
    PaintTurn(p, false);
}

void PaintGuides(QPainter& p)
{
    // The guides are drawn first, so the frame's edges lie over the ends of the dashes.
    p.setPen(QPen(kBlue, 1, Qt::DashLine));
    p.drawLine(QPointF(0, 9.5), QPointF(16, 9.5));
    p.drawLine(QPointF(6.5, 0), QPointF(6.5, 16));
    SetPen(p, kInk);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void PaintHatch(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QBrush(QColor(0x60, 0x60, 0x60), Qt::BDiagPattern));
    // Antialiasing stays off for the rest of this painter, so the hatch and the integer rectangle
    // fall on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(QRect(1, 1, 13, 13));
}

void PaintColours(QPainter& p)
{
    const QColor colours[4] = {
        {0xE0, 0x30, 0x30}, {0x30, 0xB0, 0x30}, {0x30, 0x60, 0xE0}, {0xF0, 0xD0, 0x20}};
    SetPen(p, kInk);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // A 2 by 2 grid on a 7-unit pitch; for example, i = 3 gives the square at (8.5, 8.5).
        p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
    }
}

void PaintIncline(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0xD8, 0xE8, 0xF8));
    p.drawPolygon(QPolygonF({{1.5, 14.5}, {14.5, 14.5}, {14.5, 4.5}}));
    // The slope rises 10 over 13 units, and atan(10/13) is about 37.6°. The box is drawn above the
    // rotated origin, y -4.5 to -0.5, so it rests on the slope.
    p.translate(8.5, 8.8);
    p.rotate(-37.6);
    p.setBrush(QColor(0xF0, 0x90, 0x30));
    p.drawRect(QRectF(-2.5, -4.5, 5, 4));
}

void PaintCircuit(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 3.5), 3, 3);
    p.drawLine(QPointF(6, 1.5), QPointF(10, 5.5));
    p.drawLine(QPointF(10, 1.5), QPointF(6, 5.5));
    // Clears a gap in the bottom edge; the thin and thick uprights are then drawn across it.
    p.fillRect(QRectF(6, 11, 4, 3), Qt::white);
    SetPen(p, kInk, 1);
    p.drawLine(QPointF(6.5, 10), QPointF(6.5, 15));
    SetPen(p, kInk, 2);
    p.drawLine(QPointF(9.5, 11), QPointF(9.5, 14));
}

void PaintCube(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0xD8, 0xE8, 0xF8));
    p.drawRect(QRectF(1.5, 5.5, 9, 9));
    p.setBrush(QColor(0xB8, 0xD0, 0xF0));
    p.drawPolygon(QPolygonF({{1.5, 5.5}, {5.5, 1.5}, {14.5, 1.5}, {10.5, 5.5}}));
    p.setBrush(QColor(0x98, 0xB8, 0xE0));
    // Front, top and side get three shades of one blue, darker toward the side.
    p.drawPolygon(QPolygonF({{10.5, 5.5}, {14.5, 1.5}, {14.5, 10.5}, {10.5, 14.5}}));
}

void PaintCar(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0xE0, 0x40, 0x40));
    p.drawPolygon(QPolygonF({{0.5, 11.5},
                             {0.5, 8.5},
                             {4.5, 7.5},
                             {6.5, 4.5},
                             {11.5, 4.5},
                             {13.5, 7.5},
                             {15.5, 8.5},
                             {15.5, 11.5}}));
    // The wheels are drawn after the body, so they cover its bottom edge.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(4.5, 12), 2, 2);
    p.drawEllipse(QPointF(11.5, 12), 2, 2);
}

namespace {

void PaintLetter(QPainter& p, const QString& letter, const QColor& colour, bool circle)
{
    // With circle, a filled disc carries the letter in white at 11 pixels; without it, the letter
    // is 14 pixels in the given colour.
    if (circle) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(1, 1, 14, 14));
    }
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(circle ? 11 : 14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(circle ? Qt::white : colour);
    // Centred in the whole 16 by 16 box.
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
}

} // namespace

void PaintFontSign(QPainter& p)
{
    PaintLetter(p, QStringLiteral("A"), kInk, false);
}

void PaintHelpSign(QPainter& p)
{
    PaintLetter(p, QStringLiteral("?"), kBlue, true);
}

void PaintAboutSign(QPainter& p)
{
    PaintLetter(p, QStringLiteral("i"), kBlue, true);
}

void PaintEnvelope(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0xFA, 0xF4, 0xD8));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    // The flap is a V from the top corners to (8, 9).
    p.drawPolyline(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
}

void PaintGlobe(QPainter& p)
{
    SetPen(p, kBlue);
    p.setBrush(QColor(0xD0, 0xE8, 0xFF));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    // A narrower ellipse and a centre line drawn over the disc.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

void PaintBubble(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0xFF, 0xFF, 0xE0));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 9), 2, 2);
    p.drawPolygon(QPolygonF({{4.5, 10.5}, {4.5, 14.5}, {8.5, 10.5}}));
    // Covers the bubble's bottom edge between the tail's sides at 4.5 and 8.5, so the tail opens
    // into the bubble.
    p.fillRect(QRectF(5, 9.6, 3, 1.4), QColor(0xFF, 0xFF, 0xE0));
}

void PaintMonitor(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0x50, 0x90, 0xD0));
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.setBrush(kInk);
    // The base is drawn first, then the neck from the screen's bottom edge down to it.
    p.drawRect(QRectF(5.5, 13.5, 5, 1));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
}

// A sheet with the arrows of its width and height.
void PaintCanvasSize(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 4.5, 10, 10));
    SetPen(p, kBlue);
    p.drawLine(QPointF(4.5, 1.5), QPointF(14.5, 1.5));
    p.drawLine(QPointF(1.5, 4.5), QPointF(1.5, 14.5));
    // The arrowheads point right at the top and down on the left, matching width and height.
    p.drawPolyline(QPolygonF({{12.5, 0.5}, {14.5, 1.5}, {12.5, 2.5}}));
    p.drawPolyline(QPolygonF({{0.5, 12.5}, {1.5, 14.5}, {2.5, 12.5}}));
}

void PaintExit(QPainter& p)
{
    SetPen(p, kInk);
    p.setBrush(QColor(0xC0, 0x90, 0x50));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    // The red arrow starts inside the door and points out to the right.
    SetPen(p, QColor(0xC0, 0x20, 0x20), 2);
    p.drawLine(QPointF(7, 8), QPointF(14, 8));
    p.drawPolyline(QPolygonF({{11, 5}, {14, 8}, {11, 11}}));
}

} // namespace lanqing
