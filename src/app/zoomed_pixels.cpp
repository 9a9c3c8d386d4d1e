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
    int sum = 1; // of each device pixel's weights
    std::vector<int> first, count, weight;
};

// The weights of one device pixel are at most this in all: the sums of the
// smooth display then fit lanes of 16 bits.
constexpr int kMostWeight = 256;

// Weights in proportion, adding up to kMostWeight.
void Rescale(int* w, int count, std::int64_t sum)
{
    int given = 0, largest = 0;
    for (int k = 0; k < count; ++k) {
        w[k] = static_cast<int>(w[k] * std::int64_t(kMostWeight) / sum);
        given += w[k];
        if (w[k] > w[largest])
            largest = k;
    }
    w[largest] += kMostWeight - given;
}

// Canvas pixels beyond the source (a device pixel over the canvas edge) lend
// their weight to the nearest pixel inside: the edge pixel shows full.
Taps SmoothTaps(std::int64_t start, int length, DeviceScale s, int origin, int limit)
{
    Taps t;
    t.stride = static_cast<int>(CeilDiv(s.d, s.n)) + 1;
    t.sum = static_cast<int>(std::min<std::int64_t>(s.d, kMostWeight));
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
        if (s.d > kMostWeight)
            Rescale(w, count, s.d);
    }
    return t;
}

void SharpPixels(QImage& out, const QImage& source, QPoint origin, const QRect& device,
                 DeviceScale s)
{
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
}

// Whether the device pixels from the first on take `D` whole canvas pixels
// each, side by side, as at 50 %, 33 % and 25 %: how many do (all but those
// over the canvas edge).
template <int D> int EvenRun(const Taps& t)
{
    const int length = static_cast<int>(t.first.size());
    int i = 0;
    while (i < length && t.count[std::size_t(i)] == D &&
           t.first[std::size_t(i)] == t.first.front() + i * D)
        ++i;
    return i;
}

// The device pixels of such a run, summed without the weights (all 1): the
// same sums as the general loop, so the same colours, at a fraction of its cost.
template <int D>
int EvenColumnsOf(const Taps& tx, QRgb* line, const std::uint32_t* __restrict__ rb,
                  const std::uint32_t* __restrict__ g, std::uint64_t scale)
{
    const int run = EvenRun<D>(tx);
    const std::uint64_t half = std::uint64_t(1) << 39;
    for (int i = 0; i < run; ++i) {
        std::uint32_t b = 0, gr = 0, r = 0;
        for (int k = 0; k < D; ++k) {
            const std::uint32_t v = rb[std::size_t(i) * D + k];
            b += v & 0xFFFFu;
            r += v >> 16;
            gr += g[std::size_t(i) * D + k];
        }
        line[i] = qRgb(int((r * scale + half) >> 40), int((gr * scale + half) >> 40),
                       int((b * scale + half) >> 40));
    }
    return run;
}

// The leading device pixels of a row that the fast run can give, written
// into `line`; 0 when the zoom spreads canvas pixels unevenly.
// Device pixels that each take two canvas pixels side by side, weighted (as
// at 67 %, whose pixels take two thirds of one and one third of the next):
// the general sums with the count known, so the loop needs no inner loop.
int PairedColumns(const Taps& tx, QRgb* line, const std::uint32_t* __restrict__ rb,
                  const std::uint32_t* __restrict__ g, std::uint64_t scale)
{
    const int length = static_cast<int>(tx.first.size());
    const int c0 = tx.first.front();
    const std::uint64_t half = std::uint64_t(1) << 39;
    int i = 0;
    for (; i < length && tx.count[std::size_t(i)] == 2; ++i) {
        const int* w = &tx.weight[std::size_t(i) * tx.stride];
        const std::size_t at = std::size_t(tx.first[std::size_t(i)] - c0);
        const std::uint32_t w0 = std::uint32_t(w[0]), w1 = std::uint32_t(w[1]);
        const std::uint32_t v0 = rb[at], v1 = rb[at + 1];
        const std::uint32_t b = w0 * (v0 & 0xFFFFu) + w1 * (v1 & 0xFFFFu);
        const std::uint32_t r = w0 * (v0 >> 16) + w1 * (v1 >> 16);
        const std::uint32_t gr = w0 * g[at] + w1 * g[at + 1];
        line[i] = qRgb(int((r * scale + half) >> 40), int((gr * scale + half) >> 40),
                       int((b * scale + half) >> 40));
    }
    return i;
}

int EvenColumns(const Taps& tx, DeviceScale s, QRgb* line, const std::uint32_t* rb,
                const std::uint32_t* g, std::uint64_t scale)
{
    if (s.n != 1)
        return s.d < 2 * s.n ? PairedColumns(tx, line, rb, g, scale) : 0;
    switch (s.d) {
    case 2:
        return EvenColumnsOf<2>(tx, line, rb, g, scale);
    case 3:
        return EvenColumnsOf<3>(tx, line, rb, g, scale);
    case 4:
        return EvenColumnsOf<4>(tx, line, rb, g, scale);
    default:
        return 0;
    }
}

// The weighted sums of red and blue share one 32-bit lane each pixel, green
// has one of its own: sums of at most 255 · 256 fit, and the compiler can
// work on many pixels at once.
void SmoothPixels(QImage& out, const QImage& source, QPoint origin, const QRect& device,
                  DeviceScale s)
{
    const Taps tx = SmoothTaps(device.left(), device.width(), s, origin.x(), source.width());
    const Taps ty = SmoothTaps(device.top(), device.height(), s, origin.y(), source.height());
    const int c0 = tx.first.front(), c1 = tx.first.back() + tx.count.back();
    const std::size_t n = std::size_t(c1 - c0);
    std::vector<std::uint32_t> redBlue(n), green(n);
    // round(sum / total) as a multiplication: total can be any whole number.
    const std::uint64_t total = std::uint64_t(tx.sum) * std::uint64_t(ty.sum);
    const std::uint64_t scale = ((std::uint64_t(1) << 40) + total - 1) / total;
    const std::uint64_t half = std::uint64_t(1) << 39;
    for (int j = 0; j < device.height(); ++j) {
        for (int k = 0; k < ty.count[std::size_t(j)]; ++k) {
            const std::uint32_t w = std::uint32_t(ty.weight[std::size_t(j) * ty.stride + k]);
            const QRgb* __restrict__ src =
                reinterpret_cast<const QRgb*>(source.constScanLine(ty.first[std::size_t(j)] + k)) +
                c0;
            std::uint32_t* __restrict__ rb = redBlue.data();
            std::uint32_t* __restrict__ g = green.data();
            if (k == 0) {
                for (std::size_t x = 0; x < n; ++x) {
                    rb[x] = w * (src[x] & 0xFF00FFu);
                    g[x] = w * ((src[x] >> 8) & 0xFFu);
                }
            } else {
                for (std::size_t x = 0; x < n; ++x) {
                    rb[x] += w * (src[x] & 0xFF00FFu);
                    g[x] += w * ((src[x] >> 8) & 0xFFu);
                }
            }
        }
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(j));
        const int even = EvenColumns(tx, s, line, redBlue.data(), green.data(), scale);
        for (int i = even; i < device.width(); ++i) {
            // At most 255 · 256 · 256 each: 32 bits hold them.
            std::uint32_t b = 0, gr = 0, r = 0;
            const int* weights = &tx.weight[std::size_t(i) * tx.stride];
            const std::size_t at = std::size_t(tx.first[std::size_t(i)] - c0);
            for (int k = 0; k < tx.count[std::size_t(i)]; ++k) {
                const std::uint32_t w = std::uint32_t(weights[k]);
                b += w * (redBlue[at + k] & 0xFFFFu);
                r += w * (redBlue[at + k] >> 16);
                gr += w * green[at + k];
            }
            line[i] = qRgb(int((r * scale + half) >> 40), int((gr * scale + half) >> 40),
                           int((b * scale + half) >> 40));
        }
    }
}

void CopyPixels(QImage& out, const QImage& source, QPoint origin, const QRect& device)
{
    for (int j = 0; j < device.height(); ++j)
        std::memcpy(out.scanLine(j),
                    source.constScanLine(device.top() + j - origin.y()) +
                        std::size_t(device.left() - origin.x()) * 4,
                    std::size_t(device.width()) * 4);
}

QRgb GridShade(QRgb p)
{
    return 0xFF000000u | (((p >> 2) & 0x3F3F3Fu) * 3 + 0x202020u);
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
    QImage out(device.size(), QImage::Format_RGB32);
    ZoomPixelsInto(out, source, origin, device, scale, smooth);
    return out;
}

void ZoomPixelsInto(QImage& out, const QImage& source, QPoint origin, const QRect& device,
                    DeviceScale scale, bool smooth)
{
    if (device.isEmpty())
        return;
    if (scale.IsOne())
        CopyPixels(out, source, origin, device);
    else if (smooth)
        SmoothPixels(out, source, origin, device, scale);
    else
        SharpPixels(out, source, origin, device, scale);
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
