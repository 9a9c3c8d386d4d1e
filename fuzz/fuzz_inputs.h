#pragma once

#include <QByteArray>
#include <QString>

// One input of each fuzz target, shared by the fuzzers and by the test that
// replays their corpora and the inputs that once failed. Each returns the
// promise the program broke, or an empty text when all went well; a crash or
// a memory error is a failure of its own.
namespace lanqing::fuzz {

// The formats a picture input is opened as: "bmp", "jpeg", "ico", "wmf",
// "png", "gif".
// The format's signature is put in front of inputs that lack it, so that
// each target stays on its own decoder.
QByteArray WithSignature(const QByteArray& format, const QByteArray& data);

// Empties the directory and puts one small picture of each format in it
// (a.bmp, a.jpg, a.ico, a.wmf), for scripts to open.
void PrepareScratch(const QString& dir);

// Opens the bytes as a picture file into the canvas, as the Open command does.
QString OpenPicture(const QByteArray& format, const QByteArray& data, const QString& scratchDir);
// Runs the bytes as a batch script with the scratch directory current. Scripts
// that name other folders (a '/' anywhere) are skipped: a script may write
// any file it names.
QString RunScript(const QByteArray& data, const QString& scratchDir);
// The first byte picks the box, the second the tool; the rest is typed into
// the box of the count picker. What the figures read must be a finite number,
// positive where the box must be.
QString TypePickerNumber(const QByteArray& data);

} // namespace lanqing::fuzz
