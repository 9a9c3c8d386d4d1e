#pragma once

#include "vector/vector_picture.h"

class QPainter;

namespace lanqing {

// Paints the drawing's items as shapes in canvas pixels, on whatever the
// painter paints on (an SVG or PDF file, a printer, a bitmap), with its
// transformation: lines, boxes, circles and arcs stroked with the pen's
// width, dashes and colour; the smooth pen's lines and arcs as strokes of
// the band its passes cover (the device antialiases them); fills as the
// exact pixel region, hatches as the pattern's lines in it; text as text in
// the canvas font; bitmaps as images. Runs of joined smooth lines with one
// pen (freehand drawing) become one path.
//
// Without `transparent` the page is first painted white; with it only what
// was drawn covers the page, white drawn on purpose (the eraser, white
// fills, the inside of a filled shape) included.
void PaintVectorPicture(QPainter& painter, const VectorPicture& picture, bool transparent);

} // namespace lanqing
