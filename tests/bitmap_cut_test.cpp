#include "document/files.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

QByteArray BitmapOf(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    image = image.convertToFormat(format);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return data;
}

// A 4-bit bitmap (which Qt does not write): 16 grey levels, each row a
// pixel a nibble, padded to whole 4-byte words.
QByteArray FourBitBitmap(int width, int height)
{
    const int rowBytes = (width * 4 + 31) / 32 * 4;
    const int pixelsAt = 14 + 40 + 16 * 4;
    QByteArray d;
    auto u16 = [&](int v) { d.append(char(v & 255)).append(char((v >> 8) & 255)); };
    auto u32 = [&](qint64 v) {
        u16(int(v & 0xFFFF));
        u16(int((v >> 16) & 0xFFFF));
    };
    d.append("BM");
    u32(pixelsAt + qint64(rowBytes) * height);
    u32(0);
    u32(pixelsAt);
    u32(40);
    u32(width);
    u32(height);
    u16(1);
    u16(4);
    for (int i = 0; i < 6; ++i)
        u32(i == 2 ? qint64(rowBytes) * height : 0);
    for (int i = 0; i < 16; ++i)
        u32(i * 0x111111);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < rowBytes; ++i)
            d.append(char(i < (width + 1) / 2 ? (y * 16 + i) % 256 : 0));
    return d;
}

} // namespace

// The bitmap reader pads a short file with black instead of failing: a file
// that lacks even its last byte is refused as damaged, whatever its row padding.
TEST(CutBitmap, AFewMissingBytesAreRefusedAsDamage)
{
    struct Case
    {
        int width, height;
        QImage::Format format;
        int cut;
    };
    const Case kCases[] = {
        {50, 40, QImage::Format_RGB32, 1},
        {50, 40, QImage::Format_RGB32, 3},
        {33, 7, QImage::Format_RGB32, 1},
        {33, 7, QImage::Format_RGB32, 2},
        {20, 9, QImage::Format_ARGB32, 1},
        {20, 9, QImage::Format_ARGB32, 4},
        {64, 3, QImage::Format_Mono, 1},
        // Rows that end short of a 4-byte word: 33 pixels of 8 bits take 36
        // bytes, of 1 bit 8 bytes; 5 pixels of 4 bits take 4 bytes.
        {33, 7, QImage::Format_Indexed8, 1},
        {33, 7, QImage::Format_Indexed8, 3},
        {33, 7, QImage::Format_Mono, 1},
        {33, 7, QImage::Format_Mono, 12},
        {5, 9, QImage::Format_Invalid, 1},
        {5, 9, QImage::Format_Invalid, 8},
    };
    QTemporaryDir dir;
    for (const Case& c : kCases) {
        const QByteArray whole = c.format == QImage::Format_Invalid
                                     ? FourBitBitmap(c.width, c.height)
                                     : BitmapOf(c.width, c.height, c.format);
        const QString path = dir.filePath(QStringLiteral("cut.bmp"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole.left(whole.size() - c.cut));
        f.close();
        QString error;
        EXPECT_TRUE(LoadPicture(path, &error).isNull())
            << c.width << " x " << c.height << " less " << c.cut << " bytes";
        EXPECT_TRUE(error.contains(QStringLiteral("损坏"))) << error.toStdString();

        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(whole);
        f.close();
        EXPECT_EQ(LoadPicture(path, &error).size(), QSize(c.width, c.height))
            << "the whole file reads";
    }
}
