#pragma once

#include "workspace/picture_format.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace lanqing {

// The file dialogs. Filters are description|pattern pairs separated by bars.
inline const QString kOpenDialogTitle = QStringLiteral("打开");
inline const QString kOpenDialogFilter = QStringLiteral(
    "位图图像 (*.bmp)|*.bmp|Jpeg图像(*.jpg *.jpeg)|*.jpg *.jpeg|ICO图标(*.ico)|*.ico|"
    "WMF图像(*.wmf)|*.wmf|");
inline const QString kSaveDialogTitle = QStringLiteral("“岚青”图像保存为：");
inline const QString kSaveDialogFilter = QStringLiteral("位图文件 (*.bmp)|*.bmp");
// The dialogs as shown: every picture the program reads first, then each
// format; the pictures documents use come after the bitmap filters.
inline const QString kPngFilter = QStringLiteral("PNG图像 (*.png)|*.png");
inline const QString kAllPicturesFilter =
    QStringLiteral("所有图片 (*.bmp *.jpg *.jpeg *.ico *.wmf *.png *.gif)|"
                   "*.bmp *.jpg *.jpeg *.ico *.wmf *.png *.gif|");
// The drawing itself, which reopens with its history.
inline const QString kDrawingFilter = QStringLiteral("岚青图稿 (*.lqs)|*.lqs");
inline const QString kOpenDialogFilters = kAllPicturesFilter + kOpenDialogFilter + kPngFilter +
                                          QStringLiteral("|GIF图像 (*.gif)|*.gif|") +
                                          kDrawingFilter + u'|';
// PNG exports drawn 2, 3 and 4 times finer, for print.
inline const QString kScaledPngFilters =
    QStringLiteral("PNG图像，2倍 (*.png)|*.png|PNG图像，3倍 (*.png)|*.png|"
                   "PNG图像，4倍（打印）(*.png)|*.png");
// Vector pictures drawn from the record, for documents and print.
inline const QString kVectorFilters =
    QStringLiteral("SVG矢量图 (*.svg)|*.svg|PDF文档 (*.pdf)|*.pdf");
inline const QString kSaveDialogFilters = kSaveDialogFilter + u'|' + kPngFilter + u'|' +
                                          kScaledPngFilters + u'|' + kVectorFilters + u'|' +
                                          kDrawingFilter;

// A bar-separated filter as the entries of a file dialog's type list: each
// description, followed by its pattern in parentheses unless it shows it.
QStringList DialogFilters(const QString& barFilter);

// Limits for decoded pictures, so that a hostile header cannot exhaust memory.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = qint64(128) << 20;
inline bool FitsPictureLimits(qint64 width, qint64 height, qint64 maxPixels)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= maxPixels;
}

// Reads a picture file (BMP, JPEG, ICO, WMF, PNG, GIF; the content decides, not the
// name) at its natural pixel size. A picture of more than `maxPixels` pixels
// is refused from its header. On failure returns a null image and a message
// naming the file.
QImage LoadPicture(const QString& path, QString* error, qint64 maxPixels = kMaxPicturePixels);
// The bytes of a picture file, decoded with the same checks and limits as
// LoadPicture (pictures from the clipboard and from scripts).
QImage DecodePicture(const QByteArray& data, qint64 maxPixels, QString* why);
// The messages of a picture that cannot be opened.
inline const QString kDamagedPicture = QStringLiteral("文件已损坏或不完整。");
QString TooLarge(qint64 width, qint64 height);
QString CannotOpen(const QString& path, const QString& why);
// The message of a file that could not be written (`failure` an error number
// of WriteFileWhole); `existed` says the file there before stays as it was.
QString CannotSave(const QString& path, int failure, bool existed);
// The picture with transparent parts shown on white, as 32-bit RGB.
QImage FlattenOnWhite(const QImage& picture);
// A device-independent bitmap as metafiles embed it (no file header).
QImage DecodeDib(const QByteArray& dib, qint64 maxPixels);
// Whether the file at `path` is a drawing file: an ordinary file whose first
// line is that of a drawing script, whatever its name says.
bool IsDrawingFile(const QString& path);
// Writes a drawing file's text under exactly this name, all or nothing.
bool SaveDrawingText(const QString& text, const QString& path, QString* error);
// Writes the picture in `format` under exactly this name. An existing file is
// replaced only once the new one is completely written; a pipe, a device or a
// folder at the name is refused and named in the message.
bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, QString* error);
// Writes the bytes as the file, in the same way.
bool SaveBytes(const QByteArray& bytes, const QString& path, QString* error);
// What went wrong in writing `path` (an error number of WriteFileWhole), in
// words for the user: a pipe, a device or a folder at the name is named, as
// Open names it.
QString WriteFailure(const QString& path, int failure);
// PNG for a name ending in ".png" (any case), BMP otherwise.
PictureFormat FormatForName(const QString& path);
// A name chosen in the save dialog under the filter `filter` (as the dialog
// shows it). A name ending in ".png" or ".bmp" decides the format itself
// (a finer PNG filter keeps its scale for a ".png" name); any other name
// gets the suffix of the filter and its format: ".bmp" for the bitmap
// filter, ".png" for the PNG filters, which give PNG files of their scale.
// A name ending in ".lqs", or any name but a picture's under the drawing
// filter, gives the drawing file (a bare name getting ".lqs"). The vector
// filters give SVG or PDF files, a bare name getting ".svg" or ".pdf".
SaveTarget SaveTargetFor(const QString& name, const QString& filter);

} // namespace lanqing
