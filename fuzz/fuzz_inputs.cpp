/*
 * Checks one fuzz input of each kind against the program's promises. Picture bytes get their
 * format's signature, are written to a scratch file and opened through an Editor. Scripts run with
 * the scratch directory as the current directory, after it is refilled with four small sample
 * pictures. Picker text is typed into a box and must settle into a finite number. Each entry point
 * returns an empty string when every check holds, or a sentence naming the check that broke, and
 * the canvas must stay within Canvas::SizeAllowed after both opening and scripting.
 */
#include "fuzz_inputs.h"

#include "batch/batch.h"
#include "document/wmf_player.h"
#include "editor/editor.h"
#include "workspace/picker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cmath>

namespace lanqing::fuzz {

namespace {

// Encodes a 24 x 16 white picture with a red block covering x 4..19 and y 4..11 in the named Qt
// format. The result of save is not checked, so callers get whatever bytes the writer produced.
QByteArray Encoded(const char* format)
{
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 20; ++x)
            picture.setPixel(x, y, qRgb(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A placeable metafile of 24 x 16 pixels with one filled rectangle.
QByteArray SmallMetafile()
{
    quint16 words[] = {
        0xCDD7, 0x9AC6, 0,      0,  0,      24,     16, 96, 0,
        0,      0,                                             // placeable header, checksum last
        1,      9,      0x0300, 30, 0,      1,      7,  0,  0, // plain header: 30 words, 1 object
        7,      0,      0x02FC, 0,  0x1EC8, 0x001E, 0,         // red brush
        4,      0,      0x012D, 0,                             // select it
        7,      0,      0x041B, 12, 20,     4,      4,         // rectangle
        3,      0,      0,                                     // end
    };
    // The checksum word at index 10 starts at zero and becomes the XOR of the ten header words
    // before it.
    for (int i = 0; i < 10; ++i)
        words[10] ^= words[i];
    QByteArray bytes;
    for (quint16 w : words) {
        bytes.append(char(w & 0xFF));
        bytes.append(char(w >> 8));
    }
    return bytes;
}

// True only when the file opens with truncation and every byte is written; a short write counts as
// a failure.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Used after both opening and scripting, so that any input which leaves the canvas at a size
// SizeAllowed rejects is reported.
QString CheckCanvas(const Canvas& canvas)
{
    return Canvas::SizeAllowed(canvas.Width(), canvas.Height())
               ? QString()
               : QStringLiteral("the canvas grew beyond its limits");
}

} // namespace

// A metafile is left alone when LooksLikeWindowsMetafile accepts it; otherwise it gets the same
// four leading bytes that SmallMetafile's header writes. Every other format is prefixed with its
// fixed signature unless the data already starts with it. Any name outside the listed ones, "ico"
// included, gets the four-byte fallback. Example: "bmp" with data "XY" gives "BMXY", while "BMXY"
// stays as it is.
QByteArray WithSignature(const QByteArray& format, const QByteArray& data)
{
    if (format == "wmf")
        return LooksLikeWindowsMetafile(data) ? data : QByteArray("\xD7\xCD\xC6\x9A", 4) + data;
    const QByteArray signature = format == "bmp"    ? QByteArray("BM")
                                 : format == "jpeg" ? QByteArray("\xFF\xD8\xFF")
                                 : format == "png"  ? QByteArray("\x89PNG\r\n\x1A\n", 8)
                                 : format == "gif"  ? QByteArray("GIF89a")
                                                    : QByteArray("\0\0\1\0", 4);
    return data.startsWith(signature) ? data : signature + data;
}

void PrepareScratch(const QString& dir)
{
    // The four samples are encoded once per process; each call only writes them again.
    static const QByteArray bmp = Encoded("BMP"), jpg = Encoded("JPG"), ico = Encoded("ICO"),
                            wmf = SmallMetafile();
    QDir scratch(dir);
    // Removes every entry, hidden ones included, so files written by an earlier script cannot
    // affect the next run. A symlink to a directory is removed as a link and is not followed into
    // its target.
    for (const QFileInfo& entry : scratch.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                        QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    WriteFile(scratch.filePath(QStringLiteral("a.bmp")), bmp);
    WriteFile(scratch.filePath(QStringLiteral("a.jpg")), jpg);
    WriteFile(scratch.filePath(QStringLiteral("a.ico")), ico);
    WriteFile(scratch.filePath(QStringLiteral("a.wmf")), wmf);
}

// Every input goes to the same file, "input", and overwrites the previous one. A refusal is
// acceptable as long as it carries a message. Whether or not the file opened, the canvas must
// still be within its limits.
QString OpenPicture(const QByteArray& format, const QByteArray& data, const QString& scratchDir)
{
    const QString path = QDir(scratchDir).filePath(QStringLiteral("input"));
    if (!WriteFile(path, WithSignature(format, data)))
        return QStringLiteral("cannot write to the scratch directory");
    Editor editor;
    QString error;
    const bool opened = editor.OpenFile(path, &error);
    if (!opened && error.isEmpty())
        return QStringLiteral("a refused picture without a message");
    return CheckCanvas(editor.ws().canvas);
}

QString RunScript(const QByteArray& data, const QString& scratchDir)
{
    // A script containing '/' could name a path outside the scratch directory, so it is skipped
    // and counts as passing.
    if (data.contains('/'))
        return {};
    PrepareScratch(scratchDir);
    // The scratch directory is made current so that relative names such as a.bmp resolve to the
    // prepared samples. The previous directory is restored before the checks.
    const QString before = QDir::currentPath();
    QDir::setCurrent(scratchDir);
    BatchRunner runner;
    QString error;
    const bool ran = runner.RunScript(QString::fromUtf8(data), QStringLiteral("fuzz"), &error);
    QDir::setCurrent(before);
    // A run must fail exactly when it leaves a message; success with a message and failure without
    // one both count as broken.
    if (ran != error.isEmpty())
        return QStringLiteral("a script's result and its message disagree");
    return CheckCanvas(runner.editor().ws().canvas);
}

// Inputs shorter than two bytes cannot choose both a box and a tool, so they pass unchecked.
// Example: bytes 0x00 0x08 "15" choose SP (0 % 3), tool 8, and type "15".
QString TypePickerNumber(const QByteArray& data)
{
    if (data.size() < 2)
        return {};
    const PickerBox box = uchar(data[0]) % 3 == 0   ? PickerBox::SP
                          : uchar(data[0]) % 3 == 1 ? PickerBox::SZ
                                                    : PickerBox::CS;
    const int tool = uchar(data[1]) % 201;
    Picker picker;
    picker.ApplyTool(tool);
    picker.Type(box, QString::fromUtf8(data.mid(2)), tool);
    const double value = picker.Value(box);
    if (!std::isfinite(value))
        return QStringLiteral("the box reads as a number that is not finite");
    if (!IsNumericText(picker.Text(box)))
        return QStringLiteral("the validated text is not a number");
    QString shown = picker.Text(box);
    shown.remove(u' ').remove(u'\t').remove(u'\n').remove(u'\r');
    bool ok = false;
    if (shown.replace(u'd', u'e').replace(u'D', u'e').toDouble(&ok) != value || !ok)
        return QStringLiteral("the box shows another number than the figures read");
    // SP must always be positive, and SZ must be positive except for tools 118 and 119; CS has no
    // sign rule.
    const bool mustBePositive =
        box == PickerBox::SP || (box == PickerBox::SZ && tool != 118 && tool != 119);
    if (mustBePositive && !(value > 0))
        return QStringLiteral("a count that must be positive is not");
    // Typing the validated text back must leave it unchanged; otherwise every pass of the
    // validation would alter the text again.
    const QString validated = picker.Text(box);
    picker.Type(box, validated, tool);
    if (picker.Text(box) != validated)
        return QStringLiteral("the validation is not settled after one pass");
    return {};
}

} // namespace lanqing::fuzz
