#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lanqing {

bool QtClipboard::HasPicture() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return true;
    // An emptied clipboard has no data at all.
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasImage();
}

void QtClipboard::Clear()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void QtClipboard::PutPicture(const QImage& picture)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(picture);
}

// The picture goes as Qt offers any picture (PNG, BMP and the rest), the
// SVG picture beside it.
void QtClipboard::PutPictureWithVector(const QImage& picture, const QByteArray& svg)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setImageData(picture);
    data->setData(QStringLiteral("image/svg+xml"), svg);
    clipboard->setMimeData(data);
}

QImage QtClipboard::Picture() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

} // namespace lanqing
