#include "document/files_checks.h"

#include "document/files.h"

#include <zlib.h>

#include <array>
#include <optional>

namespace lanqing {

namespace {

quint32 U32BigAt(const QByteArray& d, qsizetype at)
{
    return quint32(uchar(d[at])) << 24 | quint32(uchar(d[at + 1])) << 16 |
           quint32(uchar(d[at + 2])) << 8 | uchar(d[at + 3]);
}

// How many bytes the zlib stream inflates to, counted up to `most` and no
// further: the inflation itself stops there, so a bomb costs no more than
// the budget. A damaged stream counts what it gave before the damage.
qint64 InflatedSize(QByteArrayView stream, qint64 most)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return most + 1;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::array<Bytef, 16384> scratch;
    qint64 total = 0;
    while (total <= most) {
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        total += qint64(scratch.size() - z.avail_out);
        if (result != Z_OK)
            break;
    }
    inflateEnd(&z);
    return total;
}

// Where the compressed part of a text or profile chunk begins within its
// data, or -1 when the chunk carries nothing compressed. zTXt and iCCP: a
// name, NUL, the method; iTXt: a keyword, NUL, the compression flag, the
// method, a language tag, NUL, a translated keyword, NUL.
qsizetype CompressedStart(QByteArrayView type, QByteArrayView chunk)
{
    const qsizetype nul = chunk.indexOf('\0');
    if (nul < 0)
        return -1;
    if (type == "zTXt" || type == "iCCP")
        return nul + 2 <= chunk.size() ? nul + 2 : -1;
    if (type != "iTXt" || nul + 3 > chunk.size() || chunk[nul + 1] == '\0')
        return -1;
    const qsizetype language = chunk.indexOf('\0', nul + 3);
    const qsizetype translated = language < 0 ? -1 : chunk.indexOf('\0', language + 1);
    return translated < 0 ? -1 : translated + 1;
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

} // namespace

// A cut-off JPEG decodes without complaint, grey where the data ends; its
// end-of-image marker is missing after the last scan. The decoder's own
// buffers count against the same memory as the picture: the picture and the
// buffers together may take no more than the largest picture allowed.
QString CheckJpeg(const QByteArray& d, qint64 maxPixels)
{
    const qsizetype lastScan = d.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    if (lastScan < 0 || d.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan) < 0)
        return kDamagedPicture;
    const std::optional<JpegFrame> frame = ReadJpegFrame(d);
    if (!frame)
        return kDamagedPicture;
    if (!FitsPictureLimits(frame->width, frame->height, maxPixels) ||
        frame->width * frame->height * 4 + frame->decoderBytes > maxPixels * 4)
        return TooLarge(frame->width, frame->height);
    return {};
}

QString CheckPngChunks(const QByteArray& data)
{
    qsizetype at = 8;
    qint64 inflated = 0;
    while (at + 12 <= data.size()) {
        const qint64 length = U32BigAt(data, at);
        const QByteArrayView type = QByteArrayView(data).sliced(at + 4, 4);
        if (length > data.size() - at - 12)
            return kDamagedPicture;
        if (type == "IEND")
            return {};
        if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
            const QByteArrayView chunk = QByteArrayView(data).sliced(at + 8, length);
            const qsizetype start = CompressedStart(type, chunk);
            if (start >= 0)
                inflated += InflatedSize(chunk.sliced(start), kMaxPngTextBytes - inflated);
            if (inflated > kMaxPngTextBytes)
                return QStringLiteral("图像附带的压缩文字或色彩信息解压后超过 %1 MB，"
                                      "这样的文件可能是恶意构造的，不予打开。")
                    .arg(kMaxPngTextBytes >> 20);
        }
        at += 12 + length;
    }
    return kDamagedPicture;
}

} // namespace lanqing
