/*
 * Reads a Windows metafile, with or without a placeable header in front, and renders it to a white
 * RGB32 image. ForEachRecord walks the records up to three times: first to check their bounds and
 * count them, then (only without a placeable header) to find the first window extent, and last to
 * play them through wmf::GdiPlayer. Every size and count check comes before the image is
 * allocated. Each failure returns a null image and, when why is given, the reason.
 */
#include "document/wmf_player.h"

#include "document/wmf_gdi.h"

#include <cmath>

namespace lanqing {

namespace {

// A placeable header starts with this 32-bit key and takes kPlaceableSize bytes before the plain
// header.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderWords = 9;
// Placeable boxes are converted to pixels at this resolution.
constexpr double kScreenDpi = 96;
constexpr quint16 kSetWindowExt = 0x020C;
// More records than any drawing needs; each one costs time even when it
// draws nothing.
constexpr qint64 kMaxRecords = qint64(1) << 20;

quint16 U16At(const QByteArray& d, qsizetype at)
{
    // Nothing is bounds-checked here, so callers must know that two bytes lie at `at`.
    return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8);
}

quint32 U32At(const QByteArray& d, qsizetype at)
{
    return U16At(d, at) | quint32(U16At(d, at + 2)) << 16;
}

bool IsPlaceable(const QByteArray& d)
{
    return d.size() >= kPlaceableSize && U32At(d, 0) == kPlaceableKey;
}

bool IsPlainHeader(const QByteArray& d, qsizetype at)
{
    // The header must be type 1 or 2, give its own size as 9 words, and carry version 0x0100 or
    // 0x0300.
    if (d.size() < at + 2 * kHeaderWords)
        return false;
    const quint16 type = U16At(d, at), words = U16At(d, at + 2), version = U16At(d, at + 4);
    return (type == 1 || type == 2) && words == kHeaderWords &&
           (version == 0x0100 || version == 0x0300);
}

// Calls `visit` for each record after the header, each checked to lie inside
// the data, up to the end-of-file record. False when a record is malformed or
// cut off.
template <typename Visit> bool ForEachRecord(const QByteArray& d, qsizetype at, Visit visit)
{
    const qsizetype end = d.size();
    while (at < end) {
        if (end - at < 6)
            return false;
        // A record's size counts its 3-word prefix of size and function. For example, a size of 5
        // leaves 2 parameter words, and the next record starts 10 bytes on.
        const quint32 words = U32At(d, at);
        if (words < 3 || words > quint32((end - at) / 2))
            return false;
        wmf::Record r;
        r.function = U16At(d, at + 4);
        // Parameters point into d itself, so records are valid only while d lives.
        r.params = reinterpret_cast<const uchar*>(d.constData()) + at + 6;
        r.words = static_cast<int>(words - 3);
        // Function 0 is the end-of-file record. Data that ends without one also counts as well
        // formed.
        if (r.function == 0)
            return true;
        visit(r);
        at += 2 * qsizetype(words);
    }
    return true;
}

struct Frame
{
    QPointF org{0, 0};
    QSizeF ext;
    long width = 0, height = 0; // pixels
};

// The placeable box at screen resolution, or else the first window extent
// taken as pixels.
Frame FrameOf(const QByteArray& d, qsizetype recordsAt, bool placeable)
{
    Frame f;
    if (placeable) {
        const qint16 left = qint16(U16At(d, 6)), top = qint16(U16At(d, 8));
        const qint16 right = qint16(U16At(d, 10)), bottom = qint16(U16At(d, 12));
        const quint16 inch = U16At(d, 14);
        // A zero units-per-inch returns an empty frame, which the caller then rejects.
        if (inch == 0)
            return f;
        f.org = QPointF(left, top);
        f.ext = QSizeF(right - left, bottom - top);
        // Pixels are |extent| × 96 / units per inch. For example, a box 1440 units wide at 1440
        // units per inch gives 96 pixels.
        f.width = std::lround(std::abs(f.ext.width()) * kScreenDpi / inch);
        f.height = std::lround(std::abs(f.ext.height()) * kScreenDpi / inch);
        return f;
    }
    ForEachRecord(d, recordsAt, [&](const wmf::Record& r) {
        // Only the first nonzero extent counts. Its parameters are height, then width, and the
        // origin stays at (0, 0).
        if (f.width == 0 && r.function == kSetWindowExt && r.S(0) != 0 && r.S(1) != 0) {
            f.ext = QSizeF(r.S(1), r.S(0));
            f.width = std::abs(r.S(1));
            f.height = std::abs(r.S(0));
        }
    });
    return f;
}

} // namespace

bool LooksLikeWindowsMetafile(const QByteArray& data)
{
    return IsPlaceable(data) || IsPlainHeader(data, 0);
}

QImage RenderWindowsMetafile(const QByteArray& data, int maxSide, qint64 maxPixels, QString* why)
{
    // Each failure yields a null image and stores the reason only when why is not null.
    auto fail = [&](const QString& reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    const bool placeable = IsPlaceable(data);
    const qsizetype headerAt = placeable ? kPlaceableSize : 0;
    if (!IsPlainHeader(data, headerAt))
        return fail(QStringLiteral("不是完整的图元文件。"));
    const quint32 declaredWords = U32At(data, headerAt + 6);
    // The declared size must fit in the data after the header, although trailing bytes are
    // allowed.
    if (qint64(declaredWords) * 2 > data.size() - headerAt)
        return fail(QStringLiteral("文件不完整。"));
    const qsizetype recordsAt = headerAt + 2 * kHeaderWords;
    qint64 records = 0;
    // Validating and counting the records before anything is allocated lets a broken file fail
    // cheaply.
    if (!ForEachRecord(data, recordsAt, [&](const wmf::Record&) { ++records; }))
        return fail(QStringLiteral("文件已损坏或不完整。"));
    if (records > kMaxRecords)
        return fail(QStringLiteral("图元文件的记录太多（%1 条，最多 %2 条）。")
                        .arg(records)
                        .arg(kMaxRecords));

    const Frame frame = FrameOf(data, recordsAt, placeable);
    if (frame.width < 1 || frame.height < 1 || frame.ext.width() == 0 || frame.ext.height() == 0)
        return fail(QStringLiteral("图元文件的尺寸无效。"));
    // Side and area limits are checked in 64 bits before the image is created.
    if (frame.width > maxSide || frame.height > maxSide ||
        qint64(frame.width) * frame.height > maxPixels)
        return fail(QStringLiteral("图像太大（%1 × %2）。").arg(frame.width).arg(frame.height));

    QImage picture(static_cast<int>(frame.width), static_cast<int>(frame.height),
                   QImage::Format_RGB32);
    if (picture.isNull())
        return fail(QStringLiteral("内存不足。"));
    picture.fill(Qt::white);
    {
        // The header word at offset 10 gives the number of object slots to presize.
        wmf::GdiPlayer player(picture, frame.org, frame.ext, U16At(data, headerAt + 10), maxPixels);
        // The walk's result is ignored here, because the counting pass has already validated every
        // record.
        ForEachRecord(data, recordsAt, [&](const wmf::Record& r) { player.Play(r); });
        if (player.Exhausted())
            return fail(QStringLiteral("图元文件要画的内容太多，超出了可以打开的限度。"));
    }
    return picture;
}

} // namespace lanqing
