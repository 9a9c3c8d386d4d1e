#pragma once

#include "raster/canvas.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lanqing {

// What the user did since start, New or Open, as lines of the batch language:
// replayed on a fresh editor they give the canvas again, pixel for pixel, and
// replayed on a finer canvas they give the same picture at a finer resolution.
//
// Only actions that change the drawing are kept. Pointer moves of a drag
// are kept one by one only for the tools whose result depends on the path
// (freehand, eraser); for the others, and for block drags, each move puts
// back the canvas of the press and draws afresh, so only the last one counts.
// Pictures that came from outside (an opened file, a paste from another
// program) travel with their lines.
class ActionRecord
{
  public:
    struct Entry
    {
        enum class Kind : std::uint8_t
        {
            Line,    // `text` is one script line
            Move,    // "move X Y"
            Picture, // `text` is the command ("picture", "clipboard"), `picture` its picture
        };
        Kind kind = Kind::Line;
        float x = 0, y = 0;
        QString text;
        QImage picture;
    };

    // Once the record has grown by this much since it started (its snapshot
    // not counted), it starts afresh from a snapshot of the drawing at the
    // next moment the snapshot can give exactly; grown by four times this
    // without such a moment, it gives up (Overflowed) until the next one.
    static constexpr qint64 kRestartBytes = qint64(16) << 20;
    qint64 RestartBytes() const { return restartBytes_; }
    void SetRestartBytes(qint64 bytes) { restartBytes_ = bytes; }

    void Add(const QString& line);
    void AddMove(float x, float y);
    void AddPicture(const QString& command, const QImage& picture);
    // A move that the next move replaces: written out before any other entry.
    void SetPendingMove(float x, float y, bool block);

    // Starts again from `entries` (a snapshot); clears the overflow.
    void Restart(std::vector<Entry> entries);
    // An action the batch language cannot say: the record no longer gives the drawing.
    void MarkUnrepeatable(const QString& why);

    // The entries are numbered from the record's start. A restart from a
    // snapshot, or an overflow, begins a new generation, numbered afresh: what
    // follows a mark of an older generation is the whole record.
    struct Mark
    {
        int generation = 0;
        qint64 count = 0;
        bool operator==(const Mark&) const = default;
    };
    int Generation() const { return generation_; }
    // Entries written so far (a pending move not yet).
    qint64 Count() const { return qint64(entries_.size()); }
    Mark Here() const { return {generation_, Count()}; }
    // The entries appended since `mark`, pending move written out; no value
    // when the record restarted since.
    std::optional<std::vector<Entry>> Since(const Mark& mark);
    // The entries from `from` up to `end` (a count no greater than Count()
    // in the same generation), leaving a pending move where it is, so that a
    // drag under way is not disturbed; no value when the record restarted
    // since either mark.
    std::optional<std::vector<Entry>> Range(const Mark& from, const Mark& end) const;

    // The entries with any pending move written out.
    const std::vector<Entry>& Entries();
    qint64 Bytes() const { return bytes_; }
    // Bytes added since the record started from its snapshot.
    qint64 Growth() const { return bytes_ - baseline_; }
    bool Overflowed() const { return overflowed_; }
    // Why the record cannot give the drawing again; empty while it can.
    QString Problem() const;
    bool Usable() const { return Problem().isEmpty(); }
    // Whether any picture from outside travels with the record.
    bool CarriesPictures() const { return pictures_ > 0; }
    // The record as a script; pictures inline as PNG data.
    QString ScriptText();

    // The entry as a script line (pictures inline).
    static QString LineOf(const Entry& entry);
    // Shortest text that reads back as exactly this coordinate.
    static QString Number(float v);
    // A text the batch mode reads back exactly as `text` after the command word
    // (no comment sign, no outer blanks, one line).
    static bool PlainText(const QString& text);
    // %XX escapes for the characters a script line cannot carry, and back.
    static QString EncodeText(const QString& text);
    static QString DecodeText(const QString& encoded);
    // "0xBBGGRR".
    static QString ColourWord(Colour colour);
    // "font SIZE COLOUR STYLE NAME…": STYLE is "-" or letters of b, i, u.
    static QString FontLine(const CanvasFont& font, Colour colour);
    // The words after "font" read back; false when they are not a font.
    static bool ReadFont(const QString& rest, CanvasFont* font, Colour* colour);

  private:
    void Append(Entry entry);
    void FlushPending();

    std::vector<Entry> entries_;
    struct Pending
    {
        float x, y;
        bool block;
    };
    std::optional<Pending> pending_;
    qint64 bytes_ = 0;
    qint64 baseline_ = 0;
    qint64 restartBytes_ = kRestartBytes;
    int pictures_ = 0;
    int generation_ = 0;
    bool overflowed_ = false;
    QString unrepeatable_;
};

} // namespace lanqing
