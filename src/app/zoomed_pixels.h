#pragma once

#include "app/canvas_zoom.h"

#include <QImage>
#include <QRect>

namespace lanqing {

// The canvas pixels whose colours the device pixels `device` (counted from
// the device pixel where the canvas starts) are made of: the pixels shown
// there, or with `smooth` every pixel that the device pixels cover in part.
QRect CanvasSpanOf(const QRect& device, DeviceScale scale, bool smooth);

// The device pixels `device` of a canvas shown at `scale`. `source` holds
// the canvas pixels from `origin` on, at least CanvasSpanOf(device). Sharp:
// each device pixel shows the canvas pixel under it, so a canvas pixel is a
// square of device pixels. Smooth: each device pixel shows the mean colour of
// the canvas area it covers, so that a shrunken drawing keeps its thin lines
// as lighter lines instead of dropping them.
QImage ZoomedPixels(const QImage& source, QPoint origin, const QRect& device, DeviceScale scale,
                    bool smooth);
// The same, written into `out` from its top-left corner on: `out` is RGB32
// and at least as large as `device`. A picture kept from one paint to the
// next costs no fresh memory, which the system hands out slowly.
void ZoomPixelsInto(QImage& out, const QImage& source, QPoint origin, const QRect& device,
                    DeviceScale scale, bool smooth);

// The pixel borders over `image`, which shows the device pixels `device` at a
// sharp `scale`: the first device row and column of every canvas pixel turn
// a quarter of the way to mid-grey, visible over white and over black alike.
void DrawPixelGrid(QImage& image, const QRect& device, DeviceScale scale);

} // namespace lanqing
