#include "app/icon_cache.h"

#include "accessories/maker_info.h"
#include "app/icon_painting.h"
#include "app/icons.h"
#include "platform/file_system.h"
#include "state/drawing_state.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>

namespace lanqing {

namespace {

const QByteArray kMagic("lanqing palette pictures\n");
// Far more than a palette's pictures take; a larger file is not one of ours.
constexpr qint64 kMaxCacheBytes = qint64(4) << 20;

// The program's version and its file's size and time: a rebuilt program
// draws its pictures anew.
QByteArray BuildKey()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QStringLiteral("%1 %2 %3")
        .arg(ProgramVersion)
        .arg(program.size())
        .arg(program.lastModified().toMSecsSinceEpoch())
        .toUtf8();
}

void WritePicture(QDataStream& out, const QImage& image)
{
    out << qint32(image.format()) << qint32(image.width()) << qint32(image.height());
    const int rowBytes = (image.width() * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
}

// Only the sizes a palette picture has are accepted: null, 16 x 16 or 32 x
// 32, in a 32-bit format.
std::optional<QImage> ReadPicture(QDataStream& in, int side)
{
    qint32 format = 0, width = 0, height = 0;
    in >> format >> width >> height;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    if (format == QImage::Format_Invalid && width == 0 && height == 0)
        return QImage();
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats || width != side ||
        height != side)
        return std::nullopt;
    QImage image(side, side, static_cast<QImage::Format>(format));
    if (image.isNull() || image.depth() != 32)
        return std::nullopt;
    for (int y = 0; y < side; ++y)
        if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), side * 4) != side * 4)
            return std::nullopt;
    return image;
}

} // namespace

std::vector<ButtonPictures> DrawPalettePictures(int palette)
{
    std::vector<ButtonPictures> pictures;
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        const int tool = ToolNumber(b, palette);
        pictures.push_back({PaletteIconImage(tool, 1), PaletteIconImage(tool, 2)});
    }
    return pictures;
}

QByteArray EncodePalettePictures(const std::vector<ButtonPictures>& pictures, const QByteArray& key)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << qint32(pictures.size());
    for (const ButtonPictures& p : pictures) {
        WritePicture(out, p.one);
        WritePicture(out, p.two);
    }
    QByteArray data = kMagic;
    QDataStream head(&data, QIODevice::Append);
    head.setVersion(QDataStream::Qt_6_0);
    const QByteArray compressed = qCompress(body);
    head << key << quint16(qChecksum(compressed)) << compressed;
    return data;
}

std::optional<std::vector<ButtonPictures>> DecodePalettePictures(const QByteArray& data,
                                                                 const QByteArray& key)
{
    if (!data.startsWith(kMagic))
        return std::nullopt;
    QDataStream head(data.mid(kMagic.size()));
    head.setVersion(QDataStream::Qt_6_0);
    QByteArray storedKey, compressed;
    quint16 checksum = 0;
    head >> storedKey >> checksum >> compressed;
    if (head.status() != QDataStream::Ok || !head.atEnd() || storedKey != key ||
        checksum != qChecksum(compressed))
        return std::nullopt;
    const QByteArray body = qUncompress(compressed);
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count != kButtonsPerPalette)
        return std::nullopt;
    std::vector<ButtonPictures> pictures;
    for (int b = 0; b < count; ++b) {
        const std::optional<QImage> one = ReadPicture(in, kIconSide);
        const std::optional<QImage> two = one ? ReadPicture(in, 2 * kIconSide) : std::nullopt;
        if (!two || one->isNull() != two->isNull())
            return std::nullopt;
        pictures.push_back({*one, *two});
    }
    if (!in.atEnd())
        return std::nullopt;
    return pictures;
}

QString PaletteCacheFile(const QString& folder, int palette)
{
    return QDir(folder).filePath(QStringLiteral("palette-%1.pictures").arg(palette));
}

std::vector<ButtonPictures> PalettePictures(int palette, const QString& folder)
{
    const QString path = PaletteCacheFile(folder, palette);
    const QByteArray key = BuildKey();
    QFile file(path);
    if (!folder.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= kMaxCacheBytes) {
        if (auto cached = DecodePalettePictures(file.read(kMaxCacheBytes), key))
            return std::move(*cached);
    }
    std::vector<ButtonPictures> pictures = DrawPalettePictures(palette);
    // Keeping them is a courtesy: a folder that cannot be written costs
    // only the drawing next time.
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        const QByteArray data = EncodePalettePictures(pictures, key);
        WriteFileWhole(
            path, [&](QIODevice& out) { return out.write(data) == data.size(); },
            ExistingName::Replace, false);
    }
    return pictures;
}

std::vector<QIcon> PaletteButtonIcons(int palette)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const std::vector<ButtonPictures> pictures = PalettePictures(palette, folder);
    std::vector<QIcon> icons(1);
    for (const ButtonPictures& p : pictures)
        icons.push_back(TwoScaleIcon([&p](int scale) { return scale == 1 ? p.one : p.two; }));
    return icons;
}

} // namespace lanqing
