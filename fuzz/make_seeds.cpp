// Writes the seed corpora: small valid inputs of every target, made with the
// program's own encoders, the tests' metafile builder and the example
// scripts. fuzz_make_seeds OUTDIR writes OUTDIR/<target>/<seed>.
#include "png_builder.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <functional>

using lanqing::test::PngTextBomb;
using lanqing::test::WmfBuilder;

namespace {

// Set from the second argument in main before any seed function runs; Put builds every output path
// from it.
QString outDir;

// Creates OUTDIR/target when needed and writes one seed there. A failure is only reported on
// stderr: the run goes on and the exit code stays 0.
void Put(const char* target, const char* name, const QByteArray& bytes)
{
    const QString dir = QDir(outDir).filePath(QString::fromLatin1(target));
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
}

// A white picture with a red-filled ellipse in the upper-left quarter and a black diagonal from
// the bottom-left corner to the top-right one, so the encoders get both flat areas and edges.
QImage Drawing(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(2, 2, width / 2, height / 2);
    p.drawLine(0, height - 1, width - 1, 0);
    return picture;
}

// The optional tune callback sets writer options, such as progressive or optimized JPEG, before
// the write. The result of the write is not checked.
QByteArray Encode(const QImage& picture, const char* format,
                  const std::function<void(QImageWriter&)>& tune = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (tune)
        tune(writer);
    writer.write(picture);
    return bytes;
}

// Writes each value little-endian in bytesEach bytes, keeping only the low bytes: Words({40}, 4)
// gives 28 00 00 00, and Words({1, 8}, 2) gives 01 00 08 00.
QByteArray Words(std::initializer_list<unsigned> values, int bytesEach)
{
    QByteArray bytes;
    for (unsigned v : values)
        for (int b = 0; b < bytesEach; ++b)
            bytes.append(char((v >> (8 * b)) & 0xFF));
    return bytes;
}

// A 4 x 2 bitmap of 8-bit run-length code, two palette entries.
QByteArray RleBitmap()
{
    const QByteArray runs("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x01", 10);
    // Each field is written at its own width in the 40-byte info header, 4 or 2 bytes, and the two
    // 4-byte palette entries follow it, so info is 48 bytes in all.
    QByteArray info = Words({40}, 4) + Words({4, 2}, 4) + Words({1, 8}, 2) +
                      Words({1, unsigned(runs.size()), 2835, 2835, 2, 0}, 4);
    info += Words({0x000000FF, 0x00FFFFFF}, 4);
    // The 14-byte file header is "BM", then three 4-byte fields: total size, zero, and the offset
    // of the runs. Example: info is 48 bytes and the runs are 10, so the size is 14 + 48 + 10 = 72
    // and the runs start at 62.
    return QByteArray("BM") +
           Words({unsigned(14 + info.size() + runs.size()), 0, unsigned(14 + info.size())}, 4)
               .mid(0, 12) +
           info + runs;
}

void PictureSeeds()
{
    const QImage drawing = Drawing(24, 16);
    Put("open_bmp", "rgb24.bmp", Encode(drawing, "BMP"));
    Put("open_bmp", "indexed8.bmp",
        Encode(drawing.convertToFormat(QImage::Format_Indexed8), "BMP"));
    Put("open_bmp", "mono.bmp", Encode(drawing.convertToFormat(QImage::Format_Mono), "BMP"));
    Put("open_bmp", "rle8.bmp", RleBitmap());

    Put("open_jpeg", "baseline.jpg", Encode(drawing, "JPG"));
    Put("open_jpeg", "grey.jpg", Encode(drawing.convertToFormat(QImage::Format_Grayscale8), "JPG"));
    Put("open_jpeg", "progressive.jpg",
        Encode(drawing, "JPG", [](QImageWriter& w) { w.setProgressiveScanWrite(true); }));
    Put("open_jpeg", "optimized.jpg",
        Encode(drawing, "JPG", [](QImageWriter& w) { w.setOptimizedWrite(true); }));

    // Making one pixel fully transparent gives the icon real alpha, so the seeds exercise the
    // decoder's transparency path.
    QImage icon = Drawing(16, 16).convertToFormat(QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
    Put("open_ico", "argb.ico", Encode(icon, "ICO"));
    Put("open_ico", "indexed.ico", Encode(icon.convertToFormat(QImage::Format_Indexed8), "ICO"));
    const QByteArray png = Encode(icon, "PNG");
    // A hand-made icon file with one entry whose image data is the PNG itself. Offset 22 lies just
    // past the 6-byte directory header and its single 16-byte entry, so the PNG follows at once.
    Put("open_ico", "png-inside.ico",
        Words({0, 1, 1}, 2) + QByteArray("\x10\x10\x00\x00", 4) + Words({1, 32}, 2) +
            Words({unsigned(png.size()), 22}, 4) + png);
}

// A 1 x 1 picture with a comment: the decoder has no encoder to make one.
QByteArray SmallGif()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                      "\x21\xFE\x03"
                      "abc\x00"
                      "\x21\xF9\x04\x01\x00\x00\x00\x00"
                      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                      50);
}

void PngGifSeeds()
{
    const QImage drawing = Drawing(24, 16);
    Put("open_png", "rgb.png", Encode(drawing, "PNG"));
    Put("open_png", "indexed.png", Encode(drawing.convertToFormat(QImage::Format_Indexed8), "PNG"));
    QImage withText = Drawing(16, 16).convertToFormat(QImage::Format_ARGB32);
    withText.setPixel(0, 0, qRgba(0, 0, 0, 0));
    // A 300-character text entry makes the encoder store a text chunk, so the decoder's text
    // handling has a seed.
    withText.setText(QStringLiteral("Comment"), QString(300, u'x'));
    Put("open_png", "argb-text.png", Encode(withText, "PNG"));
    // Compressed text that inflates to 14 MB from 14 KB: refused unread.
    Put("open_png", "text-bomb.png", PngTextBomb("zTXt", 2, 7000000));
    // The same oversized compressed text, in the other compressed text chunk type.
    Put("open_png", "itxt-bomb.png", PngTextBomb("iTXt", 2, 7000000));

    Put("open_gif", "small.gif", SmallGif());
}

void MetafileSeeds()
{
    enum : int
    {
        Red = 0x0000FF,
        Blue = 0xFF0000
    };
    WmfBuilder shapes;
    shapes.Record(0x02FA, {0, 2, 0, Red, 0}).Record(0x012D, {0});
    // Blue & 0xFFFF and Blue >> 16 split the 24-bit colour into two words, low word first:
    // 0xFF0000 gives 0x0000 and 0x00FF. Both objects are selected by index, 0 and then 1, right
    // after they are created.
    shapes.Record(0x02FC, {2, Blue & 0xFFFF, Blue >> 16, 3}).Record(0x012D, {1});
    shapes.Record(0x020B, {0, 0}).Record(0x020C, {100, 200});
    shapes.Record(0x0214, {5, 5}).Record(0x0213, {90, 190});
    shapes.Record(0x0325, {3, 10, 20, 10, 60, 30, 60});
    shapes.Record(0x0324, {3, 100, 20, 140, 20, 120, 60});
    shapes.Record(0x0106, {2});
    shapes.Record(0x0538, {2, 3, 3, 10, 10, 50, 10, 30, 40, 60, 60, 90, 60, 70, 90});
    shapes.Record(0x0418, {70, 110, 10, 10}).Record(0x041B, {90, 190, 50, 50});
    shapes.Record(0x061C, {10, 10, 80, 60, 20, 20});
    shapes.Record(0x0817, {80, 60, 80, 10, 100, 60, 60, 10});
    shapes.Record(0x081A, {80, 60, 80, 10, 100, 60, 60, 10});
    shapes.Record(0x0830, {80, 60, 80, 10, 100, 60, 60, 10});
    shapes.Record(0x001E, {}).Record(0x0127, {-1}).Record(0x01F0, {0});
    // The same records are written twice, once behind the placeable header that Placeable builds
    // and once as a plain metafile, so both ways of starting a metafile have a seed.
    Put("open_wmf", "shapes.wmf", shapes.Placeable(0, 0, 200, 100, 96));
    Put("open_wmf", "plain.wmf", shapes.Plain());

    WmfBuilder text;
    // Byte-level parameters go through RecordBytes. The face name is given with an explicit length
    // of 5, so that its terminating zero byte is kept; a plain literal would end before it.
    QByteArray font =
        Words({0xFFF4, 0, 0, 0, 700}, 2) + QByteArray("\x01\x00\x00\x86\x00\x00\x00\x00", 8);
    font += QByteArray("Sans\0", 5);
    text.RecordBytes(0x02FB, font).Record(0x012D, {0});
    text.Record(0x0209, {Blue & 0xFFFF, Blue >> 16}).Record(0x0102, {1}).Record(0x012E, {24});
    // The explicit length of 8 keeps the zero bytes that would otherwise cut the literal short.
    text.RecordBytes(0x0521, QByteArray("\x02\x00"
                                        "F="
                                        "\x1E\x00\x0A\x00",
                                        8));
    text.RecordBytes(0x0A32, Words({40, 10, 3, 6, 5, 35, 80, 60}, 2) + QByteArray("abc\0", 4));
    Put("open_wmf", "text.wmf", text.Placeable(0, 0, 120, 60, 96));

    // A 2 x 2 bitmap of 24 bits stretched over the frame.
    const QByteArray dib = Words({40, 2, 2}, 4) + Words({1, 24}, 2) +
                           Words({0, 16, 0, 0, 0, 0}, 4) +
                           QByteArray("\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00\xFF"
                                      "\xFF\xFF\x00",
                                      16);
    // The bitmap is appended after the eleven parameter words, so one record carries both.
    QByteArray stretch = Words({0x0020, 0x00CC, 0, 2, 2, 0, 0, 40, 40, 0, 0}, 2) + dib;
    WmfBuilder bitmap;
    bitmap.RecordBytes(0x0F43, stretch);
    Put("open_wmf", "stretchdib.wmf", bitmap.Placeable(0, 0, 40, 40, 96));
}

// Lines containing '/' are dropped because RunScript skips any script with a '/', so a seed that
// kept them would never run.
void ScriptSeeds(const QString& sourceDir)
{
    // The example galleries, without the lines that name other folders.
    for (const QString& name : QDir(sourceDir + QStringLiteral("/examples"))
                                   .entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile file(sourceDir + QStringLiteral("/examples/") + name);
        // The result of open is not checked; a file that cannot be read yields an empty seed.
        file.open(QIODevice::ReadOnly);
        QByteArray kept;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.contains('/'))
                kept += line + '\n';
        Put("batch_script", name.toLatin1().constData(), kept);
    }
    // These scripts open the sample names that PrepareScratch writes (a.bmp, a.wmf, a.jpg, a.ico),
    // so their open commands find files during fuzzing.
    Put("batch_script", "selection.txt",
        "open a.bmp\ntool 1\ndrag 2 2 20 12\nblock-press 5 5\nblock-move 40 30\n"
        "block-release 40 30\nkey Right\ncw30\nflip-h\nccw90\ncopy\npaste\nundo\nredo\n"
        "key Delete\nsave out.bmp\n");
    Put("batch_script", "files.txt",
        "open a.wmf\nopen a.jpg\nopen a.ico\nanswer no\nnew\nanswer yes\nsave-as b.bmp\n"
        "new\nopen-as a.bmp\nopen-image\ncanvas 300 200\n");
    Put("batch_script", "tools.txt",
        "tool 8\npicker 12\ndrag 10 10 90 60\ntool 72\npicker 7 3\ndrag 100 10 160 90\n"
        "tool 118\npicker 2 -1 0.5\ndrag 170 10 260 90\nline-style 2\nfill-style 5\n"
        "color 0x0000FF\ntool 3\npress 20 150\ntext-entry F=ma\ntext-symbol 3\ntext-size 14\n"
        "text-ok\nlabel 5 5 hello\ntool 24\ndrag 30 30 30 30\n");

    // Each seed follows TypePickerNumber's layout: first byte mod 3 picks the box, second byte mod
    // 201 picks the tool, and the rest is typed. "\x01\x76" chooses SZ with tool 118, one of the
    // two tools whose SZ value need not be positive, which is why it types a negative number;
    // "\x02\x77" types nothing into CS.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } kPicker[] = {
        {"rounded.txt", QByteArray("\x00\x08"
                                   "15",
                                   4)},
        {"letters.txt", QByteArray("\x00\x0B"
                                   "3abc",
                                   6)},
        {"power.txt", QByteArray("\x01\x76"
                                 "-2.5e1",
                                 8)},
        {"empty.txt", QByteArray("\x02\x77", 2)},
        {"blanks.txt", QByteArray("\x00\x11"
                                  " 1 2 ",
                                  7)},
    };
    for (const auto& seed : kPicker)
        Put("picker_number", seed.name, seed.bytes);
}

} // namespace

// The offscreen platform is set before QGuiApplication is created, so that fonts and picture
// plugins work without a display. argv[1] is the source tree and argv[2] the output root.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    // Must be assigned before the seed functions run, because Put reads it.
    outDir = QString::fromLocal8Bit(argv[2]);
    PictureSeeds();
    PngGifSeeds();
    MetafileSeeds();
    ScriptSeeds(QString::fromLocal8Bit(argv[1]));
    return 0;
}
