/*
 * Slow reference versions of the canvas line and box outline, drawn into a LinePicture that holds
 * its own copy of the bitmap and gathers damage as the canvas does. Line sends widths above 1 to
 * WideLine, which rounds the ends to pixel centres, clips them and strokes with a QPainter. Other
 * widths go to PixelLine, which steps along the major axis and asks DashOn about each step.
 * Callers set drawStyle and drawWidth and clear damage before each call.
 */
#pragma once

// The canvas lines as they were before their speed-ups, kept here unchanged
// as the reference the present ones must match pixel for pixel: the 1-pixel
// line walked step by step, and the wide line drawn by a painter each time.
// They draw on a plain picture and gather the damage as the canvas does.

#include "raster/canvas.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace lanqing::reference {

struct LinePicture
{
    QImage image;
    QRect damage;
    int drawStyle = 0;
    int drawWidth = 1;

    explicit LinePicture(const QImage& start) : image(start.copy()) {}

    // Parts outside the bitmap are dropped, and a rect wholly outside leaves damage unchanged.
    void AddDamage(const QRect& r)
    {
        const QRect clipped = r.intersected(image.rect());
        if (!clipped.isEmpty())
            damage = damage.united(clipped);
    }
    bool Contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height();
    }
};

// Even runs are inked and odd runs are gaps, repeating with their sum: 24 for styles 1 and 3, 6
// for style 2. Example: style 1 at phase 20 leaves p at 2, inside the 6-pixel gap, so the step is
// off. Other styles are solid.
inline bool DashOn(int style, std::int64_t phase)
{
    constexpr int kRuns[4][4] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}};
    constexpr int kCounts[4] = {0, 2, 2, 4};
    if (style <= 0 || style > 3)
        return true;
    int period = 0;
    for (int i = 0; i < kCounts[style]; ++i)
        period += kRuns[style][i];
    int p = static_cast<int>(phase % period);
    for (int i = 0; i < kCounts[style]; ++i) {
        if (p < kRuns[style][i])
            return i % 2 == 0;
        p -= kRuns[style][i];
    }
    return true;
}

// Draws from (x0, y0) up to but not including (x1, y1), so a zero-length line draws nothing.
// dashPhase counts steps from the true start, not from the clipped one, and is carried on to the
// next call.
inline void PixelLine(LinePicture& pic, int x0, int y0, int x1, int y1, QRgb rgb, int& dashPhase)
{
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t length = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    if (length == 0)
        return;

    const int majorStart = xMajor ? x0 : y0;
    const int majorDir = xMajor ? sx : sy;
    const int majorSize = xMajor ? pic.image.width() : pic.image.height();
    // Only steps whose major coordinate lands inside the bitmap are walked: an x-major line going
    // right from x -5 starts at step 5. The minor coordinate is still checked by Contains.
    std::int64_t first = 0, last = length - 1;
    if (majorDir > 0) {
        first = std::max<std::int64_t>(first, -static_cast<std::int64_t>(majorStart));
        last = std::min<std::int64_t>(last, majorSize - 1 - static_cast<std::int64_t>(majorStart));
    } else {
        first =
            std::max<std::int64_t>(first, static_cast<std::int64_t>(majorStart) - (majorSize - 1));
        last = std::min<std::int64_t>(last, majorStart);
    }

    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (std::int64_t i = first; i <= last; ++i) {
        if (!DashOn(pic.drawStyle, dashPhase + i))
            continue;
        // Rounds i times minor over length, with halves going up: minor 1 and length 4 give
        // offsets 0, 0, 1, 1, since step 2 gives (4 + 4) / 8 = 1.
        const std::int64_t offset = (2 * i * minor + length) / (2 * length);
        const int x = xMajor ? static_cast<int>(x0 + sx * i) : static_cast<int>(x0 + sx * offset);
        const int y = xMajor ? static_cast<int>(y0 + sy * offset) : static_cast<int>(y0 + sy * i);
        if (!pic.Contains(x, y))
            continue;
        reinterpret_cast<QRgb*>(pic.image.scanLine(y))[x] = rgb;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Both periods divide 24, so adding length modulo 24 moves the phase as adding the whole
    // length would.
    dashPhase += static_cast<int>(length % 24);
    if (minX <= maxX)
        pic.AddDamage(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}

// Parametric clip to r: t0 and t1 bound the kept part within 0 to 1. False means none of the
// segment lies in r, and the ends change only on success.
inline bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

inline QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline void WideLine(LinePicture& pic, Pt a, Pt b, Colour colour)
{
    const int width = pic.drawWidth;
    // Margin for both clipping and damage: half the pen plus 2, e.g. 4 for width 4.
    const double half = width / 2.0 + 2;
    double x0 = RoundHalfEven(a.x) + 0.5, y0 = RoundHalfEven(a.y) + 0.5;
    double x1 = RoundHalfEven(b.x) + 0.5, y1 = RoundHalfEven(b.y) + 0.5;
    const QRectF bounds = QRectF(pic.image.rect()).adjusted(-half, -half, half, half);
    // When either end lies outside the widened bounds, the clipped segment gets flat caps at both
    // ends; only a segment wholly inside gets round caps.
    const bool wholeInside = bounds.contains(x0, y0) && bounds.contains(x1, y1);
    if (!wholeInside && !ClipSegment(x0, y0, x1, y1, bounds))
        return;
    QPainter p(&pic.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ToQColor(colour), width, Qt::SolidLine, wholeInside ? Qt::RoundCap : Qt::FlatCap,
             Qt::RoundJoin);
    p.setPen(pen);
    // A segment that collapses to one point becomes a filled disc of diameter width.
    if (x0 == x1 && y0 == y1) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(colour));
        p.drawEllipse(QPointF(x0, y0), width / 2.0, width / 2.0);
    } else {
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    // Example: width 4 from (10.5, 10.5) to (20.5, 10.5) gives (6.5, 6.5)-(24.5, 14.5), which
    // aligns to x 6 to 24 and y 6 to 14 before it is clipped to the bitmap.
    pic.AddDamage(QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                         QPointF(std::max(x0, x1), std::max(y0, y1)))
                      .adjusted(-half, -half, half, half)
                      .toAlignedRect());
}

// The canvas line: wide, or 1 pixel in the dash style.
inline void Line(LinePicture& pic, Pt a, Pt b, Colour colour)
{
    if (pic.drawWidth > 1) {
        WideLine(pic, a, b, colour);
        return;
    }
    int phase = 0;
    PixelLine(pic, RoundHalfEven(a.x), RoundHalfEven(a.y), RoundHalfEven(b.x), RoundHalfEven(b.y),
              Canvas::ToRgb(colour), phase);
}

// The 1-pixel outline of a box: one dash phase runs round all four sides.
inline void BoxOutline(LinePicture& pic, int x0, int y0, int x1, int y1, Colour colour)
{
    const QRgb rgb = Canvas::ToRgb(colour);
    if (x0 == x1 && y0 == y1) {
        if (pic.Contains(x0, y0)) {
            reinterpret_cast<QRgb*>(pic.image.scanLine(y0))[x0] = rgb;
            pic.AddDamage(QRect(x0, y0, 1, 1));
        }
        return;
    }
    // Each side stops before its end corner, which is where the next side starts, so every corner
    // is set once. In a box one pixel wide, the right and left sides together cover the whole
    // column.
    int phase = 0;
    PixelLine(pic, x0, y0, x1, y0, rgb, phase);
    PixelLine(pic, x1, y0, x1, y1, rgb, phase);
    PixelLine(pic, x1, y1, x0, y1, rgb, phase);
    PixelLine(pic, x0, y1, x0, y0, rgb, phase);
}

} // namespace lanqing::reference
