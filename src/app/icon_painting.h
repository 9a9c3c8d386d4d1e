#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

class QPainter;

namespace lanqing {

constexpr int kIconSide = 16;

// An icon from a picture drawn at scale 1 and at scale 2 (device pixel ratio 2).
QIcon TwoScaleIcon(const std::function<QImage(int scale)>& draw);
// A transparent kIconSide x kIconSide picture at `scale`, and a painter on it
// that draws in 16-unit coordinates with antialiasing.
QImage BlankIconImage(int scale);
void BeginIconPainter(QPainter& p, QImage& image, int scale);

// Shrinks a drawing on white by `factor` so that a line one pixel wide stays
// one dark pixel wide: the darkness of each block is summed, not averaged.
QImage InkDownscale(const QImage& drawing, int factor);
// White becomes transparent and the other colours keep their look over white.
QImage WhiteToAlpha(const QImage& drawing);
// Each pixel becomes a factor x factor block.
QImage UpscaleNearest(const QImage& image, int factor);

// Digits in a 3 x 5 pixel font, each pixel a scale x scale block, the first
// digit's top-left pixel at `topLeft` (unscaled pixels).
void DrawPixelDigits(QImage& image, QPoint topLeft, const QString& digits, int scale, QRgb colour);
int PixelDigitsWidth(const QString& digits);

} // namespace lanqing
