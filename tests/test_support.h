#pragma once

#include "raster/canvas.h"

#include <QImage>
#include <QRect>

namespace lanqing::test {

inline Colour PixelAt(const QImage& image, int x, int y)
{
    return Canvas::FromRgb(image.pixel(x, y));
}

// Grey level of a pixel known to be grey (all channels equal).
inline int Grey(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

bool IsAllWhite(const QImage& image);
int CountNonWhite(const QImage& image, const QRect& area = QRect());
// Bounding box of the pixels that are not white.
QRect InkBounds(const QImage& image);
// Whether two pictures have the same size and the same pixels.
bool SamePixels(const QImage& a, const QImage& b);

} // namespace lanqing::test
