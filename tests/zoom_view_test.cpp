/*
 * Tests the zoom arithmetic and pixel rendering behind the canvas view. The tests cover the zoom
 * steps offered for a device pixel ratio and stepping along them, the zoom that fits a canvas into
 * a room, and DeviceScale's mapping between device and canvas pixels. They also cover
 * ZoomedPixels' sharp copying and smooth averaging, the pixel grid, and TakeChangedPixels bringing
 * a shown image up to date. Expected pixels are worked out in the tests themselves, often by an
 * independent computation, and compared one by one.
 */
#include "app/canvas_overlays.h"
#include "app/canvas_zoom.h"
#include "app/zoomed_pixels.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

QStringList Labels(const std::vector<Zoom>& zooms)
{
    QStringList labels;
    for (Zoom z : zooms)
        labels << z.Label();
    return labels;
}

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(ZoomSteps, RunFrom25To800PercentWithTheSharpStepsOfAScreenBetweenWholeRatios)
{
    const QStringList standard = {"25%",  "33%",  "50%",  "67%",  "100%", "150%",
                                  "200%", "300%", "400%", "600%", "800%"};
    // Ratios 1 and 2 give the same eleven steps; only 1.5 adds more.
    EXPECT_EQ(Labels(ZoomSteps(DeviceRatio::Of(1))), standard);
    EXPECT_EQ(Labels(ZoomSteps(DeviceRatio::Of(2))), standard);
    EXPECT_EQ(Labels(ZoomSteps(DeviceRatio::Of(1.5))),
              QStringList({"25%", "33%", "50%", "67%", "100%", "133%", "150%", "200%", "267%",
                           "300%", "400%", "533%", "600%", "800%"}));
    // At 1.5 the added steps give each canvas pixel 2, 4 and 8 device pixels.
    for (Zoom z : ZoomSteps(DeviceRatio::Of(1.5)))
        if (z.Label() == "133%" || z.Label() == "267%" || z.Label() == "533%") {
            // For example 4/3 × 1.5 = 2, 8/3 × 1.5 = 4 and 16/3 × 1.5 = 8.
            EXPECT_TRUE(DeviceScale::Of(z, DeviceRatio::Of(1.5)).IsWhole())
                << z.Label().toStdString();
        }

    const DeviceRatio one = DeviceRatio::Of(1);
    // One step up from 100% is 150% and one step down is 67%.
    EXPECT_EQ(ZoomedIn(kActualSize, one), (Zoom{3, 2}));
    EXPECT_EQ(ZoomedOut(kActualSize, one), (Zoom{2, 3}));
    EXPECT_EQ(ZoomedIn(kMostZoom, one), kMostZoom) << "the largest step stays";
    EXPECT_EQ(ZoomedOut(kLeastZoom, one), kLeastZoom);
    // 5/8 is 62.5%, between the 50% and 67% steps, so stepping moves to those neighbours.
    EXPECT_EQ(ZoomedIn(Zoom{5, 8}, one), (Zoom{2, 3})) << "from a fitted zoom to the next step";
    EXPECT_EQ(ZoomedOut(Zoom{5, 8}, one), (Zoom{1, 2}));
}

TEST(ZoomSteps, FittingKeepsWholeScreenPixelsFrom100PercentUp)
{
    struct Case
    {
        QSize canvas, room;
        double ratio;
        Zoom fit;
    };
    // In the first case the limiting ratio is 800 / 600 ≈ 1.33. For 21/64, the step 22/64 of 3000
    // would need 1031.25 pixels, over the 1000 available.
    const Case kCases[] = {
        {{600, 220}, {800, 500}, 1, {1, 1}},   // 133 % would fit, but not sharp
        {{100, 60}, {800, 500}, 1, {8, 1}},    // the largest step
        {{200, 100}, {700, 500}, 1, {3, 1}},   // 3.5 times: 300 %
        {{300, 100}, {450, 500}, 1.5, {4, 3}}, // 133 %: two device pixels a canvas pixel
        {{2000, 1500}, {1000, 1000}, 1, {1, 2}},
        {{3000, 1000}, {1000, 1000}, 1, {21, 64}}, // below a third, in 64ths
        {{16000, 100}, {1000, 500}, 1, {1, 4}},    // never below 25 %
    };
    for (const Case& c : kCases) {
        const Zoom fit = FitZoom(c.canvas, c.room, DeviceRatio::Of(c.ratio));
        EXPECT_EQ(fit, c.fit) << c.canvas.width() << "x" << c.canvas.height() << " → " << fit.num
                              << "/" << fit.den;
        // At the least zoom the canvas may still overflow the room, so the fit is only checked
        // above it.
        if (kLeastZoom < fit) {
            EXPECT_LE(ZoomedSide(c.canvas.width(), fit), c.room.width());
            EXPECT_LE(ZoomedSide(c.canvas.height(), fit), c.room.height());
        }
    }
}

TEST(DeviceScale, EveryDevicePixelMeansTheCanvasPixelItShows)
{
    struct Case
    {
        Zoom zoom;
        double ratio;
        std::int64_t device, canvas;
    };
    // Positions left of the origin round down: device -1 at 300% is canvas -1, and device -3 at
    // 50% is canvas -6. At ratio 1.5 and 100% a canvas pixel is 1.5 device pixels, so device 2 (≈
    // 1.33) is canvas 1 and device 3 is canvas 2.
    const Case kCases[] = {
        {{3, 1}, 1, 0, 0},   {{3, 1}, 1, 2, 0},   {{3, 1}, 1, 3, 1},   {{3, 1}, 1, -1, -1},
        {{1, 2}, 1, 5, 10},  {{1, 2}, 1, -3, -6}, {{4, 3}, 1.5, 3, 1}, {{4, 3}, 1.5, 4, 2},
        {{2, 3}, 1.5, 7, 7}, {{1, 1}, 1.5, 2, 1}, {{1, 1}, 1.5, 3, 2}, {{1, 1}, 2, 5, 2},
    };
    for (const Case& c : kCases) {
        const DeviceScale s = DeviceScale::Of(c.zoom, DeviceRatio::Of(c.ratio));
        EXPECT_EQ(s.CanvasAt(c.device), c.canvas)
            << c.zoom.Label().toStdString() << " at " << c.ratio << ", device " << c.device;
        // The first device pixel of that canvas pixel is at or before it.
        EXPECT_LE(s.DeviceAt(c.canvas), c.device);
        EXPECT_GT(s.DeviceAt(c.canvas + 1), c.device);
    }
}

TEST(ZoomedPixels, SharpZoomsShowSquaresAndSmoothOnesTheMeanOfWhatTheyCover)
{
    QImage canvas = Blank(8, 8);
    canvas.setPixel(2, 3, qRgb(0, 0, 0));
    canvas.setPixel(3, 3, qRgb(255, 0, 0));

    const DeviceScale three = DeviceScale::Of({3, 1}, DeviceRatio::Of(1));
    // In sharp mode at 300%, device pixel x shows canvas pixel x / 3.
    const QImage big = ZoomedPixels(canvas, {}, QRect(0, 0, 24, 24), three, false);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(big.pixel(x, y), canvas.pixel(x / 3, y / 3)) << x << "," << y;
    // A piece further in, from a source that starts at canvas (2, 3).
    const QImage piece =
        ZoomedPixels(canvas.copy(2, 3, 2, 1), {2, 3}, QRect(7, 9, 4, 2), three, false);
    EXPECT_EQ(piece.pixel(0, 0), qRgb(0, 0, 0)) << "device 7 lies in canvas pixel 2";
    EXPECT_EQ(piece.pixel(2, 1), qRgb(255, 0, 0)) << "device 9 starts canvas pixel 3";

    const DeviceScale half = DeviceScale::Of({1, 2}, DeviceRatio::Of(1));
    // In smooth mode at 50%, device (1, 1) covers canvas (2, 2) to (3, 3). Red is (255 + 255 + 0 +
    // 255) / 4 = 191.25, and green and blue are 510 / 4 = 127.5, rounded to 191 and 128.
    const QImage small = ZoomedPixels(canvas, {}, QRect(0, 0, 4, 4), half, true);
    EXPECT_EQ(small.pixel(1, 1), qRgb(191, 128, 128)) << "black, red and two whites";
    EXPECT_EQ(small.pixel(0, 0), qRgb(255, 255, 255));

    // Two thirds: a device pixel covers one and a half canvas pixels.
    QImage stripes = Blank(3, 1);
    stripes.setPixel(0, 0, qRgb(0, 0, 0));
    const DeviceScale twoThirds = DeviceScale::Of({2, 3}, DeviceRatio::Of(1));
    // At 2/3, two device pixels cover three canvas columns, and one device row covers 1.5 canvas
    // rows, so the span is two rows tall.
    EXPECT_EQ(CanvasSpanOf(QRect(0, 0, 2, 1), twoThirds, true), QRect(0, 0, 3, 2));
    const QImage mixed = ZoomedPixels(stripes, {}, QRect(0, 0, 2, 1), twoThirds, true);
    // Black weighs 1 and white 0.5: 255 × 0.5 / 1.5 = 85.
    EXPECT_EQ(mixed.pixel(0, 0), qRgb(85, 85, 85)) << "one black and half a white";
    EXPECT_EQ(mixed.pixel(1, 0), qRgb(255, 255, 255));
}

// 50 %, 33 %, 25 % and 67 % take quick paths: every device pixel still shows
// the rounded mean of the canvas area it covers, each canvas pixel weighed by
// the part covered, those over the canvas's right and bottom edge counting
// the edge pixel again, on any part of the view.
TEST(ZoomedPixels, SmallZoomsShowTheRoundedMeanOfTheAreaCovered)
{
    QImage canvas(37, 23, QImage::Format_RGB32);
    // A linear congruential sequence fills the odd-sized canvas with fixed pseudo-random colours,
    // so its edges are partly covered at each of these zooms.
    std::uint32_t seed = 12345;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            canvas.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    // Canvas pixel c covers [c·n, (c + 1)·n) in units where a device pixel is d.
    auto weights = [](int device, int n, int d, int limit) {
        std::vector<std::pair<int, int>> w;
        // At 2/3, device 1 spans [3, 6); canvas 1 spans [2, 4) for a part of 1 and canvas 2 spans
        // [4, 6) for 2, adding up to d = 3. Pixels past the edge are clamped to the last one,
        // which then counts again.
        for (int c = device * d / n; c * n < (device + 1) * d; ++c) {
            const int part = std::min((device + 1) * d, (c + 1) * n) - std::max(device * d, c * n);
            if (part > 0)
                w.emplace_back(std::min(c, limit - 1), part);
        }
        return w;
    };
    for (auto [n, d] : {std::pair{1, 2}, {1, 3}, {1, 4}, {2, 3}}) {
        const DeviceScale s = DeviceScale::Of({n, d}, DeviceRatio::Of(1));
        // The device size covering the whole canvas, rounded up: 37 across at 1/2 gives 19.
        const int across = (canvas.width() * n + d - 1) / d,
                  down = (canvas.height() * n + d - 1) / d;
        // The view starts one column and two rows in and stops short of the far edge, so an offset
        // part is checked.
        const QRect device(1, 2, across - 1, down - 2);
        // Only the canvas pixels the view needs are copied, and passing their top-left lines the
        // result up.
        const QRect span = CanvasSpanOf(device, s, true).intersected(canvas.rect());
        const QImage shown = ZoomedPixels(canvas.copy(span), span.topLeft(), device, s, true);
        for (int j = 0; j < device.height(); ++j)
            for (int i = 0; i < device.width(); ++i) {
                long long sum[3] = {0, 0, 0};
                for (auto [y, wy] : weights(device.top() + j, n, d, canvas.height()))
                    for (auto [x, wx] : weights(device.left() + i, n, d, canvas.width())) {
                        const QRgb p = canvas.pixel(x, y);
                        sum[0] += wx * wy * qRed(p), sum[1] += wx * wy * qGreen(p),
                            sum[2] += wx * wy * qBlue(p);
                    }
                // The weights sum to d in each direction, so t = d², and (2·sum + t) / (2t) rounds
                // the mean with halves going up.
                const long long t = d * d;
                const QRgb mean =
                    qRgb(int((2 * sum[0] + t) / (2 * t)), int((2 * sum[1] + t) / (2 * t)),
                         int((2 * sum[2] + t) / (2 * t)));
                ASSERT_EQ(shown.pixel(i, j), mean) << n << "/" << d << ": " << i << "," << j;
            }
    }
}

TEST(ZoomedPixels, TheGridShadesTheFirstRowAndColumnOfEveryCanvasPixel)
{
    QImage canvas = Blank(4, 4);
    canvas.setPixel(1, 1, qRgb(0, 0, 0));
    const DeviceScale four = DeviceScale::Of({4, 1}, DeviceRatio::Of(1));
    // At 400%, from device (2, 2), canvas pixel 0 fills devices 2 to 3, pixel 1 fills 4 to 7, and
    // pixel 2 starts at 8.
    QImage image = ZoomedPixels(canvas, {}, QRect(2, 2, 8, 8), four, false);
    DrawPixelGrid(image, QRect(2, 2, 8, 8), four);
    // Turns device coordinates into image ones, the image starting at device (2, 2), and drops the
    // alpha byte.
    auto at = [&](int x, int y) { return image.pixel(x - 2, y - 2) & 0xFFFFFF; };
    // Device column 4 is the first column of black canvas pixel 1, so it is shaded.
    EXPECT_EQ(at(4, 6), 0x202020u) << "the border over black";
    EXPECT_EQ(at(6, 4), 0x202020u);
    EXPECT_EQ(at(8, 3), 0xDDDDDDu) << "over white";
    EXPECT_EQ(at(5, 5), 0x000000u) << "inside the black pixel";
    EXPECT_EQ(at(3, 3), 0xFFFFFFu);
}

TEST(TakeChangedPixels, AMovedOutlineChangesThinStripsOfItsRectangle)
{
    QImage before = Blank(300, 200), after = Blank(300, 200);
    auto outline = [](QImage& image, QRect r) {
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y : {r.top(), r.bottom()})
                image.setPixel(x, y, qRgb(0, 0, 0));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x : {r.left(), r.right()})
                image.setPixel(x, y, qRgb(0, 0, 0));
    };
    // The outline grows by two columns and one row, so only thin strips near its right and bottom
    // edges differ.
    outline(before, QRect(QPoint(20, 20), QPoint(200, 150)));
    outline(after, QRect(QPoint(20, 20), QPoint(202, 151)));
    const QRect area(QPoint(20, 20), QPoint(202, 151));
    QImage shown = before.copy();
    const QRegion changed = TakeChangedPixels(shown, after, area);
    EXPECT_TRUE(shown == after) << "brought up to date";
    qint64 pixels = 0;
    for (const QRect& r : changed)
        pixels += qint64(r.width()) * r.height();
    // The changed region must cover under a tenth of the area, not the whole rectangle.
    EXPECT_LT(pixels, qint64(area.width()) * area.height() / 10);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ASSERT_TRUE(changed.contains(QPoint(x, y))) << x << "," << y;
            }
    // After the first call shown already equals after, so nothing is left to change.
    EXPECT_TRUE(TakeChangedPixels(shown, after, area).isEmpty());
}
