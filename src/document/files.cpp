#include "document/files.h"

#include "document/wmf_player.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cstdlib>

namespace lanqing {

namespace {

constexpr qint64 kMaxFileBytes = qint64(600) << 20;
constexpr int kAllocationLimitMb = 600;

const QString kDamaged = QStringLiteral("文件已损坏或不完整。");

quint16 U16At(const QByteArray& d, qsizetype at)
{
    return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8);
}

quint32 U32At(const QByteArray& d, qsizetype at)
{
    return U16At(d, at) | quint32(U16At(d, at + 2)) << 16;
}

bool FitsLimits(qint64 width, qint64 height, qint64 maxPixels)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= maxPixels;
}

// The bitmap reader fills missing rows with black rather than failing, so a
// cut-off file is caught here, from the header, before anything is decoded.
QString CheckBitmap(const QByteArray& d, qint64 maxPixels)
{
    if (d.size() < 26)
        return kDamaged;
    const quint32 pixelsAt = U32At(d, 10);
    const quint32 headerSize = U32At(d, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = U16At(d, 18);
        height = U16At(d, 20);
        bits = U16At(d, 24);
    } else if (headerSize >= 40 && d.size() >= 54) {
        width = qint32(U32At(d, 18));
        height = std::abs(qint64(qint32(U32At(d, 22))));
        bits = U16At(d, 28);
        compression = U32At(d, 30);
    } else {
        return kDamaged;
    }
    if (width <= 0 || height <= 0 || bits == 0 || bits > 32)
        return kDamaged;
    if (!FitsLimits(width, height, maxPixels))
        return TooLarge(width, height);
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    const qint64 rowBytes = (qint64(bits) * width + 31) / 32 * 4;
    const qint64 needed = pixelsAt + (uncompressed ? rowBytes * height : 1);
    return needed > d.size() ? kDamaged : QString();
}

// A cut-off JPEG decodes without complaint, grey where the data ends; its
// end-of-image marker is missing after the last scan.
QString CheckJpeg(const QByteArray& d)
{
    const qsizetype lastScan = d.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    if (lastScan < 0 || d.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan) < 0)
        return kDamaged;
    return {};
}

QImage Decode(const QByteArray& data, const char* format, qint64 maxPixels, QString* why)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid() && !FitsLimits(size.width(), size.height(), maxPixels)) {
        *why = TooLarge(size.width(), size.height());
        return {};
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *why = kDamaged;
        return {};
    }
    return FlattenOnWhite(picture);
}

QImage DecodeContent(const QByteArray& data, qint64 maxPixels, QString* why)
{
    if (LooksLikeWindowsMetafile(data))
        return RenderWindowsMetafile(data, kMaxPictureSide, maxPixels, why);
    if (data.startsWith("BM")) {
        *why = CheckBitmap(data, maxPixels);
        return why->isEmpty() ? Decode(data, "bmp", maxPixels, why) : QImage();
    }
    if (data.startsWith("\xFF\xD8\xFF")) {
        *why = CheckJpeg(data);
        return why->isEmpty() ? Decode(data, "jpeg", maxPixels, why) : QImage();
    }
    if (data.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return Decode(data, "ico", maxPixels, why);
    *why = QStringLiteral("不是可以识别的图像格式（BMP、JPEG、ICO、WMF）。");
    return {};
}

} // namespace

// Transparent parts of icons and pasted pictures show the white canvas.
QImage FlattenOnWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    return flat;
}

QString TooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("图像太大（%1 × %2）。").arg(width).arg(height);
}

QString CannotOpen(const QString& path, const QString& why)
{
    return QStringLiteral("无法打开文件“%1”：%2").arg(path, why);
}

QStringList DialogFilters(const QString& barFilter)
{
    const QStringList parts = barFilter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        entries.append(description.contains(pattern)
                           ? description
                           : QStringLiteral("%1 (%2)").arg(description, pattern));
    }
    return entries;
}

QImage LoadPicture(const QString& path, QString* error, qint64 maxPixels)
{
    QString why;
    auto fail = [&] {
        if (error)
            *error = CannotOpen(path, why);
        return QImage();
    };
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("文件不存在。");
        return fail();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return fail();
    }
    if (file.size() > kMaxFileBytes) {
        why = QStringLiteral("文件太大。");
        return fail();
    }
    const QImage picture =
        DecodeContent(file.readAll(), std::min(maxPixels, kMaxPicturePixels), &why);
    return picture.isNull() ? fail() : picture;
}

QImage DecodeDib(const QByteArray& dib, qint64 maxPixels)
{
    if (dib.size() < 16)
        return {};
    const quint32 headerSize = U32At(dib, 0);
    int bits = 0, colours = 0, entry = 4, masks = 0;
    if (headerSize == 12) {
        bits = U16At(dib, 10);
        entry = 3;
    } else if (headerSize >= 40 && dib.size() >= 40) {
        bits = U16At(dib, 14);
        colours = static_cast<int>(std::min<quint32>(U32At(dib, 32), 256));
        masks = (U32At(dib, 16) == 3 && headerSize == 40) ? 12 : 0;
    } else {
        return {};
    }
    if (colours == 0 && bits <= 8)
        colours = 1 << bits;
    const qint64 pixelsAt = 14 + qint64(headerSize) + masks + qint64(colours) * entry;
    QByteArray file("BM");
    for (const quint32 v : {quint32(14 + dib.size()), quint32(0), quint32(pixelsAt)})
        for (int b = 0; b < 4; ++b)
            file.append(char((v >> (8 * b)) & 0xFF));
    file.append(dib);
    QString why = CheckBitmap(file, maxPixels);
    return why.isEmpty() ? Decode(file, "bmp", maxPixels, &why) : QImage();
}

bool SavePictureBmp(const QImage& picture, const QString& path, QString* error)
{
    QSaveFile file(path);
    QImageWriter writer(&file, "bmp");
    const bool ok = file.open(QIODevice::WriteOnly) && writer.write(picture) && file.commit();
    if (!ok && error)
        *error = QStringLiteral("无法保存文件“%1”：%2")
                     .arg(path, file.error() != QFileDevice::NoError ? file.errorString()
                                                                     : writer.errorString());
    return ok;
}

} // namespace lanqing
