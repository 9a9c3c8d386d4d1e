#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace lanqing::test {

// PNG files put together chunk by chunk, for what the encoder never writes:
// compressed text that inflates far beyond its size.
inline QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += QByteArray(type, 4) + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4));
    QByteArray tail(4, '\0');
    qToBigEndian(quint32(crc), tail.data());
    return chunk + tail;
}

inline QByteArray Deflated(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9);
    out.truncate(qsizetype(size));
    return out;
}

// A 1 x 1 white picture with `chunks` between its header and its pixels.
inline QByteArray PngWith(const QByteArray& chunks)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(1), header.data());
    qToBigEndian(quint32(1), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + chunks +
           PngChunk("IDAT", Deflated(QByteArray("\0\xFF\xFF\xFF", 4))) + PngChunk("IEND", {});
}

// `count` chunks of compressed text (zTXt, iTXt or iCCP), each inflating to
// `inflated` bytes: a few kilobytes that a decoder would blow up.
inline QByteArray PngTextBomb(const char* type, int count, int inflated)
{
    const QByteArray body = Deflated(QByteArray(inflated, 'a'));
    const QByteArray type_(type, 4);
    QByteArray chunks;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "Comment" + QByteArray::number(i) + '\0';
        const QByteArray head =
            type_ == "iTXt" ? name + QByteArray("\1\0en\0\0", 6) : name + QByteArray(1, '\0');
        chunks += PngChunk(type, head + body);
    }
    return PngWith(chunks);
}

} // namespace lanqing::test
