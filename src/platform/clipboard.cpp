#include "platform/clipboard.h"

#include "platform/clipboard_types.h"
#include "platform/clipboard_x11.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace lanqing {

namespace {

const QString kNoPicture = QStringLiteral("剪贴板上没有可以粘贴的图像。");
const QString kSilentOwner = QStringLiteral("剪贴板上的内容无法读取：放入它的程序没有响应。");

bool OffersPicture(const QMimeData& data)
{
    if (data.hasImage())
        return true;
    const QStringList formats = data.formats();
    for (const char* type : kClipboardPictureTypes)
        if (formats.contains(QLatin1StringView(type)))
            return true;
    return false;
}

} // namespace

QtClipboard::QtClipboard(Decoder decode) : decode_(std::move(decode))
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &QtClipboard::ClipboardChanged);
        probe_ = X11ClipboardProbe::Create(
            [this](bool picture, bool silent) { Answered(picture, silent); });
    }
    ClipboardChanged();
}

QtClipboard::~QtClipboard() = default;

// What this program put there, and a clipboard that tells the types it was
// offered without asking their owner (Wayland), answer at once.
void QtClipboard::ClipboardChanged()
{
    ownerSilent_ = false;
    pasteWaited_ = false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && !clipboard->ownsClipboard() && probe_) {
        probe_->Ask();
        return;
    }
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    Answered(!clipboard || (data && OffersPicture(*data)), false);
}

void QtClipboard::Answered(bool picture, bool silent)
{
    picture_ = picture;
    ownerSilent_ = silent;
    emit watchAnswered();
}

bool QtClipboard::HasPicture() const
{
    return picture_;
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

// The owner is asked here, and may not answer: a paste waits for it once for
// each change of the clipboard, and a second paste of what it would not give
// is refused at once.
QImage QtClipboard::Picture() const
{
    problem_.clear();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool own = clipboard && clipboard->ownsClipboard();
    if (clipboard && !own && ownerSilent_ && pasteWaited_) {
        problem_ = kSilentOwner;
        return {};
    }
    pasteWaited_ = pasteWaited_ || !own;
    QElapsedTimer waited;
    waited.start();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) {
        problem_ = kNoPicture;
        return {};
    }
    // Qt asks the owner for its types once and keeps them.
    const QStringList formats = data->formats();
    if (!own && formats.isEmpty() && waited.elapsed() >= X11ClipboardProbe::kAnswerMs) {
        ownerSilent_ = true;
        problem_ = kSilentOwner;
        return {};
    }
    const QImage picture = Decoded(*data, formats);
    if (picture.isNull() && problem_.isEmpty())
        problem_ = kNoPicture;
    return picture;
}

// The picture's file bytes are decoded with the program's own limits; Qt's
// own decoding, which refuses what Open takes, only for a picture that
// came without them.
QImage QtClipboard::Decoded(const QMimeData& data, const QStringList& formats) const
{
    for (const char* type : kClipboardPictureTypes) {
        if (!formats.contains(QLatin1StringView(type)))
            continue;
        const QByteArray bytes = data.data(QLatin1StringView(type));
        if (bytes.isEmpty())
            continue;
        QString why;
        const QImage picture = decode_ ? decode_(bytes, &why) : QImage::fromData(bytes);
        if (!picture.isNull())
            return picture;
        if (problem_.isEmpty())
            problem_ = QStringLiteral("剪贴板上的图像无法粘贴：%1")
                           .arg(why.isEmpty() ? QStringLiteral("图像数据已损坏。") : why);
    }
    if (problem_.isEmpty() && data.hasImage())
        return qvariant_cast<QImage>(data.imageData());
    return {};
}

} // namespace lanqing
