/*
 * Keeps zoom arithmetic in exact fractions: a Zoom is num/den, the screen's device pixel ratio is
 * approximated by a small fraction, and their product, DeviceScale, maps canvas pixels to device
 * pixels and back with floored or ceiled integer division. ZoomSteps lists the zoom ladder, adding
 * on a fractional ratio the zooms that give a whole number of device pixels per canvas pixel.
 * ZoomedIn, ZoomedOut and FitZoom pick from that ladder.
 */
#include "app/canvas_zoom.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lanqing {

namespace {

constexpr Zoom kStandardSteps[] = {{1, 4}, {1, 3}, {1, 2}, {2, 3}, {1, 1}, {3, 2},
                                   {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}};
// Device pixels per canvas pixel that the sharp steps of a screen with a
// ratio that is not whole aim at: a sequence about as dense as the standard steps.
constexpr int kWholeScales[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
// Fitting below 100 % takes a zoom of at most this denominator, which keeps
// the smooth display's weights small.
constexpr int kFitDenominator = 64;

} // namespace

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // C++ division truncates toward zero; with a nonzero remainder and opposite signs it steps
    // down one: FloorDiv(-7, 2) gives -3 - 1 = -4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    // ceil(a/b) = -floor(-a/b): CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
    return -FloorDiv(-a, b);
}

Zoom Zoom::Of(std::int64_t num, std::int64_t den)
{
    // Reducing to lowest terms makes equal zooms compare equal: Of(6, 4) is 3/2.
    const std::int64_t g = std::gcd(num, den);
    return {static_cast<int>(num / g), static_cast<int>(den / g)};
}

QString Zoom::Label() const
{
    // The percentage rounded half up, as (200·num + den) / (2·den): 2/3 gives 403 / 6 = 67%.
    return QStringLiteral("%1%").arg((200 * std::int64_t(num) + den) / (2 * std::int64_t(den)));
}

DeviceRatio DeviceRatio::Of(double ratio)
{
    // A ratio that is not positive, or is NaN or infinite, gives DeviceRatio's default value.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return {};
    // Looks for the first denominator up to 16 with a fraction within 1e-4 of the ratio: 1.25
    // fails at 1, 2 and 3 and gives 5/4 at 4.
    for (int den = 1; den <= 16; ++den) {
        const double num = std::round(ratio * den);
        if (num >= 1 && std::fabs(ratio * den - num) < 1e-4) {
            const Zoom z = Zoom::Of(static_cast<std::int64_t>(num), den);
            return {z.num, z.den};
        }
    }
    // Otherwise the nearest 64th, at least 1/64.
    const Zoom z = Zoom::Of(std::max<std::int64_t>(1, std::llround(ratio * 64)), 64);
    return {z.num, z.den};
}

DeviceScale DeviceScale::Of(Zoom zoom, DeviceRatio ratio)
{
    const std::int64_t n = std::int64_t(zoom.num) * ratio.num;
    const std::int64_t d = std::int64_t(zoom.den) * ratio.den;
    const std::int64_t g = std::gcd(n, d);
    return {n / g, d / g};
}

std::int64_t DeviceScale::CanvasAt(std::int64_t device) const
{
    // The canvas pixel holding a device pixel: at scale 3/2, device pixel 4 gives floor(8/3) = 2.
    return FloorDiv(device * d, n);
}

std::int64_t DeviceScale::DeviceAt(std::int64_t canvas) const
{
    // The first device pixel at or after the canvas pixel's leading edge. At 3/2, canvas 2 starts
    // at ceil(3) = 3 and canvas 3 at ceil(4.5) = 5, so canvas 2 covers device pixels 3 and 4;
    // DeviceHolding(3) gives floor(4.5) = 4, the device pixel cut by that edge.
    return CeilDiv(canvas * n, d);
}

std::int64_t DeviceScale::DeviceHolding(std::int64_t canvas) const
{
    return FloorDiv(canvas * n, d);
}

std::vector<Zoom> ZoomSteps(DeviceRatio ratio)
{
    std::vector<Zoom> steps(std::begin(kStandardSteps), std::end(kStandardSteps));
    // On a whole ratio the standard steps are used as they are; otherwise zoom scale·den/num gives
    // `scale` device pixels per canvas pixel: ratio 3/2 and scale 2 give zoom 4/3.
    if (ratio.den != 1) {
        for (int scale : kWholeScales) {
            const Zoom z = Zoom::Of(std::int64_t(scale) * ratio.den, ratio.num);
            if (kLeastZoom <= z && z <= kMostZoom &&
                std::find(steps.begin(), steps.end(), z) == steps.end())
                steps.push_back(z);
        }
        std::sort(steps.begin(), steps.end());
    }
    return steps;
}

Zoom ZoomedIn(Zoom now, DeviceRatio ratio)
{
    for (Zoom z : ZoomSteps(ratio))
        if (now < z)
            return z;
    return now;
}

Zoom ZoomedOut(Zoom now, DeviceRatio ratio)
{
    const std::vector<Zoom> steps = ZoomSteps(ratio);
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < now)
            return *it;
    return now;
}

Zoom FitZoom(QSize canvas, QSize room, DeviceRatio ratio)
{
    // An empty canvas or empty room gives the least zoom.
    if (canvas.isEmpty() || room.isEmpty())
        return kLeastZoom;
    // The fit as a fraction: room / canvas on the tighter side.
    const bool byWidth = std::int64_t(room.width()) * canvas.height() <=
                         std::int64_t(room.height()) * canvas.width();
    const Zoom fit =
        byWidth ? Zoom::Of(room.width(), canvas.width()) : Zoom::Of(room.height(), canvas.height());
    // At or above 100 %, the steps run upward, so the last one kept is the largest step up to the
    // fit with a whole device scale; if none qualifies, the result is 100 %.
    if (kActualSize <= fit) {
        Zoom best = kActualSize;
        for (Zoom z : ZoomSteps(ratio))
            if (kActualSize < z && z <= fit && DeviceScale::Of(z, ratio).IsWhole())
                best = z;
        return best;
    }
    // Below 100 % the fit is floored to 64ths so the result never exceeds the room: a fit of 1/3
    // gives 21/64.
    const std::int64_t num = std::int64_t(fit.num) * kFitDenominator / fit.den;
    const Zoom below = Zoom::Of(std::max<std::int64_t>(num, 1), kFitDenominator);
    return below < kLeastZoom ? kLeastZoom : below;
}

int ZoomedSide(int side, Zoom zoom)
{
    // Rounds up so that a canvas pixel shown only in part still gets a screen pixel: a side of 5
    // at 2/3 gives ceil(10/3) = 4.
    return static_cast<int>(CeilDiv(std::int64_t(side) * zoom.num, zoom.den));
}

} // namespace lanqing
