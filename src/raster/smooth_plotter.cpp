/*
 * Gathers a sampling loop's bitmap and pen values into the Sampler and, when the loop ends, turns
 * the corners it touched into canvas damage. BlendClipped is the pixel-by-pixel path that Plot
 * falls back to at the bitmap's edges or for a pen outside 0..255.
 */
#include "raster/smooth_plotter.h"

namespace lanqing {

Plotter::Plotter(Canvas& canvas, Colour pen) : canvas_(canvas)
{
    Sampler& s = sampler_;
    s.pixels = canvas.Pixels();
    s.stride = canvas.RowPixels();
    s.width = canvas.Width();
    s.height = canvas.Height();
    s.widthF = static_cast<float>(s.width);
    s.heightF = static_cast<float>(s.height);
    s.pen = pen;
    // SplitColor leaves its outputs as they are for a zero pen, so these start at 0 to give
    // black's channels.
    std::int32_t red = 0, green = 0, blue = 0;
    SplitColor(static_cast<std::int32_t>(pen), red, green, blue);
    s.penBlue = blue;
    s.penGreen = green;
    s.penRed = red;
    // Only such a pen lets Plot take BlendFour's vector path.
    s.simple = pen <= 0xFFFFFF;
    s.scale = canvas.Scale();
    s.bitmapWidth = canvas.Image().width();
    s.bitmapHeight = canvas.Image().height();
}

// The pixels of the samples reach one beyond their corners, and only the
// bitmap's pixels count.
Plotter::~Plotter()
{
    const Sampler& s = sampler_;
    // Still at INT_MAX and INT_MIN: no sample was plotted, so there is no damage.
    if (s.minX > s.maxX)
        return;
    canvas_.AddDamage(canvas_.DeviceRect(
        QRect(QPoint(std::max(s.minX, 0), std::max(s.minY, 0)),
              QPoint(std::min(s.maxX + 1, s.width - 1), std::min(s.maxY + 1, s.height - 1)))));
}

void BlendClipped(QRgb* pixels, qsizetype stride, int width, int height, Colour pen, int ix, int iy,
                  const float* weight)
{
    const int px[4] = {ix, ix + 1, ix, ix + 1};
    const int py[4] = {iy, iy, iy + 1, iy + 1};
    auto inside = [&](int k) {
        return px[k] >= 0 && py[k] >= 0 && px[k] < width && py[k] < height;
    };
    Colour old[4];
    for (int k = 0; k < 4; ++k)
        old[k] = inside(k) ? Canvas::FromRgb(pixels[py[k] * stride + px[k]]) : kInvalidColour;
    for (int k = 0; k < 4; ++k) {
        // BlendColor may clamp its weight through the reference, and the shares are const, so each
        // one is copied first.
        float w = weight[k];
        const Colour blended = BlendColor(old[k], pen, w);
        if (inside(k))
            pixels[py[k] * stride + px[k]] = Canvas::ToRgb(blended);
    }
}

} // namespace lanqing
