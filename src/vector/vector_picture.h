#pragma once

#include "raster/canvas_watch.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <vector>

namespace lanqing {

// One thing the drawing is made of: a drawing operation of the canvas, or
// pixels that came otherwise (an opened or pasted picture, a moved, flipped
// or turned block), kept as a bitmap that is transparent wherever those
// pixels did not change the canvas.
struct VectorItem
{
    CanvasOp op;   // unless `bitmap` is set
    QImage bitmap; // 32-bit with alpha
    QPoint at;     // the bitmap's top-left corner on the canvas
    // The part of the canvas that still shows what the item drew: the canvas
    // as it was then, cut by every smaller canvas since.
    QRect clip;

    bool IsBitmap() const { return !bitmap.isNull(); }
};

// The drawing as the operations that made it, in order, on a canvas of
// `size` pixels (its page is that size at 96 dots per inch). Drawn in order
// by the canvas itself (VectorRecorder::Draw) they give the canvas again.
struct VectorPicture
{
    QSize size;
    QSize startSize; // the canvas the first item was drawn on
    std::vector<VectorItem> items;
    QStringList notes; // what could only be kept as a bitmap
    // Drawn from the record; false when the picture is the canvas as one bitmap.
    bool fromRecord = false;
};

} // namespace lanqing
