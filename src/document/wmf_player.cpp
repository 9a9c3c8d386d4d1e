#include "document/wmf_player.h"

#include "document/wmf_gdi.h"

#include <cmath>

namespace lanqing {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderWords = 9;
constexpr double kScreenDpi = 96;
constexpr quint16 kSetWindowExt = 0x020C;

quint16 U16At(const QByteArray& d, qsizetype at)
{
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
    if (d.size() < at + 2 * kHeaderWords)
        return false;
    const quint16 type = U16At(d, at), words = U16At(d, at + 2), version = U16At(d, at + 4);
    return (type == 1 || type == 2) && words == kHeaderWords &&
           (version == 0x0100 || version == 0x0300);
}

// The records after the header, each checked to lie inside the data. False
// when a record is malformed or cut off.
bool ReadRecords(const QByteArray& d, qsizetype at, std::vector<wmf::Record>* records)
{
    const qsizetype end = d.size();
    while (at < end) {
        if (end - at < 6)
            return false;
        const quint32 words = U32At(d, at);
        if (words < 3 || words > quint32((end - at) / 2))
            return false;
        wmf::Record r;
        r.function = U16At(d, at + 4);
        r.params = reinterpret_cast<const uchar*>(d.constData()) + at + 6;
        r.words = static_cast<int>(words - 3);
        if (r.function == 0)
            return true;
        records->push_back(r);
        at += 2 * qsizetype(words);
    }
    return true;
}

} // namespace

bool LooksLikeWindowsMetafile(const QByteArray& data)
{
    return IsPlaceable(data) || IsPlainHeader(data, 0);
}

QImage RenderWindowsMetafile(const QByteArray& data, int maxSide, qint64 maxPixels, QString* why)
{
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
    if (qint64(declaredWords) * 2 > data.size() - headerAt)
        return fail(QStringLiteral("文件不完整。"));
    std::vector<wmf::Record> records;
    if (!ReadRecords(data, headerAt + 2 * kHeaderWords, &records))
        return fail(QStringLiteral("文件已损坏或不完整。"));

    // The frame: the placeable box at screen resolution, or else the first
    // window extent taken as pixels.
    QPointF org(0, 0);
    QSizeF ext;
    double width = 0, height = 0;
    if (placeable) {
        const qint16 left = qint16(U16At(data, 6)), top = qint16(U16At(data, 8));
        const qint16 right = qint16(U16At(data, 10)), bottom = qint16(U16At(data, 12));
        const quint16 inch = U16At(data, 14);
        if (inch == 0)
            return fail(QStringLiteral("图元文件的尺寸无效。"));
        org = QPointF(left, top);
        ext = QSizeF(right - left, bottom - top);
        width = std::abs(ext.width()) * kScreenDpi / inch;
        height = std::abs(ext.height()) * kScreenDpi / inch;
    } else {
        for (const wmf::Record& r : records)
            if (r.function == kSetWindowExt && r.S(0) != 0 && r.S(1) != 0) {
                ext = QSizeF(r.S(1), r.S(0));
                width = std::abs(ext.width());
                height = std::abs(ext.height());
                break;
            }
    }
    const long w = std::lround(width), h = std::lround(height);
    if (w < 1 || h < 1 || ext.width() == 0 || ext.height() == 0)
        return fail(QStringLiteral("图元文件的尺寸无效。"));
    if (w > maxSide || h > maxSide || qint64(w) * h > maxPixels)
        return fail(QStringLiteral("图像太大（%1 × %2）。").arg(w).arg(h));

    QImage frame(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (frame.isNull())
        return fail(QStringLiteral("内存不足。"));
    frame.fill(Qt::white);
    {
        wmf::GdiPlayer player(frame, org, ext, U16At(data, headerAt + 10), maxPixels);
        for (const wmf::Record& r : records)
            player.Play(r);
    }
    return frame;
}

} // namespace lanqing
