// Pictures from outside that are built to hurt (compressed text that
// inflates to gigabytes) or that only Open's limits take (a large picture
// on the clipboard), on every road they come by: a file, the clipboard, a
// script's inline data; and a recorded drawing over a photo, replayed.
#include "app/main_window.h"
#include "batch/batch.h"
#include "document/files.h"
#include "png_builder.h"
#include "test_support.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

QByteArray PngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class Questions : public UserQuestions
{
  public:
    Answer AskSaveChanges(bool) override { return Answer::No; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return std::nullopt; }
    void ShowError(const QString& message) override { errors << message; }
    QStringList errors;
};

// What the window's Paste makes of these bytes on the system clipboard.
struct Pasted
{
    bool done;
    QStringList errors;
    QSize canvas;
};

Pasted PasteInWindow(const char* type, const QByteArray& bytes)
{
    Questions questions;
    ImageDraw window(&questions);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(type), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    QCoreApplication::processEvents();
    const bool done = window.editor().Paste();
    QGuiApplication::clipboard()->clear();
    return {done, questions.errors, window.editor().CanvasImage().size()};
}

// The header of a 24-bit bitmap of that size, and nothing after it.
QByteArray BitmapClaiming(qint32 width, qint32 height)
{
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian(quint32(54), bytes.data() + 10);
    qToLittleEndian(quint32(40), bytes.data() + 14);
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    qToLittleEndian(quint16(1), bytes.data() + 26);
    qToLittleEndian(quint16(24), bytes.data() + 28);
    return bytes;
}

// 1000 x 800 pixels of noise: a photo's PNG does not get smaller than its pixels.
QImage Noise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(20);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (random.generate() & 0xFFFFFF);
    }
    return picture;
}

} // namespace

// Compressed text and colour profiles are weighed before anything is
// decoded: beyond 1 MB inflated in all the file is refused, and the message
// says why; within it the picture opens.
TEST(HostilePictures, CompressedTextBeyondItsBudgetIsRefusedUnread)
{
    struct Case
    {
        const char* what;
        QByteArray png;
        bool opens;
    };
    const Case kCases[] = {
        {"zTXt inflating to 14 MB", PngTextBomb("zTXt", 2, 7000000), false},
        {"iTXt inflating to 14 MB", PngTextBomb("iTXt", 2, 7000000), false},
        {"iCCP inflating to 7 MB", PngTextBomb("iCCP", 1, 7000000), false},
        {"many small chunks, 2 MB in all", PngTextBomb("zTXt", 20, 100000), false},
        {"a few kilobytes of text", PngTextBomb("zTXt", 3, 4000), true},
        {"plain", PngWith({}), true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    for (const Case& c : kCases) {
        ASSERT_TRUE(Write(path, c.png));
        Editor editor;
        QString error;
        EXPECT_EQ(editor.OpenFile(path, &error), c.opens) << c.what;
        EXPECT_EQ(error.contains(QStringLiteral("1 MB")), !c.opens)
            << c.what << ": " << error.toStdString();

        // The same bytes inline in a script, and on the clipboard.
        BatchRunner runner;
        const QString line = QStringLiteral("picture data:image/png;base64,") +
                             QString::fromLatin1(c.png.toBase64());
        EXPECT_EQ(runner.RunLine(line, &error), c.opens) << c.what;
        EXPECT_EQ(error.contains(QStringLiteral("1 MB")), !c.opens) << c.what;
        const Pasted pasted = PasteInWindow("image/png", c.png);
        EXPECT_EQ(pasted.done, c.opens) << c.what;
        EXPECT_EQ(pasted.errors.join(u' ').contains(QStringLiteral("1 MB")), !c.opens)
            << c.what << ": " << pasted.errors.join(u' ').toStdString();
    }
}

// A picture on the clipboard is decoded with Open's limits, not with Qt's
// smaller default: what Open takes, Paste takes. What cannot be pasted is
// said; Paste never fails without a word.
TEST(HostilePictures, ThePasteTakesWhatOpenTakesAndSaysWhatItCannot)
{
    // 8200 x 4100 pixels: 134 MB as 32-bit pixels, past Qt's default limit.
    QImage large(8200, 4100, QImage::Format_RGB32);
    large.fill(Qt::white);
    {
        QPainter p(&large);
        p.fillRect(8000, 4000, 100, 50, QColor(200, 30, 40));
    }
    const Pasted taken = PasteInWindow("image/png", PngOf(large));
    EXPECT_TRUE(taken.done) << taken.errors.join(u' ').toStdString();
    EXPECT_EQ(taken.canvas, large.size());
    large = QImage();

    struct Case
    {
        const char* what;
        const char* type;
        QByteArray bytes;
        const char* says;
    };
    const Case kCases[] = {
        {"damaged PNG", "image/png", QByteArray("\x89PNG\r\n\x1A\nnothing more", 20), "损坏"},
        {"not a picture at all", "image/png", QByteArray("hello"), "无法粘贴"},
        {"beyond Open's limits", "image/bmp", BitmapClaiming(20000, 20000), "图像太大"},
    };
    for (const Case& c : kCases) {
        const Pasted pasted = PasteInWindow(c.type, c.bytes);
        EXPECT_FALSE(pasted.done) << c.what;
        const QString said = pasted.errors.join(u' ');
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says)))
            << c.what << ": " << said.toStdString();
    }
}

// A drawing over an opened photo is recorded with the photo inline, on one
// line far longer than other lines may be; the record reads its own output
// back and gives the canvas again, pixel for pixel.
TEST(HostilePictures, ADrawingOverAPhotoReplaysFromItsOwnScript)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(Noise(1000, 800).save(photo, "PNG"));
    BatchRunner runner;
    QString error;
    const QString script = dir.filePath(QStringLiteral("drawing.lqs"));
    ASSERT_TRUE(runner.RunScript(QStringLiteral("open %1\ntool 7\ndrag 100 100 400 300\n"
                                                "save-script %2\nsave %3\n")
                                     .arg(photo, script, dir.filePath(QStringLiteral("a.bmp"))),
                                 QStringLiteral("record"), &error))
        << error.toStdString();
    QFile written(script);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Append));
    EXPECT_GT(written.size(), 65536 * 20) << "the photo travels inline";
    written.write(QStringLiteral("save %1\n").arg(dir.filePath(QStringLiteral("b.bmp"))).toUtf8());
    written.close();

    QProcess replay;
    replay.start(QStringLiteral(LANQING_BINARY), {QStringLiteral("--batch"), script});
    ASSERT_TRUE(replay.waitForFinished(120000));
    EXPECT_EQ(replay.exitCode(), 0) << replay.readAllStandardError().toStdString();
    const QImage recorded(dir.filePath(QStringLiteral("a.bmp")), "BMP");
    const QImage replayed(dir.filePath(QStringLiteral("b.bmp")), "BMP");
    ASSERT_EQ(recorded.size(), QSize(1000, 800));
    EXPECT_TRUE(SamePixels(replayed, recorded));

    // Other lines keep their bound.
    EXPECT_FALSE(runner.RunScript(QStringLiteral("label 1 1 ") + QString(70000, u'x'),
                                  QStringLiteral("long"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("longer than 65536"))) << error.toStdString();
}
