#pragma once

#include "workspace/picture_format.h"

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
// The dialogs as shown: the pictures documents use come after the bitmap
// filters, which stay first and chosen at the start.
inline const QString kPngFilter = QStringLiteral("PNG图像 (*.png)|*.png");
inline const QString kOpenDialogFilters =
    kOpenDialogFilter + kPngFilter + QStringLiteral("|GIF图像 (*.gif)|*.gif|");
// PNG exports drawn 2, 3 and 4 times finer, for print.
inline const QString kScaledPngFilters =
    QStringLiteral("PNG图像，2倍 (*.png)|*.png|PNG图像，3倍 (*.png)|*.png|"
                   "PNG图像，4倍（打印）(*.png)|*.png");
// Vector pictures drawn from the record, for documents and print.
inline const QString kVectorFilters =
    QStringLiteral("SVG矢量图 (*.svg)|*.svg|PDF文档 (*.pdf)|*.pdf");
inline const QString kSaveDialogFilters =
    kSaveDialogFilter + u'|' + kPngFilter + u'|' + kScaledPngFilters + u'|' + kVectorFilters;

// A bar-separated filter as the entries of a file dialog's type list: each
// description, followed by its pattern in parentheses unless it shows it.
QStringList DialogFilters(const QString& barFilter);

// Limits for decoded pictures, so that a hostile header cannot exhaust memory.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = qint64(128) << 20;

// Reads a picture file (BMP, JPEG, ICO, WMF, PNG, GIF; the content decides, not the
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
// Writes the picture in `format` under exactly this name. An existing file is
// replaced only once the new one is completely written.
bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, QString* error);
// Writes the bytes as the file, in the same way.
bool SaveBytes(const QByteArray& bytes, const QString& path, QString* error);
// PNG for a name ending in ".png" (any case), BMP otherwise.
PictureFormat FormatForName(const QString& path);
// A name chosen in the save dialog under the filter `filter` (as the dialog
// shows it): with the PNG filter a name without an extension gets ".png" and
// the file is PNG; with the bitmap filter the name stays exactly as given and
// the file is a bitmap. The finer PNG filters give PNG files of their scale;
// the vector filters SVG or PDF files, a bare name getting ".svg" or ".pdf".
SaveTarget SaveTargetFor(const QString& name, const QString& filter);

} // namespace lanqing
