#pragma once

#include "workspace/questions.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QMimeData;

namespace lanqing {

class X11ClipboardProbe;

// The system clipboard. Another program owns what it holds and may never
// answer (one that hangs while it holds the clipboard): whether a picture is
// there is asked once for each change of the clipboard, without waiting for
// the answer, and HasPicture() tells the last answer. While the owner has
// not answered, and without a clipboard to examine, a picture counts as
// present, so that Paste is never refused for want of a look; Paste then
// waits for the owner at most once for each change.
class QtClipboard : public QObject, public ClipboardPort
{
    Q_OBJECT

  public:
    // Decodes the bytes of a picture file; by default Qt's own decoders.
    using Decoder = std::function<QImage(const QByteArray& data, QString* why)>;
    explicit QtClipboard(Decoder decode = {});
    ~QtClipboard() override;

    bool HasPicture() const override;
    void Clear() override;
    void PutPicture(const QImage& picture) override;
    void PutPictureWithVector(const QImage& picture, const QByteArray& svg) override;
    QImage Picture() const override;
    QString PictureProblem() const override { return problem_; }

  signals:
    // HasPicture() may have another answer.
    void watchAnswered();

  private:
    void ClipboardChanged();
    void Answered(bool picture, bool silent);
    QImage Decoded(const QMimeData& data, const QStringList& formats) const;

    Decoder decode_;
    std::unique_ptr<X11ClipboardProbe> probe_;
    bool picture_ = true;
    mutable bool ownerSilent_ = false;
    mutable bool pasteWaited_ = false;
    mutable QString problem_;
};

} // namespace lanqing
