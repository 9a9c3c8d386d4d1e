/*
 * Keeps an ordered, size-capped list of recorded drawing steps and turns it into a replayable
 * script; each step is a text line, a pointer move or a command with a picture. Move events wait
 * in one pending slot, so a run of them keeps only the latest position. The appending methods,
 * Since and Entries flush that slot first, so steps keep their order. A Mark holds a generation
 * and a count, and Restart and an overflow both bump the generation, so earlier marks then yield
 * nothing. Text uses percent encoding, and font lines keep a fixed word order so that ReadFont can
 * parse them back.
 */
#include "history/action_record.h"

#include "workspace/picture_format.h"

#include <QBuffer>
#include <QByteArray>
#include <QUrl>

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace lanqing {

namespace {

// Rough memory cost counted against the limit: the entry itself, two bytes per UTF-16 code unit of
// its text, and the picture's pixel bytes.
qint64 SizeOf(const ActionRecord::Entry& e)
{
    return qint64(sizeof(ActionRecord::Entry)) + e.text.size() * 2 + e.picture.sizeInBytes();
}

// Encodes the picture as PNG in memory and wraps its base64 text in a data URL, so a picture step
// fits on one script line.
QString PngDataUrl(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

void ActionRecord::Append(Entry entry)
{
    // Once overflowed, the record stays empty until Restart clears the flag.
    if (overflowed_)
        return;
    bytes_ += SizeOf(entry);
    if (entry.kind == Entry::Kind::Picture)
        ++pictures_;
    entries_.push_back(std::move(entry));
    // Past the hard limit nothing is kept: the memory goes back at once, and
    // the drawing can no longer be given again until a snapshot restarts it.
    if (Growth() > 4 * restartBytes_) {
        // Bumping the generation makes every earlier Mark fail in Since and Range.
        overflowed_ = true;
        ++generation_;
        entries_ = {};
        bytes_ = baseline_ = 0;
        pictures_ = 0;
    }
}

void ActionRecord::FlushPending()
{
    if (!pending_)
        return;
    const Pending p = *pending_;
    pending_.reset();
    // A block move is stored as a text line so it prints as a block-move command; a plain move
    // keeps its coordinates as a Move entry.
    if (p.block)
        Append({Entry::Kind::Line,
                0,
                0,
                QStringLiteral("block-move %1 %2").arg(Number(p.x), Number(p.y)),
                {}});
    else
        Append({Entry::Kind::Move, p.x, p.y, {}, {}});
}

void ActionRecord::Add(const QString& line)
{
    // Flushing first keeps a held-back move ahead of the step that came after it.
    FlushPending();
    Append({Entry::Kind::Line, 0, 0, line, {}});
}

void ActionRecord::AddMove(float x, float y)
{
    FlushPending();
    Append({Entry::Kind::Move, x, y, {}, {}});
}

void ActionRecord::AddPicture(const QString& command, const QImage& picture)
{
    FlushPending();
    Append({Entry::Kind::Picture, 0, 0, command, picture});
}

void ActionRecord::SetPendingMove(float x, float y, bool block)
{
    // Switching between block and plain moves commits the held one; within a run, each new
    // position replaces the old. For example, moves to (1,1) and (2,2) and then a block move to
    // (3,3) record "move 2 2" and leave (3,3) pending.
    if (pending_ && pending_->block != block)
        FlushPending();
    pending_ = Pending{x, y, block};
}

void ActionRecord::Restart(std::vector<Entry> entries)
{
    entries_.clear();
    pending_.reset();
    ++generation_;
    bytes_ = 0;
    pictures_ = 0;
    overflowed_ = false;
    unrepeatable_.clear();
    baseline_ = 0;
    for (Entry& e : entries) {
        bytes_ += SizeOf(e);
        pictures_ += e.kind == Entry::Kind::Picture;
        entries_.push_back(std::move(e));
    }
    // The snapshot's own size stays in baseline_; an overflow resets it to zero.
    baseline_ = bytes_;
}

void ActionRecord::MarkUnrepeatable(const QString& why)
{
    // Only the first reason is kept; later calls do nothing until Restart clears it.
    if (unrepeatable_.isEmpty())
        unrepeatable_ = why;
}

std::optional<std::vector<ActionRecord::Entry>> ActionRecord::Since(const Mark& mark)
{
    FlushPending();
    // A mark from another generation, or one past the end, yields nullopt rather than a partial
    // list; a mark of count 5 on 8 entries returns the last 3.
    if (mark.generation != generation_ || mark.count > Count())
        return std::nullopt;
    return std::vector<Entry>(entries_.begin() + mark.count, entries_.end());
}

std::optional<std::vector<ActionRecord::Entry>> ActionRecord::Range(const Mark& from,
                                                                    const Mark& end) const
{
    // This method is const, so unlike Since it does not flush, and a held-back move is not in the
    // range. Both marks need the current generation and 0 <= from <= end <= Count().
    if (from.generation != generation_ || end.generation != generation_ || from.count < 0 ||
        from.count > end.count || end.count > Count())
        return std::nullopt;
    return std::vector<Entry>(entries_.begin() + from.count, entries_.begin() + end.count);
}

const std::vector<ActionRecord::Entry>& ActionRecord::Entries()
{
    FlushPending();
    return entries_;
}

QString ActionRecord::Problem() const
{
    // Overflow outranks any unrepeatable reason, because nothing is left to replay.
    if (overflowed_)
        return QStringLiteral("the record of this drawing grew too long to keep");
    return unrepeatable_;
}

QString ActionRecord::Number(float v)
{
    // The shortest text of the double holds the float exactly: the batch mode
    // reads a double and stores it into single precision.
    char buffer[32];
    // For example, 0.1f widens to the double 0.100000001490116119..., which is written as
    // 0.10000000149011612 and reads back to the same float.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v)).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QString ActionRecord::LineOf(const Entry& entry)
{
    switch (entry.kind) {
    case Entry::Kind::Move:
        return QStringLiteral("move %1 %2").arg(Number(entry.x), Number(entry.y));
    case Entry::Kind::Picture:
        return entry.text + u' ' + PngDataUrl(entry.picture);
    case Entry::Kind::Line:
        break;
    }
    return entry.text;
}

QString ActionRecord::ScriptText()
{
    QString text = QLatin1StringView(kDrawingScriptMagic) +
                   QStringLiteral(": replay with 'lanqing --batch FILE'\n");
    for (const Entry& e : Entries())
        text += LineOf(e) + u'\n';
    return text;
}

bool ActionRecord::PlainText(const QString& text)
{
    // True only for text with no '#', no line break and no leading or trailing whitespace, so " a"
    // and "a#b" both fail.
    return !text.contains(u'#') && !text.contains(u'\n') && !text.contains(u'\r') &&
           text == text.trimmed();
}

QString ActionRecord::EncodeText(const QString& text)
{
    QString out;
    for (QChar c : text) {
        // Each '%', '#', whitespace or control character becomes its UTF-8 bytes written as %xx in
        // lowercase hex, so a space gives %20 and a newline %0a; every other character passes
        // unchanged.
        if (c == u'%' || c == u'#' || c.isSpace() || c.unicode() < 0x20) {
            for (char byte : QString(c).toUtf8())
                out += QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16,
                                                 QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString ActionRecord::ColourWord(Colour colour)
{
    // Only the low 24 bits are written, as six upper-case hex digits, so 0x12AB gives 0x0012AB.
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString ActionRecord::FontLine(const CanvasFont& font, Colour colour)
{
    QString style;
    if (font.Bold)
        style += u'b';
    if (font.Italic)
        style += u'i';
    if (font.Underline)
        style += u'u';
    if (style.isEmpty())
        style = QStringLiteral("-");
    // The size keeps up to 17 significant digits, and the name goes last because it may contain
    // blanks. For example, size 12, colour 0xFF0000 and bold italic give "font 12 0xFF0000 bi"
    // followed by the name.
    return QStringLiteral("font %1 %2 %3 %4")
        .arg(QString::number(font.Size, 'g', 17), ColourWord(colour), style, font.Name);
}

bool ActionRecord::ReadFont(const QString& rest, CanvasFont* font, Colour* colour)
{
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    // The size, colour and style words plus at least one word of name are required.
    if (words.size() < 4)
        return false;
    bool sizeOk = false, colourOk = false;
    const double size = words[0].toDouble(&sizeOk);
    const QString& c = words[1];
    // The colour is read as hex after 0x (in either case) or else as decimal; the check below
    // rejects values wider than 24 bits.
    const uint value = c.startsWith(u"0x", Qt::CaseInsensitive) ? c.mid(2).toUInt(&colourOk, 16)
                                                                : c.toUInt(&colourOk, 10);
    const QString& style = words[2];
    static const QRegularExpression styles(QStringLiteral("^(-|[biu]+)$"));
    if (!sizeOk || !std::isfinite(size) || !colourOk || value > 0xFFFFFF ||
        !styles.match(style).hasMatch())
        return false;
    // Fields are written only after every check passes, so a rejected line leaves both font and
    // colour untouched.
    font->Size = size;
    font->Bold = style.contains(u'b');
    font->Italic = style.contains(u'i');
    font->Underline = style.contains(u'u');
    // The name is the rest of the line, blanks inside it kept.
    static const QRegularExpression threeWords(QStringLiteral("^\\s*\\S+\\s+\\S+\\s+\\S+\\s+"));
    font->Name = QString(rest).remove(threeWords).trimmed();
    *colour = value;
    return true;
}

QString ActionRecord::DecodeText(const QString& encoded)
{
    // Reverses EncodeText: the %xx bytes are gathered and read back as UTF-8.
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

} // namespace lanqing
