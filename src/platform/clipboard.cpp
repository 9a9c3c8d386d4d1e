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

QImage QtClipboard::Picture() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

} // namespace lanqing
