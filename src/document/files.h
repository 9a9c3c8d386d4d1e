#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace lanqing {

// The file dialogs. Filters are description|pattern pairs separated by bars.
inline const QString kOpenDialogTitle = QStringLiteral("打开");
inline const QString kOpenDialogFilter =
    QStringLiteral("位图图像 (*.bmp)|*.bmp|Jpeg图像(*.jpg)|*.jpg|ICO图标(*.ico)|*.ico|"
                   "WMF图像(*.wmf)|*.wmf|");
inline const QString kSaveDialogTitle = QStringLiteral("“岚青”图像保存为：");
inline const QString kSaveDialogFilter = QStringLiteral("位图文件 (*.bmp)|*.bmp");

// A bar-separated filter as the entries of a file dialog's type list: each
// description, followed by its pattern in parentheses unless it shows it.
QStringList DialogFilters(const QString& barFilter);

// Limits for decoded pictures, so that a hostile header cannot exhaust memory.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = qint64(128) << 20;

// Reads a picture file (BMP, JPEG, ICO, WMF; the content decides, not the
// name) at its natural pixel size. A picture of more than `maxPixels` pixels
// is refused from its header. On failure returns a null image and a message
// naming the file.
QImage LoadPicture(const QString& path, QString* error, qint64 maxPixels = kMaxPicturePixels);
// The messages of a picture that cannot be opened.
QString TooLarge(qint64 width, qint64 height);
QString CannotOpen(const QString& path, const QString& why);
// The picture with transparent parts shown on white, as 32-bit RGB.
QImage FlattenOnWhite(const QImage& picture);
// A device-independent bitmap as metafiles embed it (no file header).
QImage DecodeDib(const QByteArray& dib, qint64 maxPixels);
// Writes the picture as a Windows bitmap under exactly this name. An existing
// file is replaced only once the new one is completely written.
bool SavePictureBmp(const QImage& picture, const QString& path, QString* error);

} // namespace lanqing
