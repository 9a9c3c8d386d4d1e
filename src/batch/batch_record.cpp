/*
 * Handles the batch commands that set up the drawing, bring pictures in and save the results.
 * RunRecordCommand matches the first word, checks the arguments and calls one editor method. It
 * returns true on success, false with an error starting with the command name, or nothing when the
 * command is not one of these, so the caller can try other handlers. Pictures reach the editor
 * through RunPicture, which replayed entries also call directly. WriteText is the all-or-nothing
 * writer for the texts a run produces.
 */
#include "batch/batch.h"
#include "batch/script_lines.h"

#include "document/files.h"
#include "history/scaled_export.h"
#include "platform/file_system.h"

#include <QByteArray>
#include <QIODevice>

namespace lanqing {

namespace {

// Prefix that marks a picture given inline; only PNG data is accepted this way.
const QString kPngData = QStringLiteral("data:image/png;base64,");

// A picture given inline as PNG data or by its file name. The data is
// decoded with the checks and limits of a file.
QImage PictureOf(const QString& word, QString* error)
{
    // Anything without the prefix is a file name, loaded under the canvas pixel limit.
    if (!word.startsWith(kPngData))
        return LoadPicture(word, error, Canvas::kMaxPixels);
    // Only the text after the prefix is decoded.
    const QByteArray png =
        QByteArray::fromBase64(QStringView(word).sliced(kPngData.size()).toLatin1());
    // The decoded bytes must begin with the PNG file signature, so other inline data is refused
    // before any decoding.
    if (!png.startsWith("\x89PNG\r\n\x1A\n")) {
        *error = QStringLiteral("the picture data is not a PNG picture");
        return QImage();
    }
    const QImage picture = DecodePicture(png, Canvas::kMaxPixels, error);
    // Besides the pixel limit given to the decoder, the canvas size check also applies, giving the
    // same too-large message a file would.
    if (!picture.isNull() && !Canvas::SizeAllowed(picture.width(), picture.height())) {
        *error = TooLarge(picture.width(), picture.height());
        return QImage();
    }
    return picture;
}

// A file name followed by the word "transparent" (a name of that one word
// stays a name): the word is taken off.
bool TakeTransparent(QString& path)
{
    const QString word = QStringLiteral("transparent");
    // All three tests are needed: longer than the word plus one separator, ending in the word, and
    // whitespace just before it. "out.png transparent" becomes "out.png" and returns true;
    // "transparent" alone (11 characters, not more than 12) stays a name; "mytransparent" fails
    // the space test.
    if (path.size() <= word.size() + 1 || !path.endsWith(word) ||
        !path.at(path.size() - word.size() - 1).isSpace())
        return false;
    path = path.left(path.size() - word.size()).trimmed();
    return true;
}

} // namespace

bool WriteText(const QString& path, const QString& text, QString* error)
{
    const QByteArray bytes = text.toUtf8();
    // The lambda writes the whole UTF-8 text in one call, and a short write counts as failure; a
    // nonzero result is a failure code that WriteFailure turns into text.
    const int failure = WriteFileWhole(
        path, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); },
        ExistingName::FollowLink);
    if (failure == 0)
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, WriteFailure(path, failure));
    return false;
}

// Shared by script lines and replayed entries: clipboard always succeeds, picture opens it in the
// editor, any other command is an error.
bool BatchRunner::RunPicture(const QString& command, const QImage& picture, QString* error)
{
    if (command == u"clipboard") {
        editor_.PutOnClipboard(picture);
        return true;
    }
    if (command == u"picture")
        return editor_.OpenPicture(picture, error);
    *error = QStringLiteral("unknown picture command '%1'").arg(command);
    return false;
}

std::optional<bool> BatchRunner::RunRecordCommand(const QStringList& words, const QString& rest,
                                                  QString* error)
{
    const QString& command = words.first();
    // Every refusal below goes through this, so its message reads like "palette: needs a palette
    // number 0-3".
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("%1: %2").arg(command, why);
        return false;
    };
    if (command == u"palette") {
        bool ok = false;
        // Exactly one argument; any other count leaves ok false and fails the check.
        const int p = words.size() == 2 ? words[1].toInt(&ok) : -1;
        if (!ok || p < 0 || p > 3)
            return fail(QStringLiteral("needs a palette number 0-3"));
        editor_.SelectPalette(p);
        return true;
    }
    if (command == u"font") {
        CanvasFont font;
        Colour colour = 0;
        if (!ActionRecord::ReadFont(rest, &font, &colour))
            return fail(QStringLiteral("needs SIZE 0xBBGGRR STYLE NAME (STYLE: - or b, i, u)"));
        editor_.ChooseFont(font, colour);
        return true;
    }
    if (command == u"picture" || command == u"clipboard") {
        if (rest.isEmpty())
            return fail(QStringLiteral("missing picture (a file name or PNG data)"));
        QString why;
        const QImage picture = PictureOf(rest, &why);
        // why holds either the loading error or RunPicture's error, and either one reaches the
        // caller through fail.
        if (picture.isNull() || !RunPicture(command, picture, &why))
            return fail(why);
        return true;
    }
    if (command == u"history-start") {
        // Only these two literal words are accepted; "changed" is passed on as true.
        if (words.size() != 2 || (words[1] != u"changed" && words[1] != u"unchanged"))
            return fail(QStringLiteral("needs 'changed' or 'unchanged'"));
        editor_.StartHistory(words[1] == u"changed");
        return true;
    }
    if (command == u"canvas-focus") {
        if (words.size() != 1)
            return fail(QStringLiteral("too many words"));
        editor_.CanvasFocusGained();
        return true;
    }
    if (command == u"text-entry-encoded") {
        // Encoded text is taken only while the text window is shown; DecodeText turns the rest of
        // the line back into the typed text.
        if (editor_.ws().text.Window != TextWindowState::Shown)
            return fail(QStringLiteral("the text window is not open (press with tool 3 first)"));
        editor_.TextEntry(ActionRecord::DecodeText(rest));
        return true;
    }
    if (command == u"save-scaled") {
        bool ok = false;
        // Needs the scale and at least one word of file name; the scale must lie in
        // 1..kMaxExportScale.
        const int k = words.size() >= 3 ? words[1].toInt(&ok) : 0;
        if (!ok || k < 1 || k > kMaxExportScale)
            return fail(QStringLiteral("needs a scale 1-%1 and a file name").arg(kMaxExportScale));
        QString why;
        // The path is rest with the scale word taken off its front: "3 big.png transparent" gives
        // "big.png transparent", then TakeTransparent leaves "big.png" and sets transparent. The
        // format is always PNG.
        SaveTarget target{rest.mid(words[1].size()).trimmed(), PictureFormat::Png, k};
        target.transparent = TakeTransparent(target.path);
        if (!editor_.SaveExport(target, &why))
            return fail(why);
        return true;
    }
    if (command == u"save-vector") {
        QString path = rest;
        // The word is taken off before the empty check, so a bare "transparent" stays a file name.
        const bool transparent = TakeTransparent(path);
        QString why;
        if (path.isEmpty())
            return fail(QStringLiteral("missing file name (.svg or .pdf)"));
        if (!editor_.SaveVector(path, transparent, &why))
            return fail(why);
        return true;
    }
    if (command == u"save-drawing") {
        if (rest.isEmpty())
            return fail(QStringLiteral("missing file name"));
        QString why;
        if (!editor_.SaveDrawing(rest, &why))
            return fail(why);
        return true;
    }
    if (command == u"save-script") {
        if (rest.isEmpty())
            return fail(QStringLiteral("missing file name"));
        // The record must be usable before it is written as a script; otherwise its own Problem
        // text is the reason.
        if (!editor_.Record().Usable())
            return fail(editor_.Record().Problem());
        // A write failure comes from WriteText and carries no command prefix.
        return WriteText(rest, editor_.Record().ScriptText(), error);
    }
    return std::nullopt;
}

} // namespace lanqing
