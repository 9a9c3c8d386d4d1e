/*
 * Small helpers for building program pictures in code. TwoScaleIcon gathers a 1x and a 2x image
 * into one QIcon. BlankIconImage and BeginIconPainter give a transparent image and a painter that
 * draws in 16-unit coordinates at either scale. InkDownscale and WhiteToAlpha turn a large drawing
 * made on white into a small picture with transparency, and UpscaleNearest and DrawPixelDigits
 * work in whole pixels for pixel-art details. The functions share no state, and each returns a new
 * image or draws into the one it is given.
 */
#include "app/icon_painting.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace lanqing {

namespace {

// clang-format off
constexpr unsigned char kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
// clang-format on

} // namespace

QIcon TwoScaleIcon(const std::function<QImage(int scale)>& draw)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage image = draw(scale);
        // A null image from `draw` skips that scale, so the icon may end up with one pixmap or
        // none.
        if (image.isNull())
            continue;
        // With ratio 2, a 32-pixel image counts as 16 logical pixels, so QIcon picks it on
        // high-density screens.
        image.setDevicePixelRatio(scale);
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

QImage BlankIconImage(int scale)
{
    // At scale 2 this gives 32 x 32 pixels.
    QImage image(kIconSide * scale, kIconSide * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BeginIconPainter(QPainter& p, QImage& image, int scale)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // After this scale, coordinates 0..16 cover the whole image whatever `scale` is.
    p.scale(scale, scale);
}

QImage InkDownscale(const QImage& drawing, int factor)
{
    // Through RGB32 every pixel reads as an opaque QRgb, so any alpha in the drawing is ignored.
    const QImage src = drawing.convertToFormat(QImage::Format_RGB32);
    // Integer division drops a partial block at the edges: a width of 33 with factor 4 gives 8
    // columns.
    const int w = src.width() / factor, h = src.height() / factor;
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0}, most[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y * factor + dy));
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb p = s[x * factor + dx];
                    // Darkness is the distance from white, so white counts 0 and black counts 255.
                    const int dark[3] = {255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p)};
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += dark[c];
                        most[c] = std::max(most[c], dark[c]);
                    }
                }
            }
            // A line crossing a block darkens about `factor` of its pixels; a
            // line that only clips a corner still keeps its darkest pixel.
            auto channel = [&](int c) {
                // With factor 4, a black one-pixel line through a 4 x 4 block gives a sum of 1020
                // and 1020 / 4 = 255, so the pixel is black. A lone black corner pixel gives 255 /
                // 4 = 63, but `most` keeps it at 255. A two-pixel line gives 510, which is clamped
                // to 255.
                return 255 - std::min(255, std::max(most[c], sum[c] / factor));
            };
            line[x] = qRgb(channel(0), channel(1), channel(2));
        }
    }
    return out;
}

QImage WhiteToAlpha(const QImage& drawing)
{
    const QImage src = drawing.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int r = qRed(s[x]), g = qGreen(s[x]), b = qBlue(s[x]);
            // The lightest channel sets the opacity: (255, 128, 128) gets alpha 127, and pure
            // white gets 0.
            const int alpha = 255 - std::min({r, g, b});
            if (alpha == 0) {
                d[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // This undoes blending over white. For g = 128 and alpha 127, 255 - 127 * 255 / 127 =
            // 0, so that pixel becomes half-transparent red. The lightest channel always comes out
            // as 0 and none goes below it.
            auto unblend = [alpha](int c) { return 255 - (255 - c) * 255 / alpha; };
            d[x] = qRgba(unblend(r), unblend(g), unblend(b), alpha);
        }
    }
    return out;
}

QImage UpscaleNearest(const QImage& image, int factor)
{
    // FastTransformation samples the nearest pixel, so the blocks keep hard edges.
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int PixelDigitsWidth(const QString& digits)
{
    // Each digit is 3 columns plus a 1-column gap, and the last gap is left out: "12" is 7 wide.
    return digits.isEmpty() ? 0 : 4 * static_cast<int>(digits.size()) - 1;
}

void DrawPixelDigits(QImage& image, QPoint topLeft, const QString& digits, int scale, QRgb colour)
{
    int x0 = topLeft.x();
    for (QChar c : digits) {
        // digitValue is -1 for a character that is not a digit: nothing is drawn for it, but it
        // still takes up its 4 columns.
        const int d = c.digitValue();
        if (d >= 0) {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigitRows[d][row] & (4 >> col))
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx)
                                image.setPixel((x0 + col) * scale + sx,
                                               (topLeft.y() + row) * scale + sy, colour);
        }
        // Advances past 3 columns of glyph and 1 of gap, in step with PixelDigitsWidth.
        x0 += 4;
    }
}

} // namespace lanqing
