#include "app/zoomed_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lanqing {

namespace {

// Which canvas pixels a run of device pixels covers, and by how much: device
// pixel i takes count[i] canvas pixels from first[i] on, each weighing the
// length it covers in units of 1/n canvas pixel; the weights add up to d.
struct Taps
{
    int stride = 1;
    std::vector<int> first, count, weight;
};

// Canvas pixels beyond the source (a device pixel over the canvas edge) lend
// their weight to the nearest pixel inside: the edge pixel shows full.
Taps SmoothTaps(std::int64_t start, int length, DeviceScale s, int origin, int limit)
{
    Taps t;
    t.stride = static_cast<int>(CeilDiv(s.d, s.n)) + 1;
    t.first.resize(length);
    t.count.resize(length);
    t.weight.assign(std::size_t(length) * t.stride, 0);
    for (int i = 0; i < length; ++i) {
        const std::int64_t lo = (start + i) * s.d, hi = lo + s.d;
        const std::int64_t c0 = FloorDiv(lo, s.n), c1 = CeilDiv(hi, s.n);
        int* w = &t.weight[std::size_t(i) * t.stride];
        int first = static_cast<int>(c0 - origin);
        int count = 0;
        for (std::int64_t c = c0; c < c1; ++c) {
            const int weight =
                static_cast<int>(std::min(hi, (c + 1) * s.n) - std::max(lo, c * s.n));
            const int at = std::clamp(static_cast<int>(c - origin), 0, limit - 1);
            if (count == 0)
                first = at;
            if (at > first + count - 1 || count == 0)
                w[count++] = weight;
            else
                w[at - first] += weight;
        }
        t.first[i] = first;
        t.count[i] = count;
    }
    return t;
}

// The three colour channels of a pixel in lanes of 21 bits, wide enough for
// the sum of any column of weighted samples.
inline std::uint64_t Spread(QRgb p)
{
    return (p & 0xFFu) | (std::uint64_t(p & 0xFF00u) << 13) | (std::uint64_t(p & 0xFF0000u) << 26);
}

constexpr std::uint64_t kLane = (1u << 21) - 1;

QImage SharpPixels(const QImage& source, QPoint origin, const QRect& device, DeviceScale s)
{
    QImage out(device.size(), QImage::Format_RGB32);
    std::vector<int> cols(std::size_t(device.width()));
    for (int i = 0; i < device.width(); ++i)
        cols[std::size_t(i)] = static_cast<int>(s.CanvasAt(device.left() + i) - origin.x());
    std::int64_t shownRow = -1;
    for (int j = 0; j < device.height(); ++j) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(j));
        const std::int64_t row = s.CanvasAt(device.top() + j) - origin.y();
        if (row == shownRow) {
            std::memcpy(line, out.constScanLine(j - 1), std::size_t(device.width()) * 4);
            continue;
        }
        shownRow = row;
        const QRgb* src = reinterpret_cast<const QRgb*>(source.constScanLine(int(row)));
        for (int i = 0; i < device.width(); ++i)
            line[i] = src[cols[std::size_t(i)]];
    }
    return out;
}

QImage SmoothPixels(const QImage& source, QPoint origin, const QRect& device, DeviceScale s)
{
    const Taps tx = SmoothTaps(device.left(), device.width(), s, origin.x(), source.width());
    const Taps ty = SmoothTaps(device.top(), device.height(), s, origin.y(), source.height());
    const int c0 = tx.first.front(), c1 = tx.first.back() + tx.count.back();
    std::vector<std::uint64_t> column(std::size_t(c1 - c0));
    // round(sum / d²) as a multiplication: d² can be any whole number.
    const std::uint64_t total = std::uint64_t(s.d) * std::uint64_t(s.d);
    const std::uint64_t scale = ((std::uint64_t(1) << 40) + total - 1) / total;
    const std::uint64_t half = std::uint64_t(1) << 39;
    QImage out(device.size(), QImage::Format_RGB32);
    for (int j = 0; j < device.height(); ++j) {
        std::fill(column.begin(), column.end(), 0);
        for (int k = 0; k < ty.count[std::size_t(j)]; ++k) {
            const std::uint64_t w = std::uint64_t(ty.weight[std::size_t(j) * ty.stride + k]);
            const QRgb* src =
                reinterpret_cast<const QRgb*>(source.constScanLine(ty.first[std::size_t(j)] + k)) +
                c0;
            for (std::size_t x = 0; x < column.size(); ++x)
                column[x] += w * Spread(src[x]);
        }
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(j));
        for (int i = 0; i < device.width(); ++i) {
            std::uint64_t b = 0, g = 0, r = 0;
            const int* weights = &tx.weight[std::size_t(i) * tx.stride];
            const std::uint64_t* acc = &column[std::size_t(tx.first[std::size_t(i)] - c0)];
            for (int k = 0; k < tx.count[std::size_t(i)]; ++k) {
                const std::uint64_t w = std::uint64_t(weights[k]);
                b += w * (acc[k] & kLane);
                g += w * ((acc[k] >> 21) & kLane);
                r += w * (acc[k] >> 42);
            }
            line[i] = qRgb(int((r * scale + half) >> 40), int((g * scale + half) >> 40),
                           int((b * scale + half) >> 40));
        }
    }
    return out;
}

QRgb GridShade(QRgb p)
{
    return 0xFF000000u | (((p >> 1) & 0x7F7F7Fu) + 0x404040u);
}

} // namespace

QRect CanvasSpanOf(const QRect& device, DeviceScale s, bool smooth)
{
    if (device.isEmpty())
        return {};
    if (!smooth) {
        const std::int64_t x0 = s.CanvasAt(device.left()), x1 = s.CanvasAt(device.right());
        const std::int64_t y0 = s.CanvasAt(device.top()), y1 = s.CanvasAt(device.bottom());
        return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
    }
    const std::int64_t x0 = FloorDiv(device.left() * s.d, s.n);
    const std::int64_t x1 = CeilDiv((device.right() + std::int64_t(1)) * s.d, s.n) - 1;
    const std::int64_t y0 = FloorDiv(device.top() * s.d, s.n);
    const std::int64_t y1 = CeilDiv((device.bottom() + std::int64_t(1)) * s.d, s.n) - 1;
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
}

QImage ZoomedPixels(const QImage& source, QPoint origin, const QRect& device, DeviceScale scale,
                    bool smooth)
{
    if (device.isEmpty())
        return {};
    if (scale.IsOne())
        return source.copy(device.translated(-origin)).convertToFormat(QImage::Format_RGB32);
    return smooth ? SmoothPixels(source, origin, device, scale)
                  : SharpPixels(source, origin, device, scale);
}

void DrawPixelGrid(QImage& image, const QRect& device, DeviceScale s)
{
    auto startsPixel = [&s](std::int64_t d) { return s.DeviceAt(s.CanvasAt(d)) == d; };
    std::vector<int> startColumns;
    for (int i = 0; i < device.width(); ++i)
        if (startsPixel(device.left() + i))
            startColumns.push_back(i);
    for (int j = 0; j < device.height(); ++j) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        if (startsPixel(device.top() + j)) {
            for (int i = 0; i < device.width(); ++i)
                line[i] = GridShade(line[i]);
            continue;
        }
        for (int i : startColumns)
            line[i] = GridShade(line[i]);
    }
}

} // namespace lanqing
