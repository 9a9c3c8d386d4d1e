#include "app/icon_cache.h"

#include "accessories/maker_info.h"
#include "app/icon_painting.h"
#include "app/icons.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"
#include "state/drawing_state.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <unistd.h>

namespace lanqing {

namespace {

// The pictures are stored as they are, not compressed: a few hundred
// kilobytes read faster than they inflate.
const QByteArray kMagic("lanqing palette pictures 2\n");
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

// A damaged file is told by this digest of its pictures.
quint64 Digest(QByteArrayView body)
{
    return quint64(qHash(body, 0));
}

void WritePicture(QDataStream& out, const QImage& image)
{
    out << qint32(image.format()) << qint32(image.width()) << qint32(image.height());
    const int rowBytes = (image.width() * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
}

// Reads in place what QDataStream wrote (big-endian numbers, byte blocks
// after their length), so that the file's bytes are not copied on the way.
class Cursor
{
  public:
    explicit Cursor(QByteArrayView data) : data_(data) {}

    template <class T> bool Number(T* value)
    {
        if (data_.size() - at_ < qsizetype(sizeof(T)))
            return false;
        *value = qFromBigEndian<T>(data_.data() + at_);
        at_ += qsizetype(sizeof(T));
        return true;
    }
    bool Block(QByteArrayView* block)
    {
        quint32 size = 0;
        if (!Number(&size) || size == 0xFFFFFFFFu || data_.size() - at_ < qsizetype(size))
            return false;
        *block = data_.sliced(at_, qsizetype(size));
        at_ += qsizetype(size);
        return true;
    }
    bool Bytes(void* to, qsizetype count)
    {
        if (data_.size() - at_ < count)
            return false;
        std::memcpy(to, data_.data() + at_, size_t(count));
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == data_.size(); }

  private:
    QByteArrayView data_;
    qsizetype at_ = 0;
};

// Only null pictures and pictures of the expected size in a 32-bit format
// are accepted.
std::optional<QImage> ReadPicture(Cursor& in, QSize size)
{
    qint32 format = 0, width = 0, height = 0;
    if (!in.Number(&format) || !in.Number(&width) || !in.Number(&height))
        return std::nullopt;
    if (format == QImage::Format_Invalid && width == 0 && height == 0)
        return QImage();
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats ||
        QSize(width, height) != size)
        return std::nullopt;
    QImage image(size, static_cast<QImage::Format>(format));
    if (image.isNull() || image.depth() != 32)
        return std::nullopt;
    const int rowBytes = size.width() * 4;
    for (int y = 0; y < size.height(); ++y)
        if (!in.Bytes(image.scanLine(y), rowBytes))
            return std::nullopt;
    return image;
}

} // namespace

QByteArray EncodePictures(const std::vector<QImage>& pictures, const QByteArray& key)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << qint32(pictures.size());
    for (const QImage& picture : pictures)
        WritePicture(out, picture);
    QByteArray data = kMagic;
    QDataStream head(&data, QIODevice::Append);
    head.setVersion(QDataStream::Qt_6_0);
    head << key << Digest(body) << body;
    return data;
}

std::optional<std::vector<QImage>> DecodePictures(const QByteArray& data, const QByteArray& key,
                                                  const std::vector<QSize>& sizes)
{
    if (!data.startsWith(kMagic))
        return std::nullopt;
    Cursor head(QByteArrayView(data).sliced(kMagic.size()));
    QByteArrayView storedKey, body;
    quint64 digest = 0;
    if (!head.Block(&storedKey) || !head.Number(&digest) || !head.Block(&body) || !head.AtEnd() ||
        storedKey != key || digest != Digest(body))
        return std::nullopt;
    Cursor in(body);
    qint32 count = 0;
    if (!in.Number(&count) || count != qint32(sizes.size()))
        return std::nullopt;
    std::vector<QImage> pictures;
    for (const QSize size : sizes) {
        std::optional<QImage> picture = ReadPicture(in, size);
        if (!picture)
            return std::nullopt;
        pictures.push_back(std::move(*picture));
    }
    if (!in.AtEnd())
        return std::nullopt;
    return pictures;
}

QString PictureCacheFile(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".pictures"));
}

QString PictureCacheFolder()
{
    return CacheFolder();
}

std::vector<QImage> KeptPictures(const QString& folder, const QString& name,
                                 const std::vector<QSize>& sizes,
                                 const std::function<std::vector<QImage>()>& draw)
{
    const QString path = PictureCacheFile(folder, name);
    const QByteArray key = BuildKey();
    // Only an ordinary file is read: a pipe or a device planted in the cache
    // folder would keep the window from ever appearing.
    const int fd = folder.isEmpty() ? -1 : OpenRegularFile(path, kMaxCacheBytes);
    QFile file;
    if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // Read where the file lies in memory rather than copied out of it.
        const qint64 size = file.size();
        const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
        const QByteArray data =
            mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size)
                   : file.read(kMaxCacheBytes);
        if (auto kept = DecodePictures(data, key, sizes))
            return std::move(*kept);
    } else if (fd >= 0) {
        ::close(fd);
    }
    std::vector<QImage> pictures = draw();
    // Keeping them is a courtesy: a folder that cannot be written costs
    // only the drawing next time, and what is not an ordinary file stays.
    if (!folder.isEmpty() && MakeFolder(folder)) {
        const QByteArray data = EncodePictures(pictures, key);
        WriteFileWhole(
            path, [&](QIODevice& out) { return out.write(data) == data.size(); },
            ExistingName::Replace, false);
    }
    return pictures;
}

std::vector<ButtonPictures> DrawPalettePictures(int palette)
{
    std::vector<ButtonPictures> pictures;
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        const int tool = ToolNumber(b, palette);
        pictures.push_back({PaletteIconImage(tool, 1), PaletteIconImage(tool, 2)});
    }
    return pictures;
}

std::vector<ButtonPictures> PalettePictures(int palette, const QString& folder)
{
    std::vector<QSize> sizes;
    for (int b = 1; b <= kButtonsPerPalette; ++b)
        sizes.insert(sizes.end(),
                     {QSize(kIconSide, kIconSide), QSize(2 * kIconSide, 2 * kIconSide)});
    const std::vector<QImage> kept =
        KeptPictures(folder, QStringLiteral("palette-%1").arg(palette), sizes, [palette] {
            std::vector<QImage> flat;
            for (const ButtonPictures& p : DrawPalettePictures(palette))
                flat.insert(flat.end(), {p.one, p.two});
            return flat;
        });
    std::vector<ButtonPictures> pictures;
    for (std::size_t i = 0; i + 1 < kept.size(); i += 2)
        pictures.push_back({kept[i], kept[i + 1]});
    return pictures;
}

std::vector<QIcon> PaletteButtonIcons(int palette)
{
    const std::vector<ButtonPictures> pictures = PalettePictures(palette, PictureCacheFolder());
    std::vector<QIcon> icons(1);
    for (const ButtonPictures& p : pictures)
        icons.push_back(TwoScaleIcon([&p](int scale) { return scale == 1 ? p.one : p.two; }));
    return icons;
}

} // namespace lanqing
