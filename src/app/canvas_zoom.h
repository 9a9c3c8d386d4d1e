#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace lanqing {

// How large the canvas is shown: logical screen pixels per canvas pixel, as a
// fraction in lowest terms, so that 33 %, 67 % and 133 % are exact and every
// canvas pixel can be found from a screen position without rounding doubt.
// The zoom belongs to the view only: the drawing never sees it.
struct Zoom
{
    int num = 1;
    int den = 1;

    static Zoom Of(std::int64_t num, std::int64_t den);
    double Factor() const { return static_cast<double>(num) / den; }
    // Rounded to whole percent: "133%".
    QString Label() const;
    bool operator==(const Zoom&) const = default;
    bool operator<(Zoom other) const
    {
        return std::int64_t(num) * other.den < std::int64_t(other.num) * den;
    }
    bool operator<=(Zoom other) const { return !(other < *this); }
};

constexpr Zoom kActualSize{1, 1};
constexpr Zoom kLeastZoom{1, 4};
constexpr Zoom kMostZoom{8, 1};
// From here on the pixel grid may be shown.
constexpr Zoom kGridZoom{4, 1};

// The device pixel ratio of a screen as a fraction (1, 3/2, 2, 5/4…).
struct DeviceRatio
{
    int num = 1;
    int den = 1;
    static DeviceRatio Of(double ratio);
};

// Where canvas pixels fall on the screen's device pixels at one zoom: canvas
// pixel c shows on the device pixels from c·S up to (c + 1)·S, S = n / d,
// counted from the device pixel where the canvas starts.
struct DeviceScale
{
    std::int64_t n = 1;
    std::int64_t d = 1;

    static DeviceScale Of(Zoom zoom, DeviceRatio ratio);
    bool IsOne() const { return n == 1 && d == 1; }
    // Each canvas pixel a square of whole device pixels.
    bool IsWhole() const { return d == 1; }
    // The canvas pixel shown at this device pixel (sharp display), and the one
    // a pointer over it means.
    std::int64_t CanvasAt(std::int64_t device) const;
    // The first device pixel at or after the left edge of canvas pixel c.
    std::int64_t DeviceAt(std::int64_t canvas) const;
    // The device pixel that holds the left edge of canvas pixel c.
    std::int64_t DeviceHolding(std::int64_t canvas) const;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b);
std::int64_t CeilDiv(std::int64_t a, std::int64_t b);

// The zoom steps on a screen of this ratio, smallest first: 25, 33, 50, 67,
// 100, 150, 200, 300, 400, 600 and 800 %, and on a screen whose ratio is not
// whole, also the zooms that give each canvas pixel a whole number of device
// pixels (133 % and 267 % at a ratio of 1.5), so that the drawing can be seen sharp.
std::vector<Zoom> ZoomSteps(DeviceRatio ratio);
// The next step above or below `now`; `now` itself at the end of the steps.
Zoom ZoomedIn(Zoom now, DeviceRatio ratio);
Zoom ZoomedOut(Zoom now, DeviceRatio ratio);
// The largest zoom at which a canvas of `canvas` pixels fits `room` logical
// pixels: from 100 % up only zooms that keep each canvas pixel a sharp square,
// below that any zoom down to 25 %.
Zoom FitZoom(QSize canvas, QSize room, DeviceRatio ratio);
// Logical pixels a canvas of `side` pixels takes at `zoom`.
int ZoomedSide(int side, Zoom zoom);

} // namespace lanqing
