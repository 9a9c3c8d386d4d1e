#include "document/files.h"

#include "document/bitmap_io.h"
#include "document/files_checks.h"
#include "document/wmf_player.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace lanqing {

namespace {

constexpr qint64 kMaxFileBytes = qint64(600) << 20;
constexpr int kAllocationLimitMb = 600;

const QString& kDamaged = kDamagedPicture;

quint16 U16At(const QByteArray& d, qsizetype at)
{
    return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8);
}

quint32 U32At(const QByteArray& d, qsizetype at)
{
    return U16At(d, at) | quint32(U16At(d, at + 2)) << 16;
}

// The bitmap reader fills missing rows with black rather than failing, so a
// cut-off file is caught here, from the header, before anything is decoded.
// `d` holds at least the first 54 bytes of a file of `fileSize` bytes, or the
// whole file when it is shorter.
QString CheckBitmap(const QByteArray& d, qint64 fileSize, qint64 maxPixels)
{
    if (fileSize < 26 || d.size() < std::min<qint64>(fileSize, 54))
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
    } else if (headerSize >= 40 && fileSize >= 54) {
        width = qint32(U32At(d, 18));
        height = std::abs(qint64(qint32(U32At(d, 22))));
        bits = U16At(d, 28);
        compression = U32At(d, 30);
    } else {
        return kDamaged;
    }
    if (width <= 0 || height <= 0 || bits == 0 || bits > 32)
        return kDamaged;
    if (!FitsPictureLimits(width, height, maxPixels))
        return TooLarge(width, height);
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    const qint64 rowBytes = (qint64(bits) * width + 31) / 32 * 4;
    const qint64 needed = pixelsAt + (uncompressed ? rowBytes * height : 1);
    return needed > fileSize ? kDamaged : QString();
}

// Cut-off PNG and GIF files decode without complaint, the missing rows
// transparent or black; both formats end with a marker of their own. A PNG's
// chunks are walked for that marker, weighing its compressed text on the way.
QString CheckPng(const QByteArray& d)
{
    return CheckPngChunks(d);
}

// Zero bytes after the trailer are padding, not damage.
QString CheckGif(const QByteArray& d)
{
    qsizetype end = d.size();
    while (end > 0 && d[end - 1] == '\0')
        --end;
    return end > 0 && d[end - 1] == ';' ? QString() : kDamaged;
}

QImage Decode(QIODevice& device, const char* format, qint64 maxPixels, QString* why)
{
    QImageReader reader(&device, format);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid() && !FitsPictureLimits(size.width(), size.height(), maxPixels)) {
        *why = TooLarge(size.width(), size.height());
        return {};
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *why = kDamaged;
        return {};
    }
    // An icon's directory may give another size than the picture it holds.
    if (!FitsPictureLimits(picture.width(), picture.height(), maxPixels)) {
        *why = TooLarge(picture.width(), picture.height());
        return {};
    }
    return FlattenOnWhite(picture);
}

QImage Decode(const QByteArray& data, const char* format, qint64 maxPixels, QString* why)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return Decode(buffer, format, maxPixels, why);
}

} // namespace

QImage DecodePicture(const QByteArray& data, qint64 maxPixels, QString* why)
{
    if (LooksLikeWindowsMetafile(data))
        return RenderWindowsMetafile(data, kMaxPictureSide, maxPixels, why);
    if (data.startsWith("BM")) {
        *why = CheckBitmap(data, data.size(), maxPixels);
        return why->isEmpty() ? Decode(data, "bmp", maxPixels, why) : QImage();
    }
    if (data.startsWith("\xFF\xD8\xFF")) {
        *why = CheckJpeg(data, maxPixels);
        return why->isEmpty() ? Decode(data, "jpeg", maxPixels, why) : QImage();
    }
    if (data.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return Decode(data, "ico", maxPixels, why);
    if (data.startsWith("\x89PNG\r\n\x1A\n")) {
        *why = CheckPng(data);
        return why->isEmpty() ? Decode(data, "png", maxPixels, why) : QImage();
    }
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) {
        *why = CheckGif(data);
        return why->isEmpty() ? Decode(data, "gif", maxPixels, why) : QImage();
    }
    *why = QStringLiteral("不是可以识别的图像格式（BMP、JPEG、ICO、WMF、PNG、GIF）。");
    return {};
}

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

namespace {

// Folders, pipes and devices are refused before they are opened: a pipe
// would block the program, and a device may never end.
QString Refusal(const QString& path, int error)
{
    switch (error) {
    case EINVAL:
        return QStringLiteral("文件名无效。");
    case ENOENT:
        return QStringLiteral("文件不存在。");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是图像文件。");
    case ENODEV:
        return QStringLiteral("这是一个%1，不是普通文件。").arg(KindName(KindOf(path)));
    case EFBIG:
        return QStringLiteral("文件太大。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读取权限。");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Some files (those of /proc) report no size and go on and on: the bytes are
// counted as they come.
QByteArray ReadCapped(QFile& file, QString* why)
{
    QByteArray data;
    constexpr qint64 kChunk = qint64(1) << 20;
    while (true) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                *why = QStringLiteral("读取出错（%1）。").arg(file.errorString());
            return data;
        }
        if (data.size() + chunk.size() > kMaxFileBytes) {
            *why = QStringLiteral("文件太大。");
            return data;
        }
        data.append(chunk);
    }
}

} // namespace

QImage LoadPicture(const QString& path, QString* error, qint64 maxPixels)
{
    QString why;
    auto fail = [&] {
        if (error)
            *error = CannotOpen(path, why);
        return QImage();
    };
    int refused = 0;
    const int fd = OpenRegularFile(path, kMaxFileBytes, &refused);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        why = fd < 0 ? Refusal(path, refused) : file.errorString();
        if (fd >= 0)
            ::close(fd);
        return fail();
    }
    const qint64 limit = std::min(maxPixels, kMaxPicturePixels);
    // A bitmap's header says all its checks need: it is decoded straight from
    // the file, without a copy of the whole file in memory. A file that
    // reports no size is read to its end first, as every other kind is.
    const QByteArray head = file.peek(64);
    if (head.startsWith("BM") && file.size() > 0) {
        why = CheckBitmap(head, file.size(), limit);
        if (!why.isEmpty())
            return fail();
        std::optional<QImage> picture = ReadPlainBitmap(file, head);
        if (picture && picture->isNull())
            why = kDamaged;
        else if (!picture)
            picture = Decode(file, "bmp", limit, &why);
        return picture->isNull() ? fail() : *picture;
    }
    const QByteArray data = ReadCapped(file, &why);
    if (!why.isEmpty())
        return fail();
    const QImage picture = DecodePicture(data, limit, &why);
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
    QString why = CheckBitmap(file, file.size(), maxPixels);
    return why.isEmpty() ? Decode(file, "bmp", maxPixels, &why) : QImage();
}

QString WriteFailure(const QString& path, int failure)
{
    const QString kind = KindName(KindOf(path));
    if ((failure == ENODEV || failure == EISDIR) && !kind.isEmpty())
        return QStringLiteral("这是一个%1，不是普通文件").arg(kind);
    return FileErrorText(failure);
}

QString CannotSave(const QString& path, int failure, bool existed)
{
    return QStringLiteral("无法保存文件“%1”：%2。%3")
        .arg(path, WriteFailure(path, failure),
             existed ? QStringLiteral("原有的文件没有改动。") : QString());
}

namespace {

// Writes the file all or nothing through `produce`; the message names the
// file and says that an earlier file is untouched.
bool SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& produce, QString* error)
{
    const bool existed = !path.contains(QChar(0)) && QFileInfo::exists(path);
    const int failure = WriteFileWhole(path, produce, ExistingName::FollowLink);
    if (failure != 0 && error)
        *error = CannotSave(path, failure, existed);
    return failure == 0;
}

} // namespace

bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, QString* error)
{
    // The drawing file is the record's to write, never the canvas's.
    if (format == PictureFormat::Drawing || format == PictureFormat::Svg ||
        format == PictureFormat::Pdf) {
        if (error)
            *error = QStringLiteral("无法保存文件“%1”：图稿不能由图像写成。").arg(path);
        return false;
    }
    const char* const kind = format == PictureFormat::Png ? "png" : "bmp";
    return SaveWhole(
        path,
        [&](QIODevice& file) {
            GatheringDevice gathering(file);
            const bool written = QImageWriter(&gathering, kind).write(picture);
            return gathering.Finish() && written;
        },
        error);
}

bool SaveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    return SaveWhole(
        path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, error);
}

PictureFormat FormatForName(const QString& path)
{
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? PictureFormat::Png
                                                                      : PictureFormat::Bmp;
}

// A name's own suffix decides its format (the PNG filters keeping their
// scale); any other name gets the suffix and format of the filter.
SaveTarget SaveTargetFor(const QString& name, const QString& filter)
{
    const QStringList scaled = DialogFilters(kScaledPngFilters);
    const int scale = filter == DialogFilters(kPngFilter).front() ? 1
                      : scaled.contains(filter)                   ? int(scaled.indexOf(filter)) + 2
                                                                  : 0;
    const QString suffix = QFileInfo(name).suffix().toLower();
    const std::pair<const char*, PictureFormat> kOwn[] = {{"bmp", PictureFormat::Bmp},
                                                          {"png", PictureFormat::Png},
                                                          {"lqs", PictureFormat::Drawing},
                                                          {"svg", PictureFormat::Svg},
                                                          {"pdf", PictureFormat::Pdf}};
    for (const auto& [own, format] : kOwn)
        if (suffix == QLatin1StringView(own))
            return {name, format, format == PictureFormat::Png ? std::max(scale, 1) : 1};
    const QStringList vector = DialogFilters(kVectorFilters);
    if (filter == DialogFilters(kDrawingFilter).front())
        return {name + QStringLiteral(".lqs"), PictureFormat::Drawing};
    if (filter == vector.front())
        return {name + QStringLiteral(".svg"), PictureFormat::Svg};
    if (filter == vector.back())
        return {name + QStringLiteral(".pdf"), PictureFormat::Pdf};
    if (scale == 0)
        return {name + QStringLiteral(".bmp"), PictureFormat::Bmp};
    return {name + QStringLiteral(".png"), PictureFormat::Png, scale};
}

} // namespace lanqing
