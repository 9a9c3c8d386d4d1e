#include "document/bitmap_io.h"

#include <algorithm>

namespace lanqing {

namespace {

quint32 U16At(const QByteArray& d, qsizetype at)
{
    return quint32(uchar(d[at]) | uchar(d[at + 1]) << 8);
}

quint32 U32At(const QByteArray& d, qsizetype at)
{
    return U16At(d, at) | U16At(d, at + 2) << 16;
}

// One row of blue, green, red triples as the general reader converts it.
void ConvertRow(const uchar* src, QRgb* dst, int width)
{
    for (int x = 0; x < width; ++x, src += 3)
        dst[x] = 0xFF000000u | quint32(src[2]) << 16 | quint32(src[1]) << 8 | src[0];
}

} // namespace

std::optional<QImage> ReadPlainBitmap(QIODevice& file, const QByteArray& head)
{
    if (head.size() < 54 || U32At(head, 14) != 40 || U16At(head, 26) != 1 ||
        U16At(head, 28) != 24 || U32At(head, 30) != 0 || U32At(head, 10) < 54)
        return std::nullopt;
    const int width = qint32(U32At(head, 18));
    const qint32 signedHeight = qint32(U32At(head, 22));
    const int height = signedHeight < 0 ? -signedHeight : signedHeight;
    QImage picture(width, height, QImage::Format_RGB32);
    const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
    const int blockRows = static_cast<int>(std::max<qint64>(1, (qint64(1) << 20) / rowBytes));
    QByteArray block(rowBytes * std::min(blockRows, height), Qt::Uninitialized);
    if (picture.isNull() || !file.seek(U32At(head, 10)))
        return QImage();
    for (int row = 0; row < height; row += blockRows) {
        const int rows = std::min(blockRows, height - row);
        if (file.read(block.data(), rowBytes * rows) != rowBytes * rows)
            return QImage();
        for (int i = 0; i < rows; ++i) {
            // Rows run from the bottom up unless the height is negative.
            const int y = signedHeight < 0 ? row + i : height - 1 - (row + i);
            ConvertRow(reinterpret_cast<const uchar*>(block.constData()) + i * rowBytes,
                       reinterpret_cast<QRgb*>(picture.scanLine(y)), width);
        }
    }
    picture.setDotsPerMeterX(qint32(U32At(head, 38)));
    picture.setDotsPerMeterY(qint32(U32At(head, 42)));
    return picture;
}

GatheringDevice::GatheringDevice(QIODevice& target) : target_(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// A failed write is kept to itself: the writer is told that all went well and
// runs to its end, for the PNG writer's own way out of a failed write leaks
// a row buffer. What follows is dropped, and Finish() reports the failure.
qint64 GatheringDevice::writeData(const char* data, qint64 size)
{
    if (failed_)
        return size;
    if (gathered_.size() + size > kBlock && !Pass())
        return size;
    if (size >= kBlock)
        failed_ = target_.write(data, size) != size;
    else
        gathered_.append(data, size);
    return size;
}

bool GatheringDevice::Pass()
{
    if (!failed_ && !gathered_.isEmpty())
        failed_ = target_.write(gathered_) != gathered_.size();
    gathered_.truncate(0);
    return !failed_;
}

} // namespace lanqing
