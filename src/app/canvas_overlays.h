#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace lanqing {

// The drawing aids that lie over the canvas on screen only: the guide lines
// crossing at the pointer, the background hatch and the pixel grid.
struct CanvasOverlays
{
    bool guides = false;
    QPoint guide; // where the vertical and the horizontal guide lie
    bool hatch = false;
    QRect hatchArea;   // canvas pixels; sized when the hatch was switched on
    bool grid = false; // the borders of the canvas pixels, at a large zoom
};

// What the screen shows of `area` of the canvas: a copy of its pixels with
// the aids drawn over them. Each aid pixel becomes the inverse of the
// exclusive-or of the aid's colour and the pixel below: the magenta guides
// show magenta over white and green over black, the grey hatch light grey
// over white and near-black over black. The canvas itself is not touched.
// The pixel grid is drawn later, on the zoomed picture.
QImage ScreenImage(const QImage& canvas, const QRect& area, const CanvasOverlays& overlays);

// Whether a guide pixel at this distance along the line is painted (dotted).
bool GuideDotOn(int position);

// The canvas pixels the guides cover.
QRegion GuideLines(QPoint guide, QSize canvas);

// The pixels of `area` where `shown` differs from `now`, in bands of a few
// rows, each band as few runs as its changes: a figure's outline that moves
// changes thin strips of the rectangle it was drawn in. `shown` is brought
// up to `now` there.
QRegion TakeChangedPixels(QImage& shown, const QImage& now, const QRect& area);

} // namespace lanqing
