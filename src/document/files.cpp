#include "document/files.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace lanqing {

namespace {
constexpr int kMaxSide = 16384;
constexpr int kAllocationLimitMb = 1024;
} // namespace

QImage LoadPicture(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("无法打开文件“%1”：%2").arg(path, why);
        return QImage();
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("文件不存在。"));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return fail(QStringLiteral("图像太大（%1 × %2）。").arg(size.width()).arg(size.height()));
    QImage picture = reader.read();
    if (picture.isNull())
        return fail(QStringLiteral("不是可以识别的图像，或文件已损坏。"));
    if (picture.hasAlphaChannel()) {
        // Transparent parts of icons show the white canvas.
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
        return flat;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

bool SavePictureBmp(const QImage& picture, const QString& path, QString* error)
{
    QSaveFile file(path);
    QImageWriter writer(&file, "bmp");
    const bool ok = file.open(QIODevice::WriteOnly) && writer.write(picture) && file.commit();
    if (!ok && error)
        *error = QStringLiteral("无法保存文件“%1”：%2").arg(path, file.errorString());
    return ok;
}

} // namespace lanqing
