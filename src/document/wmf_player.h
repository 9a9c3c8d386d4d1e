#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lanqing {

// Whether the data starts like a Windows metafile: the placeable header's
// key, or a plain metafile header.
bool LooksLikeWindowsMetafile(const QByteArray& data);

// Plays a Windows metafile onto a white picture of its natural pixel size:
// the placeable header's box at 96 dots per inch, or else the first window
// extent. Frames larger than maxSide a side or maxPixels in all are refused
// before anything is allocated. On failure returns a null image and the
// reason in `why`.
QImage RenderWindowsMetafile(const QByteArray& data, int maxSide, qint64 maxPixels, QString* why);

} // namespace lanqing
