#pragma once

#include "raster/geometry.h"
#include "raster/wide_stamps.h"
#include "state/drawing_state.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QPainter;
class QRectF;

namespace lanqing {

struct CanvasOp;
class CanvasWatcher;

// Typeface and style of the canvas font, used by the text output.
struct CanvasFont
{
    QString Name = QStringLiteral("WenQuanYi Zen Hei");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// The persistent bitmap of the drawing with its pen state and the drawing
// operations the figures use: the plain canvas operations (lines, boxes,
// circles, arcs, points) and the device operations (RoundRect, Ellipse, Arc,
// flood fill, text, single pixels).
//
// Every write is recorded in a damage rectangle, so that the preview can put
// back only what the previous preview wrote and the window repaints only what
// changed. Everything outside the bitmap is clipped; no coordinate is an error.
class Canvas
{
  public:
    static constexpr int kMinSide = 50;
    // The largest canvas the program makes: the canvas lives with a backup
    // and block buffers beside it, so a size beyond this would exhaust memory.
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = qint64(64) << 20;
    static bool SizeAllowed(int width, int height)
    {
        return width <= kMaxSide && height <= kMaxSide && qint64(width) * height <= kMaxPixels;
    }

    Canvas(int width = 600, int height = 220);

    // Canvas pixels. On a canvas of scale k every canvas pixel is k x k
    // pixels of the bitmap, and every operation draws its figure k times
    // finer: coordinates, widths, radii, pattern cells, font sizes.
    int Width() const { return image_.width() / scale_; }
    int Height() const { return image_.height() / scale_; }
    // The bitmap, k times the canvas size.
    const QImage& Image() const { return image_; }
    int Scale() const { return scale_; }
    // A white canvas of the same size drawn k times finer (1 to 8).
    void SetScale(int k);
    // Bitmap pixels of canvas pixels.
    QRect DeviceRect(const QRect& r) const
    {
        return scale_ == 1
                   ? r
                   : QRect(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_);
    }
    // A picture of whole canvas pixels as the bitmap shows it: enlarged k
    // times and smoothed, on white where it is transparent.
    QImage Enlarged(const QImage& picture) const;
    // The largest bitmap a canvas of scale above 1 makes.
    static constexpr qint64 kMaxScaledPixels = qint64(64) << 20;

    // Size changes keep the pixels the canvas still covers; new area is white.
    // Sides below 50 become 50. A size beyond the limits is refused (false).
    bool Resize(int width, int height);
    // The whole canvas white, at its present size.
    void Clear();
    // Replace the picture, keeping the canvas size: the picture sits at the
    // top-left corner, cropped where larger, padded white where smaller.
    void ReplaceWith(const QImage& picture);
    // Put back the pixels of `area` from `backup` (placed at the top-left
    // corner, white beyond it). Not recorded as damage.
    void RestoreRegion(const QImage& backup, const QRect& area);
    // The whole canvas put back from `backup`, a picture this canvas gave out
    // through Image(): at the canvas's size it is shared instead of copied,
    // which the first write then copies once. Not recorded as damage.
    void RestoreWhole(const QImage& backup);
    // The canvas becomes `picture` when it can show it as it is: same size
    // as the canvas would be, 32-bit opaque pixels, scale 1. The picture is
    // then shared instead of copied (the first write copies it once) and the
    // whole canvas is damaged. False, with the canvas untouched, otherwise.
    bool TakePicture(const QImage& picture);

    // Pen state.
    Colour ForeColor = kBlack;
    int DrawStyle = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot
    int DrawWidth = 1;
    int FillStyle = 1; // 0 solid, 1 transparent, 2..7 hatches
    Colour FillColor = kBlack;
    CanvasFont Font;
    Pt Current; // where the continue operations start

    // Plain canvas operations. A colour given to an operation replaces
    // ForeColor for that call.
    void Line(Pt a, Pt b, std::optional<Colour> colour = {});
    void LineBy(Pt a, Pt d, std::optional<Colour> colour = {});
    void ContinueTo(Pt b, std::optional<Colour> colour = {});
    void ContinueBy(Pt d, std::optional<Colour> colour = {});
    void LineByThenBy(Pt a, Pt d, std::optional<Colour> colour = {});
    void Box(Pt a, Pt b, std::optional<Colour> colour = {});
    void BoxBy(Pt a, Pt d, std::optional<Colour> colour = {});
    void FilledBox(Pt a, Pt b, std::optional<Colour> colour = {});
    void FilledBoxBy(Pt a, Pt d, std::optional<Colour> colour = {});
    void Circle(Pt centre, float radius, std::optional<Colour> colour = {});
    // aspect = vertical semi-axis / horizontal semi-axis; the radius is the
    // longer semi-axis.
    void EllipseAspect(Pt centre, float radius, float aspect, std::optional<Colour> colour = {});
    // Radians, counter-clockwise on the screen, 0 pointing right. A negative
    // angle draws a radius to that end; both negative make a filled sector.
    void Arc(Pt centre, float radius, float a0, float a1, float aspect = 1,
             std::optional<Colour> colour = {});
    void Point(Pt p, std::optional<Colour> colour = {});
    void PointBy(Pt d, std::optional<Colour> colour = {});
    Colour ReadPoint(Pt p) const;

    // Device operations: whole-pixel coordinates, current point untouched.
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void ArcDevice(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
    // FLOODFILLSURFACE: paints the region of exactly `colour` connected to (x, y)
    // with the current fill.
    void ExtFloodFill(int x, int y, Colour colour);
    // Writes the first `byteCount` bytes of `text`, counting two bytes for every
    // character outside ASCII as the double-byte code page does, with the
    // text cell's top-left corner at (x, y).
    void TextOutA(int x, int y, const QString& text, int byteCount);
    Colour GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Colour colour);

    // Direct pixel access for the smooth kernel and the flood fill (bitmap pixels).
    bool Contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image_.width() && y < image_.height();
    }
    // The top row and the distance between rows in pixels, for loops that
    // walk the bitmap; valid while the canvas keeps its size and picture.
    QRgb* Pixels() { return reinterpret_cast<QRgb*>(image_.bits()); }
    qsizetype RowPixels() const { return image_.bytesPerLine() / 4; }
    QRgb* ScanLine(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }
    const QRgb* ConstScanLine(int y) const
    {
        return reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    }
    void AddDamage(const QRect& r);

    // Pixels written since the last ResetDamage (the preview puts these back).
    QRect Damage() const { return damage_; }
    void ResetDamage();
    // Pixels changed in any way since the last call, restores included: what
    // the screen has to show anew.
    // Bitmap pixels written since the last call, by any operation (what the
    // history and the backup compare instead of the whole canvas).
    QRect TakeWritten() { return std::exchange(written_, QRect()); }
    QRect TakeRepaint()
    {
        const QRect r = repaint_;
        repaint_ = QRect();
        return r;
    }

    // Who is told of every change of the pixels (see raster/canvas_watch.h);
    // none by default.
    void SetWatcher(CanvasWatcher* watcher) { watcher_ = watcher; }
    CanvasWatcher* Watcher() const { return watcher_; }

    // Tells the watcher, once the operation ends, of one drawing operation
    // (`make` gives it, with the pen at the call) or, without one, of a
    // write of pixels. Operations within an operation are part of it.
    // Without a watcher it does nothing.
    class Report
    {
      public:
        explicit Report(Canvas& canvas) : canvas_(canvas)
        {
            if (canvas.watcher_)
                Begin();
        }
        template <class Make> Report(Canvas& canvas, Make&& make) : canvas_(canvas)
        {
            if (!canvas.watcher_)
                return;
            Begin();
            if (outermost_)
                op_ = NewOp(make());
        }
        ~Report()
        {
            if (watching_)
                End();
        }
        Report(const Report&) = delete;
        Report& operator=(const Report&) = delete;
        // The operation reported, to complete while it draws; null when
        // nothing is reported.
        CanvasOp* Op() { return op_; }

      private:
        void Begin();
        void End(); // reports, and lets go of the operation
        static CanvasOp* NewOp(CanvasOp&& op);

        Canvas& canvas_;
        bool watching_ = false, outermost_ = false;
        CanvasOp* op_ = nullptr; // owned; a pointer, as canvas.h leaves CanvasOp incomplete
    };

    static QRgb ToRgb(Colour c)
    {
        return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    static Colour FromRgb(QRgb p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

    // The 8 x 8 pattern of a fill style: bit (7 - x) of row y set where the
    // pattern paints. Aligned to the canvas origin.
    static const std::uint8_t* FillPattern(int fillStyle);

  private:
    void LineSegment(Pt a, Pt b, Colour colour);
    void PixelLine(int x0, int y0, int x1, int y1, QRgb rgb, int& dashPhase);
    void WideLine(Pt a, Pt b, Colour colour);
    void PaintSpans(const std::vector<WideStamps::Span>& spans, int x, int y, QRgb rgb);
    void OutlineRect(int x0, int y0, int x1, int y1, Colour colour);
    void FillRectPattern(const QRect& r);
    void SolidRect(const QRect& r, QRgb rgb);
    bool PreparePainter(QPainter& p, Colour line, bool filled) const;
    // A painter shape (see ShapeOf) with the pen, and the fill when the fill
    // rule fills it, if its box can touch the bitmap.
    void PaintShape(const CanvasOp& op);
    void PlotPixel(int x, int y, QRgb rgb);

    // The same operations on a canvas of scale above 1.
    void ScaledPixelLine(int x0, int y0, int x1, int y1, QRgb rgb, int& dashPhase);
    void ScaledWideLine(Pt a, Pt b, Colour colour);
    void ScaledOutlineRect(int x0, int y0, int x1, int y1, Colour colour);
    void ScaledPattern(const QRect& device, const std::uint8_t* pattern, QRgb rgb,
                       const QRgb* keep);
    void ScaledPoint(int x, int y, Colour colour);
    QImage NewBitmap(int width, int height) const;

    QImage image_;
    int scale_ = 1;
    QRect damage_;
    QRect repaint_;
    QRect written_;
    WideStamps wideStamps_;
    CanvasWatcher* watcher_ = nullptr;
    int reportDepth_ = 0;
    QRect reportArea_; // what the operation being reported wrote
};

} // namespace lanqing
