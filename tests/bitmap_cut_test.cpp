#include "document/files.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

QByteArray BitmapOf(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return data;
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
        {50, 40, QImage::Format_RGB32, 1}, {50, 40, QImage::Format_RGB32, 3},
        {33, 7, QImage::Format_RGB32, 1},  {33, 7, QImage::Format_RGB32, 2},
        {20, 9, QImage::Format_ARGB32, 1}, {20, 9, QImage::Format_ARGB32, 4},
        {64, 3, QImage::Format_Mono, 1},
    };
    QTemporaryDir dir;
    for (const Case& c : kCases) {
        const QByteArray whole = BitmapOf(c.width, c.height, c.format);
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
