/*
 * Checks the Windows metafile player through RenderWindowsMetafile with files built by WmfBuilder.
 * The tests cover how a picture's size follows from the placeable box or from the window extent,
 * how the window maps onto that frame, how lines, polygons, pies and text draw with the selected
 * pen, brush and text colour, and how object slots are reused. Truncated, byte-flipped and
 * over-demanding files must each give a null image with a non-empty reason, while any image that
 * does come back stays within the given limits.
 */
#include "document/files.h"
#include "document/wmf_player.h"
#include "test_support.h"
#include "wmf_builder.h"

#include <QColor>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Red sits in the low byte and blue in the third; Lo and Hi split these into the two colour words
// a record carries.
constexpr Colour kRed = 0x000000FF;
constexpr Colour kGreen = 0x0000FF00;
constexpr Colour kBlue = 0x00FF0000;

enum : quint16
{
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kPie = 0x081A,
};

QImage Render(const QByteArray& data, QString* why = nullptr)
{
    // A local reason gives the player somewhere to write even when the caller passes no pointer.
    QString reason;
    const QImage image =
        RenderWindowsMetafile(data, kMaxPictureSide, kMaxPicturePixels, why ? why : &reason);
    return image;
}

// Red pen of the given width (0: one pixel) in slot 0, green brush in slot 1.
WmfBuilder PenAndBrush(int penWidth = 0)
{
    WmfBuilder b;
    // Selecting the pen before the brush is created leaves slot 0 taken, so the brush lands in
    // slot 1, the lowest empty one.
    b.Record(kCreatePen, {0, penWidth, 0, WmfBuilder::Lo(kRed), WmfBuilder::Hi(kRed)})
        .Record(kSelectObject, {0})
        .Record(kCreateBrush, {0, WmfBuilder::Lo(kGreen), WmfBuilder::Hi(kGreen), 0})
        .Record(kSelectObject, {1});
    return b;
}

} // namespace

TEST(Metafile, PlaceableBoxAtScreenResolutionIsTheFrame)
{
    struct Case
    {
        int left, top, right, bottom, inch;
        QSize size;
    };
    // The second case is a 2 by 1 inch box at 1440 units an inch, drawn at 96 pixels an inch: 192
    // by 96. The third moves the box off the origin, and its corner must still land at the frame's
    // (0, 0).
    constexpr Case kCases[] = {
        {0, 0, 200, 100, 96, {200, 100}},
        {0, 0, 2880, 1440, 1440, {192, 96}},
        {100, 50, 300, 150, 96, {200, 100}},
    };
    for (const Case& c : kCases) {
        WmfBuilder b = PenAndBrush();
        // Rectangle parameters run bottom, right, top, left, so each case draws the upper-left
        // quarter of its box: pen red at the corner, brush green a quarter of the way in, white
        // near the far corner.
        b.Record(kRectangle,
                 {c.top + (c.bottom - c.top) / 2, c.left + (c.right - c.left) / 2, c.top, c.left});
        const QImage image = Render(b.Placeable(c.left, c.top, c.right, c.bottom, c.inch));
        ASSERT_EQ(image.size(), c.size) << c.inch;
        EXPECT_EQ(PixelAt(image, 0, 0), kRed) << "the box's corner is the frame's corner";
        EXPECT_EQ(PixelAt(image, c.size.width() / 4, c.size.height() / 4), kGreen);
        EXPECT_EQ(PixelAt(image, c.size.width() - 2, c.size.height() - 2), kWhite);
    }
}

TEST(Metafile, PlainFileTakesItsSizeFromTheWindowExtent)
{
    WmfBuilder b = PenAndBrush();
    // Window parameters come y first: an extent of 80 down and 120 across gives the 120 by 80
    // picture checked below.
    b.Record(kSetWindowOrg, {0, 0}).Record(kSetWindowExt, {80, 120});
    // Bottom 70, right 110, top 10, left 10: the centre (60, 40) lies inside, while (12, 12) is
    // inside the box but outside the ellipse.
    b.Record(kEllipse, {70, 110, 10, 10});
    const QImage image = Render(b.Plain());
    ASSERT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(PixelAt(image, 60, 40), kGreen);
    EXPECT_EQ(PixelAt(image, 12, 12), kWhite) << "outside the ellipse";

    QString why;
    // An empty file declares neither a placeable box nor a window extent.
    EXPECT_TRUE(Render(WmfBuilder().Plain(), &why).isNull()) << "no size at all";
    EXPECT_FALSE(why.isEmpty());
}

TEST(Metafile, WindowMapsOntoTheFrame)
{
    // A window twice the box's size halves every coordinate; a moved origin
    // shifts them.
    WmfBuilder b = PenAndBrush();
    // Origin (-100, -50) and extent 400 by 200 onto a 200 by 100 frame: every coordinate halves
    // once the origin is subtracted.
    b.Record(kSetWindowOrg, {-50, -100}).Record(kSetWindowExt, {200, 400});
    b.Record(kRectangle, {50, 100, -50, -100}); // bottom right top left
    const QImage image = Render(b.Placeable(0, 0, 200, 100, 96));
    // Left -100 and right 100 map to 0 and 100, top -50 and bottom 50 to 0 and 50; the bounds
    // include both end pixels, hence 101 by 51.
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 101, 51));
}

TEST(Metafile, LinesPolygonsAndPiesDrawWithTheSelectedObjects)
{
    WmfBuilder b = PenAndBrush();
    // These points are y first: a line along row 5 from column 5 to column 195.
    b.Record(kMoveTo, {5, 5}).Record(kLineTo, {5, 195});
    // A count, then x, y pairs: (10, 20), (10, 60), (30, 60); (10, 40) lies on the first segment.
    b.Record(kPolyline, {3, 10, 20, 10, 60, 30, 60});
    // A triangle (100, 20), (140, 20), (120, 60), with (120, 30) inside it.
    b.Record(kPolygon, {3, 100, 20, 140, 20, 120, 60});
    // A square with a square hole: alternate filling leaves the hole white.
    b.Record(kSetPolyFillMode, {1});
    // Two polygons of four points each: the outer square (150, 10) to (190, 50) and the inner one
    // (160, 20) to (180, 40).
    b.Record(kPolyPolygon,
             {2, 4, 4, 150, 10, 190, 10, 190, 50, 150, 50, 160, 20, 180, 20, 180, 40, 160, 40});
    b.Record(kDeleteObject, {1}); // the selected brush stays in use
    // The pie's box is left 10, top 60, right 60, bottom 100; both radial points lie on row 80,
    // the box's middle, so the pie is half of the circle of radius 25 around (35, 80).
    b.Record(kPie, {80, 60, 80, 10, 100, 60, 60, 10});
    const QImage image = Render(b.Placeable(0, 0, 200, 100, 96));
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(PixelAt(image, 100, 5), kRed) << "line";
    EXPECT_EQ(PixelAt(image, 10, 40), kRed) << "polyline";
    EXPECT_EQ(PixelAt(image, 120, 30), kGreen) << "polygon inside";
    EXPECT_EQ(PixelAt(image, 155, 30), kGreen) << "ring";
    EXPECT_EQ(PixelAt(image, 170, 30), kWhite) << "hole";
    EXPECT_EQ(PixelAt(image, 25, 85), kGreen) << "pie: the lower half of the circle";
    EXPECT_EQ(PixelAt(image, 35, 65), kWhite) << "pie: not the upper half";
}

TEST(Metafile, TextIsWrittenInTheTextColourBelowItsAnchor)
{
    WmfBuilder b;
    b.Record(kSetBkMode, {1});
    b.Record(kSetTextColor, {WmfBuilder::Lo(kBlue), WmfBuilder::Hi(kBlue)});
    b.RecordBytes(kTextOut, QByteArray("\x02\x00"
                                       "HH"
                                       "\x1E\x00\x28\x00",
                                       8)); // y 30, x 40
    const QImage image = Render(b.Placeable(0, 0, 200, 100, 96));
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // The anchor is at x 40; the first glyph may start a few pixels right of it.
    EXPECT_GE(ink.left(), 40);
    EXPECT_LT(ink.left(), 44);
    EXPECT_GE(ink.top(), 30);
    // The text may be smoothed: its strongest pixel is blue blended toward
    // white, whatever font the machine offers.
    QColor darkest = Qt::white;
    // The darkest pixel is judged by red alone, which rises together with green as blue text
    // blends toward white.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (image.pixelColor(x, y).red() < darkest.red())
                darkest = image.pixelColor(x, y);
    EXPECT_LT(darkest.red(), 128);
    // Equal red and green with full blue can only be a mix of pure blue and white.
    EXPECT_EQ(darkest.red(), darkest.green());
    EXPECT_EQ(darkest.blue(), 255);
}

TEST(Metafile, DamagedFilesAreRefusedWithAReason)
{
    const QByteArray good =
        PenAndBrush().Record(kRectangle, {90, 190, 10, 10}).Placeable(0, 0, 200, 100, 96);
    ASSERT_FALSE(Render(good).isNull());
    // Every proper prefix of the valid file, the empty one included, must be refused.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        QString why;
        EXPECT_TRUE(Render(good.left(cut), &why).isNull()) << "cut at " << cut;
        EXPECT_FALSE(why.isEmpty());
    }

    struct Case
    {
        QByteArray data;
        const char* says;
    };
    QByteArray zeroSizedRecord = good;
    // Records start after the 22-byte placeable and the 18-byte plain header; zeroing the low byte
    // of the first record's size, 8 words, makes that size 0.
    zeroSizedRecord[22 + 18] = 0; // the first record's size
    QByteArray overlongRecord = good;
    // The third byte of the size is the low byte of its high word, so the record claims far more
    // words than the file holds.
    overlongRecord[22 + 18 + 2] = 0x7F;
    // Each says is a fragment the reason must contain; the last three cases give zero units per
    // inch, 32000 units at one unit an inch, and a box of width 0.
    const Case kCases[] = {
        {zeroSizedRecord, "损坏"},
        {overlongRecord, "损坏"},
        {PenAndBrush().Placeable(0, 0, 200, 100, 0), "尺寸"},
        {PenAndBrush().Placeable(0, 0, 32000, 32000, 1), "太大"},
        {PenAndBrush().Placeable(0, 0, 0, 100, 96), "尺寸"},
    };
    for (const Case& c : kCases) {
        QString why;
        EXPECT_TRUE(Render(c.data, &why).isNull()) << c.says;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
    }
}

// Flipped bytes anywhere must give either a refusal or a picture within the
// limits, never a crash or a hang.
TEST(Metafile, CorruptedBytesNeverBreakThePlayer)
{
    WmfBuilder b = PenAndBrush(3);
    b.Record(kPolyPolygon, {2, 3, 3, 10, 10, 50, 10, 30, 40, 60, 60, 90, 60, 70, 90});
    b.Record(kPie, {80, 60, 80, 10, 100, 60, 60, 10});
    b.RecordBytes(kTextOut, QByteArray("\x03\x00"
                                       "abc\0"
                                       "\x1E\x00\x28\x00",
                                       10));
    const QByteArray good = b.Placeable(0, 0, 120, 100, 96);
    // A fixed seed flips the same bytes on every run, so a failing round can be reproduced.
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray data = good;
        // One to six bytes per round, each replaced at a random offset by a random value, which
        // may equal the old byte.
        const int flips = 1 + static_cast<int>(random.bounded(6));
        for (int k = 0; k < flips; ++k)
            data[random.bounded(static_cast<int>(data.size()))] = char(random.bounded(256));
        QString why;
        constexpr qint64 kPixels = 1 << 20;
        // Tighter limits than the application's: 2048 a side and 2^20 pixels, which every returned
        // image must respect.
        const QImage image = RenderWindowsMetafile(data, 2048, kPixels, &why);
        if (image.isNull())
            EXPECT_FALSE(why.isEmpty());
        else
            EXPECT_LE(qint64(image.width()) * image.height(), kPixels);
    }
}

namespace {

// A bitmap record declaring a picture of width x height pixels in 8-bit
// run-length code that ends at once: a few bytes for any size.
QByteArray StretchDibDeclaring(int width, int height, int destSide)
{
    QByteArray params;
    auto word = [&](int w) {
        params.append(char(w & 0xFF));
        params.append(char((w >> 8) & 0xFF));
    };
    // Width and height each appear twice: masked to 15 bits among the first eleven words, and as
    // 32-bit values split into low and high words in the second list.
    for (int w :
         {0x0020, 0x00CC, 0, height & 0x7FFF, width & 0x7FFF, 0, 0, destSide, destSide, 0, 0})
        word(w);
    for (int w : {40,
                  0,
                  width & 0xFFFF,
                  width >> 16,
                  height & 0xFFFF,
                  height >> 16,
                  1,
                  8,
                  1,
                  0,
                  4,
                  0,
                  0,
                  0,
                  0,
                  0,
                  2,
                  0,
                  0,
                  0})
        word(w);
    params.append(QByteArray("\x00\x00\xFF\x00\xFF\xFF\xFF\x00\x00\x01", 10));
    return params;
}

} // namespace

// The work one file may cause is bounded: shapes count the pixels they can
// touch and their size on the frame, bitmaps their own pixels, and every
// record counts; a file that asks for more is refused with a reason.
TEST(Metafile, AFileThatAsksForTooMuchWorkIsRefused)
{
    constexpr int kMax = 32767;
    WmfBuilder ellipses = PenAndBrush();
    // A 1 by 1 window extent scales the ±32767 coordinates far beyond the 1000 by 1000 frame, so
    // each of the 2200 ellipses claims a huge area.
    ellipses.Record(kSetWindowExt, {1, 1});
    for (int i = 0; i < 2200; ++i)
        ellipses.Record(kEllipse, {kMax, kMax, -kMax, -kMax});
    // The pen width is the largest positive 16-bit value.
    WmfBuilder wideArcs = PenAndBrush(kMax);
    for (int i = 0; i < 2200; ++i)
        wideArcs.Record(0x0817, {0, 0, 100, 100, 900, 900, 100, 100});
    WmfBuilder bitmaps;
    // Each record declares 8192 × 4096 = 33,554,432 pixels in only a few bytes.
    for (int i = 0; i < 2; ++i)
        bitmaps.RecordBytes(0x0F43, StretchDibDeclaring(8192, 4096, 1000));
    WmfBuilder records;
    // 2^20 + 1 records of one parameter each, too many even though each one is cheap.
    for (int i = 0; i < (1 << 20) + 1; ++i)
        records.Record(kSetBkMode, {1});
    struct Case
    {
        const char* what;
        QByteArray data;
        const char* says;
    };
    const Case kCases[] = {
        {"huge ellipses", ellipses.Placeable(0, 0, 1000, 1000, 96), "太多"},
        {"arcs with the widest pen", wideArcs.Placeable(0, 0, 1000, 1000, 96), "太多"},
        {"bitmaps declaring huge pictures", bitmaps.Placeable(0, 0, 1000, 1000, 96), "太多"},
        {"more records than any drawing needs", records.Placeable(0, 0, 100, 100, 96), "记录太多"},
    };
    for (const Case& c : kCases) {
        QString why;
        EXPECT_TRUE(Render(c.data, &why).isNull()) << c.what;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << c.what << ": " << why.toStdString();
    }

    // A busy drawing of ordinary shapes stays well inside the budget.
    WmfBuilder busy = PenAndBrush();
    // 20000 rectangles, each within 190 by 390 pixels of the 400 by 200 frame, must still render.
    for (int i = 0; i < 20000; ++i)
        busy.Record(kRectangle, {10 + i % 180, 10 + i % 380, i % 180, i % 380});
    EXPECT_FALSE(Render(busy.Placeable(0, 0, 400, 200, 96)).isNull());
}

// A new object takes the lowest empty slot, also after many have been made
// and deleted.
TEST(Metafile, ANewObjectTakesTheLowestEmptySlot)
{
    WmfBuilder b;
    // The header declares eight slots, enough for slot 6 used below.
    b.Objects(8);
    for (int i = 0; i < 6; ++i) // slots 0-5: brushes of no use
        b.Record(kCreateBrush, {1, 0, 0, 0});
    // Slot 1 is deleted twice; deleting the already empty slot must change nothing, so slots 1 and
    // 4 end up empty.
    b.Record(kDeleteObject, {4}).Record(kDeleteObject, {1}).Record(kDeleteObject, {1});
    b.Record(kCreateBrush, {0, WmfBuilder::Lo(kGreen), WmfBuilder::Hi(kGreen), 0}); // slot 1
    b.Record(kCreatePen, {0, 0, 0, WmfBuilder::Lo(kRed), WmfBuilder::Hi(kRed)});    // slot 4
    b.Record(kCreateBrush, {0, WmfBuilder::Lo(kBlue), WmfBuilder::Hi(kBlue), 0});   // slot 6
    b.Record(kSelectObject, {1}).Record(kSelectObject, {4});
    // Left 10 to right 40: the pen edge at (10, 20) is red and the inside at (25, 25) green.
    b.Record(kRectangle, {40, 40, 10, 10});
    // Only the brush changes, to blue from slot 6; the red pen stays selected.
    b.Record(kSelectObject, {6}).Record(kRectangle, {40, 90, 10, 60});
    const QImage image = Render(b.Placeable(0, 0, 100, 50, 96));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(PixelAt(image, 10, 20), kRed);
    EXPECT_EQ(PixelAt(image, 25, 25), kGreen);
    EXPECT_EQ(PixelAt(image, 75, 25), kBlue);
}
