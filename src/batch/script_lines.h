#pragma once

#include "raster/canvas.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace lanqing {

// Writes a text a run makes (the record as a script, the step list) through
// the program's own all-or-nothing write, which leaves a pipe or a device at
// the name alone; false with the reason.
bool WriteText(const QString& path, const QString& text, QString* error);

// The bounds of a script's lines, and the weighing of its bytes as they are
// read: pictures that travel inline are weighed apart from the other lines.
constexpr qint64 kMaxScriptBytes = qint64(16) << 20;
constexpr qsizetype kMaxLineLength = 65536;
// A picture travels in one line of PNG data ("picture data:…", "clipboard
// data:…"), which may be as long as the PNG of the largest canvas takes in
// base 64, at three bytes a pixel that do not compress. A script may carry
// this much picture data besides its other lines.
constexpr qsizetype kMaxPictureLineLength =
    (Canvas::kMaxPixels * 3 + (qint64(1) << 20)) / 3 * 4 + 64;
constexpr qint64 kMaxPictureBytes = 2 * qint64(kMaxPictureLineLength);

inline bool IsPictureLine(QStringView line)
{
    line = line.left(64).trimmed();
    for (const QLatin1StringView command :
         {QLatin1StringView("picture"), QLatin1StringView("clipboard")}) {
        if (line.startsWith(command) && line.size() > command.size() &&
            line[command.size()].isSpace() &&
            line.sliced(command.size()).trimmed().startsWith(QLatin1StringView("data:")))
            return true;
    }
    return false;
}

// The bytes of a script as they come, the lines of picture data weighed
// apart from the others, so that a script of endless bytes stops early.
class ScriptWeight
{
  public:
    void Add(const QByteArray& chunk)
    {
        qsizetype at = 0;
        while (at < chunk.size()) {
            qsizetype end = at;
            while (end < chunk.size() && chunk[end] != '\n' && chunk[end] != '\r')
                ++end;
            if (head_.size() < kHead)
                head_.append(chunk.mid(at, std::min(end - at, kHead - head_.size())));
            line_ += end - at;
            if (end < chunk.size()) {
                (Picture() ? pictures_ : text_) += line_ + 1;
                head_.clear();
                line_ = 0;
            }
            at = end + 1;
        }
    }
    bool TextWithin() const { return text_ + (Picture() ? 0 : line_) <= kMaxScriptBytes; }
    bool PicturesWithin() const { return pictures_ + (Picture() ? line_ : 0) <= kMaxPictureBytes; }

  private:
    static constexpr qsizetype kHead = 64;
    bool Picture() const { return IsPictureLine(QString::fromLatin1(head_)); }

    QByteArray head_;
    qint64 line_ = 0, text_ = 0, pictures_ = 0;
};

} // namespace lanqing
