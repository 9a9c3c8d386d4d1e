#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>

#include <optional>

namespace lanqing {

// The common bitmap, 24 bits a pixel without compression under the 40-byte
// header, read block by block of rows straight into the picture, exactly as
// the general reader gives it. `head` holds the file's first 54 bytes or
// more, already checked against the file's size and the limits. Returns
// nothing for every other kind of bitmap, a null picture when the pixels
// cannot be read.
std::optional<QImage> ReadPlainBitmap(QIODevice& file, const QByteArray& head);

// The picture writers hand over a few bytes at a time (a bitmap its header
// field by field, then row by row): gathered into large blocks they reach the
// file in a few writes instead of one for every row. A write that fails is not
// reported to the writer (see writeData); Finish() tells.
class GatheringDevice : public QIODevice
{
  public:
    explicit GatheringDevice(QIODevice& target);
    // Hands on what is still gathered; false when any write failed.
    bool Finish() { return Pass(); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    static constexpr qint64 kBlock = qint64(1) << 18;
    bool Pass();

    QIODevice& target_;
    QByteArray gathered_;
    bool failed_ = false;
};

} // namespace lanqing
