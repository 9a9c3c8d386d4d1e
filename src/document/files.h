#pragma once

#include <QImage>
#include <QString>

namespace lanqing {

// Reads a picture file (BMP, JPEG, ICO, WMF). On failure returns a null image
// and a message naming the file.
QImage LoadPicture(const QString& path, QString* error);
// Writes the picture as a Windows bitmap under exactly this name. An existing
// file is replaced only once the new one is completely written.
bool SavePictureBmp(const QImage& picture, const QString& path, QString* error);

} // namespace lanqing
