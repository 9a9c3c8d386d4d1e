#pragma once

#include <QByteArray>
#include <QString>

namespace lanqing {

// What a picture file's header and structure say before it is decoded: the
// decoders take cut-off files without complaint, and some of them allocate
// far beyond what the file holds.

// A PNG's compressed text (zTXt, compressed iTXt) and colour profile (iCCP)
// are inflated by the decoder and kept beside the picture: a few kilobytes
// of such chunks can inflate to gigabytes. Together they may inflate to this
// much; the canvas keeps none of it.
constexpr qint64 kMaxPngTextBytes = qint64(1) << 20;

// Why the PNG file `data` must not reach the decoder, or an empty text: its
// chunks are walked before anything is decoded, and the inflation of the
// compressed ones stops as soon as their total passes kMaxPngTextBytes.
// A file whose chunks run past its end, or that has no end chunk, is cut off.
QString CheckPngChunks(const QByteArray& data);

// A cut-off JPEG (no end marker after its last scan), or one whose picture
// and decoder buffers together would take more memory than a picture of
// `maxPixels` pixels.
QString CheckJpeg(const QByteArray& d, qint64 maxPixels);

} // namespace lanqing
