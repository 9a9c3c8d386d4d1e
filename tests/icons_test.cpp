/*
 * Checks the pictures the program draws for palette buttons, line and fill styles, commands,
 * pointers and its own icon, and the cache that keeps palette pictures between runs. The helpers
 * in the first anonymous namespace turn an icon into an image of a 16 x 16 place at a device pixel
 * ratio, count pixels or rows that carry any alpha, and compare every pair of pictures in a range.
 * The cache tests draw a palette directly with DrawPalettePictures and compare the result with
 * PalettePictures, which goes through a cache file in a given folder. EncodePictures and
 * DecodePictures are fed damaged byte arrays, and each of those is also planted as the cache file
 * to show that the pictures are drawn again and the file rewritten.
 */
#include "app/icon_cache.h"
#include "app/icons.h"

#include "figures/figure.h"
#include "interaction/tool_catalog.h"

#include <QBitmap>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace lanqing;

namespace {

// A pixel counts as soon as its alpha is above zero, so a faint anti-aliased edge counts as fully
// as a solid one; a fully transparent image gives 0.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

// The icon's picture for a 16 x 16 place at the given device pixel ratio.
QImage At(const QIcon& icon, qreal ratio)
{
    // The size is logical: at ratio 2 the pixmap holds 32 x 32 device pixels, so images taken at
    // different ratios also differ in size.
    return icon.pixmap(QSize(16, 16), ratio).toImage();
}

// Both scales are drawn, not scaled from each other by Qt: a 2x picture of
// 32 x 32 pixels at ratio 2 and a 1x picture of 16 x 16.
void ExpectBothScales(const QIcon& icon, const std::string& what)
{
    // Only the 2x picture is checked for ink; the 1x picture is checked by its size alone.
    const QPixmap one = icon.pixmap(QSize(16, 16), 1.0);
    const QPixmap two = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(one.size(), QSize(16, 16)) << what;
    EXPECT_EQ(two.size(), QSize(32, 32)) << what;
    EXPECT_EQ(two.devicePixelRatio(), 2.0) << what;
    EXPECT_GT(OpaquePixels(two.toImage()), 0) << what;
}

// Draws make(i) for each i from first to last inclusive at ratio 1 and compares every pair, so n
// pictures give n(n-1)/2 checks (1 to 6 gives 15). The message names the arguments first + a and
// first + b, not the vector positions.
template <class Make> void ExpectAllDifferent(int first, int last, Make make, const char* what)
{
    std::vector<QImage> images;
    for (int i = first; i <= last; ++i)
        images.push_back(At(make(i), 1.0));
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << what << " " << first + a << " and " << first + b;
}

// Rows of a picture that hold ink.
int InkRows(const QImage& image)
{
    // A row counts once however many of its pixels hold ink, so a line two pixels thick counts 2
    // whatever its length.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width(); ++x)
            ink = ink || qAlpha(image.pixel(x, y)) > 0;
        rows += ink ? 1 : 0;
    }
    return rows;
}

} // namespace

// Tool 24 is left out here because the next test expects it to be Special rather than Figure; each
// remaining figure must have ink in its raw picture at scales 1 and 2 and give both scales through
// its QIcon.
TEST(PaletteIcons, EveryFigureDrawsItsOwnPictureAtBothScales)
{
    for (const FigureEntry& e : AllFigures()) {
        if (e.tool < 1 || e.tool > 200 || e.tool == 24)
            continue;
        EXPECT_EQ(PaletteIconKindOf(e.tool), PaletteIconKind::Figure) << e.name;
        for (int scale : {1, 2})
            EXPECT_GT(OpaquePixels(PaletteIconImage(e.tool, scale)), 0)
                << e.name << " draws nothing for its icon at scale " << scale;
        ExpectBothScales(PaletteIcon(e.tool), e.name);
    }
}

// Every tool number from 1 to 200 is sorted into a kind: a tool that does not exist has kind None
// and a null icon, tools 2, 3 and 24 are Special, and the rest are Figure when FigureOf finds one
// and Placeholder otherwise.
TEST(PaletteIcons, EachButtonGetsTheRightKindOfPicture)
{
    for (int tool = 1; tool <= 200; ++tool) {
        const PaletteIconKind kind = PaletteIconKindOf(tool);
        if (!ToolExists(tool)) {
            EXPECT_EQ(kind, PaletteIconKind::None) << tool;
            EXPECT_TRUE(PaletteIcon(tool).isNull()) << tool;
        } else if (tool == 2 || tool == 3 || tool == 24) {
            EXPECT_EQ(kind, PaletteIconKind::Special) << tool;
        } else {
            EXPECT_EQ(kind, FigureOf(tool) ? PaletteIconKind::Figure : PaletteIconKind::Placeholder)
                << tool;
        }
        if (kind != PaletteIconKind::None)
            ExpectBothScales(PaletteIcon(tool), "tool " + std::to_string(tool));
    }
    // Only 2 against 3 and 3 against 24 are compared among the special pictures.
    EXPECT_NE(At(PaletteIcon(2), 1), At(PaletteIcon(3), 1));
    EXPECT_NE(At(PaletteIcon(3), 1), At(PaletteIcon(24), 1));
}

// Placeholders are gathered in tool order and each is compared with the next one only, at scale 1.
TEST(PaletteIcons, PlaceholdersCarryTheirNumber)
{
    std::vector<int> placeholders;
    for (int tool = 1; tool <= 200; ++tool)
        if (PaletteIconKindOf(tool) == PaletteIconKind::Placeholder)
            placeholders.push_back(tool);
    for (std::size_t i = 1; i < placeholders.size(); ++i)
        EXPECT_NE(PaletteIconImage(placeholders[i - 1], 1), PaletteIconImage(placeholders[i], 1));
}

// The six line-style pictures must all differ from each other.
TEST(StyleIcons, LineStylesShowTheCanvasPatternsAndWidths)
{
    ExpectAllDifferent(1, 6, LineStyleIcon, "line style");
    // Ink rows per button: buttons 1 to 4 draw one row, button 5 two rows and button 6 four.
    const int kRows[] = {1, 1, 1, 1, 2, 4};
    for (int button = 1; button <= 6; ++button) {
        const QImage one = At(LineStyleIcon(button), 1);
        EXPECT_EQ(InkRows(one), kRows[button - 1]) << button;
        // A full-width row of the 16 x 16 picture has 16 pixels, so fewer than 16 per row marks a
        // broken line; buttons 1 to 3 must fall below that and buttons 4 to 6 must reach it, e.g.
        // button 6 needs at least 64.
        EXPECT_EQ(OpaquePixels(one) < 16 * kRows[button - 1], button <= 3)
            << button << ": the first three are broken lines";
        EXPECT_EQ(At(LineStyleIcon(button), 2).size(), QSize(32, 32));
    }
    EXPECT_TRUE(LineStyleIcon(0).isNull());
    EXPECT_TRUE(LineStyleIcon(7).isNull());
}

// The solid fill must be fully opaque at the centre pixel (7, 7), and the eight fill pictures must
// all differ.
TEST(StyleIcons, FillStylesShowTheCanvasPatterns)
{
    ExpectAllDifferent(1, 8, FillStyleIcon, "fill style");
    const QImage solid = At(FillStyleIcon(1), 1), none = At(FillStyleIcon(2), 1);
    EXPECT_EQ(qAlpha(solid.pixel(7, 7)), 255);
    // 52 is, for example, what a one-pixel frame around a 14 x 14 square gives: 4 × (14 − 1).
    EXPECT_EQ(OpaquePixels(none), 4 * 13) << "transparent: the outline only";
    for (int button = 1; button <= 8; ++button)
        EXPECT_EQ(At(FillStyleIcon(button), 2).size(), QSize(32, 32));
}

// Each command from 0 to kCommandCount − 1 needs a non-null icon and a drawn icon at both scales.
TEST(CommandIcons, EveryCommandHasAPictureAndTheBarsButtonsDiffer)
{
    for (std::size_t c = 0; c < kCommandCount; ++c) {
        EXPECT_FALSE(CommandIcon(static_cast<Command>(c)).isNull()) << c;
        ExpectBothScales(CommandDrawnIcon(static_cast<Command>(c)), "command " + std::to_string(c));
    }
    const Command kBar[] = {
        Command::New,      Command::Open,     Command::Save,      Command::Undo,
        Command::Redo,     Command::Copy,     Command::Paste,     Command::Delete,
        Command::FlipH,    Command::FlipV,    Command::Cw1,       Command::Ccw1,
        Command::Guides,   Command::Hatch,    Command::ForeColor, Command::Palette0,
        Command::Palette1, Command::Palette2, Command::Palette3};
    // Arguments 0 to 18 index kBar, so all 19 bar commands are compared pairwise.
    ExpectAllDifferent(
        0, 18, [&](int i) { return CommandDrawnIcon(kBar[i]); }, "command bar picture");
}

// A pixel is drawn if either the bitmap or the mask has it set; the drawn pixels must be exactly
// the frame of the square from (0, 0) to (5, 5), leaving its inside and everything beyond empty.
TEST(Pointers, EraserFramesSixBySixPixelsFromItsHotSpot)
{
    const QCursor eraser = EraserCursor();
    EXPECT_EQ(eraser.shape(), Qt::BitmapCursor);
    EXPECT_EQ(eraser.hotSpot(), QPoint(0, 0));
    const QImage bits = eraser.bitmap().toImage(), mask = eraser.mask().toImage();
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x) {
            const bool drawn = bits.pixelIndex(x, y) != 0 || mask.pixelIndex(x, y) != 0;
            const bool outline = x <= 5 && y <= 5 && (x == 0 || y == 0 || x == 5 || y == 5);
            EXPECT_EQ(drawn, outline) << x << "," << y;
        }
    // At 300 % the eraser's six canvas pixels are eighteen screen pixels.
    const QCursor zoomed = EraserCursor(18);
    EXPECT_EQ(zoomed.hotSpot(), QPoint(0, 0));
    // The zoomed mask is 32 x 32; three corners and the right edge's middle (17, 9) of an 18-pixel
    // frame must be set, while (18, 0) and (0, 18) just outside and (9, 9) inside must be clear.
    const QImage shape = zoomed.mask().toImage();
    EXPECT_EQ(shape.size(), QSize(32, 32));
    for (const QPoint& p : {QPoint(0, 0), QPoint(17, 0), QPoint(0, 17), QPoint(17, 9)})
        EXPECT_NE(shape.pixelIndex(p), 0) << p.x() << "," << p.y();
    for (const QPoint& p : {QPoint(18, 0), QPoint(9, 9), QPoint(0, 18)})
        EXPECT_EQ(shape.pixelIndex(p), 0) << p.x() << "," << p.y();
}

// Only the hot spot is checked here: it must be at (0, 0) and fall on a set pixel of the mask.
TEST(Pointers, FillPotPoursFromItsTopLeftPixel)
{
    const QCursor fill = FillCursor();
    EXPECT_EQ(fill.shape(), Qt::BitmapCursor);
    EXPECT_EQ(fill.hotSpot(), QPoint(0, 0));
    const QImage mask = fill.mask().toImage();
    EXPECT_NE(mask.pixelIndex(0, 0), 0) << "the hot spot is on the picture";
}

// Each requested side, 16, 32 and 256, must come back at exactly that size.
TEST(AppIcon, DrawnForSmallAndLargePlaces)
{
    const QIcon icon = AppIcon();
    EXPECT_FALSE(icon.isNull());
    for (int side : {16, 32, 256})
        EXPECT_EQ(icon.pixmap(side, side).size(), QSize(side, side));
}

namespace {

// Both lists must have the same length, and for each button the 1x and 2x images must agree; the
// format is compared on its own so a picture given back with the same colours in another image
// format still fails.
bool SamePictures(const std::vector<ButtonPictures>& a, const std::vector<ButtonPictures>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const auto& [x, y] : {std::pair(a[i].one, b[i].one), std::pair(a[i].two, b[i].two)})
            if (x.format() != y.format() || x != y)
                return false;
    return true;
}

} // namespace

// Pictures kept between runs are exactly the pictures drawn, for every
// palette.
TEST(PaletteIcons, KeptPicturesEqualDrawnOnes)
{
    // For each palette, the first PalettePictures call on the empty folder must match the drawn
    // pictures and leave a file named palette-<n>; the second call then reads that file and must
    // match again.
    QTemporaryDir dir;
    for (int palette = 0; palette < kPaletteCount; ++palette) {
        const std::vector<ButtonPictures> drawn = DrawPalettePictures(palette);
        EXPECT_TRUE(SamePictures(PalettePictures(palette, dir.path()), drawn)) << palette;
        // ASSERT stops the test if no file was written, since the following check would otherwise
        // just repeat the first.
        ASSERT_TRUE(
            QFile::exists(PictureCacheFile(dir.path(), QStringLiteral("palette-%1").arg(palette))));
        EXPECT_TRUE(SamePictures(PalettePictures(palette, dir.path()), drawn)) << palette;
    }
    // The list from PaletteButtonIcons is indexed by button number starting at 1, and each entry
    // must match the icon PaletteIcon gives for the same tool at ratios 1 and 2.
    const std::vector<QIcon> icons = PaletteButtonIcons(0);
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        const QIcon eager = PaletteIcon(ToolNumber(b, 0));
        EXPECT_EQ(icons[b].isNull(), eager.isNull()) << b;
        for (qreal ratio : {1.0, 2.0}) {
            if (!eager.isNull()) {
                EXPECT_EQ(At(icons[b], ratio), At(eager, ratio)) << b << " at " << ratio;
            }
        }
    }
}

// The cache folder is made where it does not exist yet, parents and all.
TEST(PaletteIcons, KeptAlsoWhereTheCacheFolderIsNew)
{
    QTemporaryDir dir;
    // Both "cache" and "lanqing" are missing under the temporary folder, so PalettePictures has to
    // create two levels.
    const QString folder = dir.filePath(QStringLiteral("cache/lanqing"));
    PalettePictures(2, folder);
    EXPECT_TRUE(QFile::exists(PictureCacheFile(folder, QStringLiteral("palette-2"))));
}

// A cache file that is damaged, foreign or from another build is never
// believed: the pictures are drawn again and the file is written anew.
TEST(PaletteIcons, DamagedOrForeignCachesAreIgnored)
{
    // The pictures are flattened as 1x then 2x for each button, with the sizes 16 x 16 and 32 x 32
    // that DecodePictures checks them against.
    const std::vector<ButtonPictures> drawn = DrawPalettePictures(1);
    std::vector<QImage> flat;
    std::vector<QSize> sizes;
    for (const ButtonPictures& p : drawn) {
        flat.insert(flat.end(), {p.one, p.two});
        sizes.insert(sizes.end(), {QSize(16, 16), QSize(32, 32)});
    }
    const QByteArray good = EncodePictures(flat, "build A");
    // The undamaged encoding must decode, so each refusal below is caused by its damage alone.
    ASSERT_TRUE(DecodePictures(good, "build A", sizes));
    QByteArray flipped = good;
    // Bit 0x10 of the middle byte is flipped.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    std::vector<QImage> resized = flat;
    // Position 6 is the 1x picture of the fourth button; at 20 x 20 it no longer matches its
    // expected 16 x 16.
    resized[6] = resized[6].scaled(20, 20);
    struct Case
    {
        const char* name;
        QByteArray data;
    };
    const Case kCases[] = {
        {"empty", {}},
        {"cut", good.left(good.size() - 7)},
        {"a byte flipped", flipped},
        {"another build", EncodePictures(flat, "build B")},
        {"a picture missing", EncodePictures({flat.begin(), flat.end() - 1}, "build A")},
        {"a picture of another size", EncodePictures(resized, "build A")},
        {"trailing bytes", good + "x"},
        {"not ours", QByteArray(5000, 'q')},
    };
    for (const Case& c : kCases)
        EXPECT_FALSE(DecodePictures(c.data, "build A", sizes)) << c.name;

    QTemporaryDir dir;
    const QString path = PictureCacheFile(dir.path(), QStringLiteral("palette-1"));
    // Each damaged case is planted as the palette-1 cache file; PalettePictures must still return
    // the drawn pictures, and the file's new size shows it was written anew.
    for (const Case& c : kCases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.data);
        f.close();
        EXPECT_TRUE(SamePictures(PalettePictures(1, dir.path()), drawn)) << c.name;
        EXPECT_NE(QFileInfo(path).size(), c.data.size()) << c.name << ": written anew";
    }
}
