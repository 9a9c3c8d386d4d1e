#pragma once

#include "workspace/questions.h"

namespace lanqing {

// The system clipboard. Without a clipboard to examine, a picture counts as
// present, so that Paste is never refused for want of a look.
class QtClipboard : public ClipboardPort
{
  public:
    bool HasPicture() const override;
    void Clear() override;
    void PutPicture(const QImage& picture) override;
    void PutPictureWithVector(const QImage& picture, const QByteArray& svg) override;
    QImage Picture() const override;
};

} // namespace lanqing
