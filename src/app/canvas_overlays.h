#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace lanqing {

// The drawing aids that lie over the canvas on screen only: the guide lines
// crossing at the pointer and the background hatch.
struct CanvasOverlays
{
    bool guides = false;
    QPoint guide; // where the vertical and the horizontal guide lie
    bool hatch = false;
    QRect hatchArea; // canvas pixels; sized when the hatch was switched on
};

// What the screen shows of `area` of the canvas: a copy of its pixels with
// the aids drawn over them. Each aid pixel becomes the inverse of the
// exclusive-or of the aid's colour and the pixel below: the magenta guides
// show magenta over white and green over black, the grey hatch light grey
// over white and near-black over black. The canvas itself is not touched.
QImage ScreenImage(const QImage& canvas, const QRect& area, const CanvasOverlays& overlays);

// Whether a guide pixel at this distance along the line is painted (dotted).
bool GuideDotOn(int position);

} // namespace lanqing
