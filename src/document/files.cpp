#include "document/files.h"

#include "document/bitmap_io.h"
#include "document/wmf_player.h"
#include "platform/file_system.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cstdlib>
#include <optional>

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
    if (!FitsLimits(width, height, maxPixels))
        return TooLarge(width, height);
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    const qint64 rowBytes = (qint64(bits) * width + 31) / 32 * 4;
    const qint64 needed = pixelsAt + (uncompressed ? rowBytes * height : 1);
    return needed > fileSize ? kDamaged : QString();
}

quint16 U16BigAt(const QByteArray& d, qsizetype at)
{
    return quint16(uchar(d[at]) << 8 | uchar(d[at + 1]));
}

// What the frame header of a JPEG says: its size and how much memory the
// decoder keeps besides the picture.
struct JpegFrame
{
    qint64 width = 0, height = 0;
    qint64 decoderBytes = 0;
};

// A progressive or multi-scan JPEG is decoded through a buffer of all its
// coefficients, two bytes for each of the 64 of every block of every
// component, padded to whole blocks of the component's sampling.
qint64 CoefficientBytes(const QByteArray& d, qsizetype sof, qint64 width, qint64 height)
{
    const int components = uchar(d[sof + 9]);
    int hMax = 1, vMax = 1;
    for (int c = 0; c < components; ++c) {
        const uchar sampling = uchar(d[sof + 11 + 3 * c]);
        hMax = std::max(hMax, sampling >> 4);
        vMax = std::max(vMax, sampling & 15);
    }
    qint64 blocks = 0;
    for (int c = 0; c < components; ++c) {
        const uchar sampling = uchar(d[sof + 11 + 3 * c]);
        const qint64 h = std::max(1, sampling >> 4), v = std::max(1, sampling & 15);
        const qint64 across = ((width * h + hMax - 1) / hMax + 7) / 8;
        const qint64 down = ((height * v + vMax - 1) / vMax + 7) / 8;
        blocks += (across + h - 1) / h * h * ((down + v - 1) / v * v);
    }
    return blocks * 64 * 2;
}

// Walks the marker segments up to the first scan; the frame header is the
// one segment of the start-of-frame markers C0-CF (but C4, C8, CC). Stray
// bytes between segments are skipped, as the decoder skips them.
std::optional<JpegFrame> ReadJpegFrame(const QByteArray& d)
{
    qsizetype at = 2;
    while (at + 4 <= d.size()) {
        if (uchar(d[at]) != 0xFF) {
            ++at;
            continue;
        }
        const uchar marker = uchar(d[at + 1]);
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        const qsizetype length = U16BigAt(d, at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8 && at + 2 + length <= d.size() &&
            length >= 8 + 3 * qsizetype(uchar(d[at + 9]))) {
            JpegFrame f;
            f.height = U16BigAt(d, at + 5);
            f.width = U16BigAt(d, at + 7);
            const bool progressive = (marker & 3) == 2;
            const qsizetype firstScan = d.indexOf(QByteArrayView("\xFF\xDA", 2), at);
            const bool severalScans =
                firstScan >= 0 && d.indexOf(QByteArrayView("\xFF\xDA", 2), firstScan + 2) >= 0;
            if (progressive || severalScans)
                f.decoderBytes = CoefficientBytes(d, at, f.width, f.height);
            return f;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// A cut-off JPEG decodes without complaint, grey where the data ends; its
// end-of-image marker is missing after the last scan. The decoder's own
// buffers count against the same memory as the picture: the picture and the
// buffers together may take no more than the largest picture allowed.
QString CheckJpeg(const QByteArray& d, qint64 maxPixels)
{
    const qsizetype lastScan = d.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    if (lastScan < 0 || d.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan) < 0)
        return kDamaged;
    const std::optional<JpegFrame> frame = ReadJpegFrame(d);
    if (!frame)
        return kDamaged;
    if (!FitsLimits(frame->width, frame->height, maxPixels) ||
        frame->width * frame->height * 4 + frame->decoderBytes > maxPixels * 4)
        return TooLarge(frame->width, frame->height);
    return {};
}

// Cut-off PNG and GIF files decode without complaint, the missing rows
// transparent or black; both formats end with a marker of their own.
QString CheckPng(const QByteArray& d)
{
    return d.indexOf(QByteArrayView("IEND", 4)) < 0 ? kDamaged : QString();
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
    if (size.isValid() && !FitsLimits(size.width(), size.height(), maxPixels)) {
        *why = TooLarge(size.width(), size.height());
        return {};
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *why = kDamaged;
        return {};
    }
    // An icon's directory may give another size than the picture it holds.
    if (!FitsLimits(picture.width(), picture.height(), maxPixels)) {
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

QImage DecodeContent(const QByteArray& data, qint64 maxPixels, QString* why)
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

namespace {

// Folders, pipes and devices are refused before they are opened: a pipe
// would block the program, and a device may never end.
QString CheckOpenable(const QString& path)
{
    if (path.contains(QChar(0)))
        return QStringLiteral("文件名无效。");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("文件不存在。");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是图像文件。");
    if (!info.isFile())
        return QStringLiteral("这不是普通文件（可能是设备或管道）。");
    return {};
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
    QString why = CheckOpenable(path);
    auto fail = [&] {
        if (error)
            *error = CannotOpen(path, why);
        return QImage();
    };
    if (!why.isEmpty())
        return fail();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return fail();
    }
    if (file.size() > kMaxFileBytes) {
        why = QStringLiteral("文件太大。");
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
    const QImage picture = DecodeContent(data, limit, &why);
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

namespace {

// Writes the file all or nothing through `produce`; the message names the
// file and says that an earlier file is untouched.
bool SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& produce, QString* error)
{
    const bool existed = !path.contains(QChar(0)) && QFileInfo::exists(path);
    const int failure = WriteFileWhole(path, produce, ExistingName::FollowLink);
    if (failure != 0 && error)
        *error = QStringLiteral("无法保存文件“%1”：%2。%3")
                     .arg(path, FileErrorText(failure),
                          existed ? QStringLiteral("原有的文件没有改动。") : QString());
    return failure == 0;
}

} // namespace

bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, QString* error)
{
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

SaveTarget SaveTargetFor(const QString& name, const QString& filter)
{
    const QStringList vector = DialogFilters(kVectorFilters);
    if (vector.contains(filter)) {
        const bool svg = filter == vector.front();
        const bool bare = QFileInfo(name).suffix().isEmpty();
        const QString suffix = svg ? QStringLiteral(".svg") : QStringLiteral(".pdf");
        return {bare ? name + suffix : name, svg ? PictureFormat::Svg : PictureFormat::Pdf};
    }
    const QStringList scaled = DialogFilters(kScaledPngFilters);
    const int scale = filter == DialogFilters(kPngFilter).front() ? 1
                      : scaled.contains(filter)                   ? int(scaled.indexOf(filter)) + 2
                                                                  : 0;
    if (scale == 0)
        return {name, PictureFormat::Bmp};
    const bool bare = QFileInfo(name).suffix().isEmpty();
    return {bare ? name + QStringLiteral(".png") : name, PictureFormat::Png, scale};
}

} // namespace lanqing
