#include "app/icon_cache.h"
#include "app/icon_painting.h"
#include "app/icons.h"

#include "raster/canvas.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace lanqing {

namespace {

struct LineSample
{
    int style, width;
    // Pixels of the line left of the picture: where a broken line's pattern
    // starts so that one picture shows its rhythm, and room for the round
    // end of a wide line.
    int phase;
};

constexpr LineSample kLineSamples[6] = {
    {1, 1, 13}, // dash, gap, dash
    {2, 1, 5},  // three dots
    {3, 1, 5},  // dash, gap, dot, gap
    {0, 1, 4},  {0, 2, 4}, {0, 4, 4},
};

// The canvas draws the picture, so each button shows exactly what its style
// puts on the drawing; the 2x picture is the same pixels doubled, as the
// canvas itself appears on a high-density screen.
QImage LineStyleImage(int button)
{
    const LineSample& s = kLineSamples[button - 1];
    Canvas canvas(Canvas::kMinSide, Canvas::kMinSide);
    canvas.DrawStyle = s.style;
    canvas.DrawWidth = s.width;
    const float y = s.width == 2 ? 7.5f : 7.0f;
    canvas.Line({static_cast<float>(-s.phase), y}, {static_cast<float>(kIconSide + 24), y});
    return WhiteToAlpha(canvas.Image().copy(0, 0, kIconSide, kIconSide));
}

QImage FillStyleImage(int button)
{
    Canvas canvas(Canvas::kMinSide, Canvas::kMinSide);
    canvas.FillStyle = button - 1;
    canvas.Box({1, 1}, {14, 14});
    return WhiteToAlpha(canvas.Image().copy(0, 0, kIconSide, kIconSide));
}

// Cursor art: '#' black, '.' white, 'x' inverts the screen, ' ' shows it.
using CursorArt = std::array<const char*, 16>;

constexpr CursorArt kEraserArt = {
    "xxxxxx          ", "x    x          ", "x    x          ", "x    x          ",
    "x    x          ", "xxxxxx          ", "                ", "                ",
    "                ", "                ", "                ", "                ",
    "                ", "                ", "                ", "                ",
};

constexpr CursorArt kPotArt = {
    "##              ", "#.#             ", " #.#            ", "  #.####        ",
    "   #....##      ", "  #.......#     ", "  #........###  ", " #.........#..# ",
    " #.........#..# ", " #.........#..# ", "  #........###  ", "  #.......#     ",
    "   ##...##      ", "     ###        ", "                ", "                ",
};

// Bitmap and mask give black, white, transparent, and on Windows an
// inverting pixel. X11 cursors cannot invert, so there the inverting pixels
// alternate black and white: the outline shows on light and dark pictures.
// A cursor of side x side pixels whose pixel (x, y) is `at(x, y)` as in the
// art below; hot spot at the top-left pixel.
QCursor CursorFromPicture(int side, const std::function<char(int, int)>& at)
{
    const bool canInvert = QGuiApplication::platformName() == QStringLiteral("windows");
    QImage bits(side, side, QImage::Format_Mono), mask(side, side, QImage::Format_Mono);
    // Index 1 is black: the set bits of a bitmap.
    for (QImage* image : {&bits, &mask})
        image->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const char c = at(x, y);
            const bool invert = c == 'x';
            const bool black = c == '#' || (invert && (canInvert || (x + y) % 2 == 0));
            const bool shown = c == '#' || c == '.' || (invert && !canInvert);
            bits.setPixel(x, y, black ? 1 : 0);
            mask.setPixel(x, y, shown ? 1 : 0);
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 0, 0);
}

QCursor CursorFromArt(const CursorArt& art)
{
    return CursorFromPicture(16, [&art](int x, int y) { return art[y][x]; });
}

// Mountain-mist teal with a white incline and a block resting on it.
QImage AppIconImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16.0, side / 16.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x8C, 0x8C));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{2.5, 13}, {13.5, 13}, {13.5, 5}}));
    p.translate(8.6, 8.6);
    p.rotate(-36);
    p.setBrush(QColor(0xF0, 0x90, 0x30));
    p.drawRect(QRectF(-2, -3.6, 4, 3.6));
    return image;
}

} // namespace

QIcon LineStyleIcon(int button)
{
    if (button < 1 || button > 6)
        return {};
    const QImage image = LineStyleImage(button);
    return TwoScaleIcon([&image](int scale) { return UpscaleNearest(image, scale); });
}

QIcon FillStyleIcon(int button)
{
    if (button < 1 || button > 8)
        return {};
    const QImage image = FillStyleImage(button);
    return TwoScaleIcon([&image](int scale) { return UpscaleNearest(image, scale); });
}

QCursor EraserCursor(int side)
{
    if (side == kEraserSide)
        return CursorFromArt(kEraserArt);
    // Cursors are whole multiples of 16 pixels on some platforms.
    const int picture = std::max(16, (side + 15) / 16 * 16);
    return CursorFromPicture(picture, [side](int x, int y) {
        const bool inside = x < side && y < side;
        return inside && (x == 0 || y == 0 || x == side - 1 || y == side - 1) ? 'x' : ' ';
    });
}

QCursor FillCursor()
{
    return CursorFromArt(kPotArt);
}

// Drawn once and kept with the palette pictures: the large sizes are a
// noticeable part of start-up.
QIcon AppIcon()
{
    constexpr int kSides[] = {16, 24, 32, 48, 64, 128, 256};
    std::vector<QSize> sizes;
    for (int side : kSides)
        sizes.emplace_back(side, side);
    std::vector<QImage> pictures =
        KeptPictures(PictureCacheFolder(), QStringLiteral("program-icon"), sizes, [&] {
            std::vector<QImage> drawn;
            for (int side : kSides)
                drawn.push_back(AppIconImage(side));
            return drawn;
        });
    QIcon icon;
    for (QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(std::move(picture)));
    return icon;
}

} // namespace lanqing
