/*
 * Tests for opening and saving pictures. Small helpers build encoded pictures in memory: Qt's own
 * encoders, a hand-packed GIF and BMP, and headers patched to claim huge sizes. Each test writes
 * these into its own QTemporaryDir, then runs LoadPicture, SavePicture or an Editor's open and
 * save paths. Each test then checks the size, the pixels, the bytes written, the caption and flag,
 * or that the error text names the file and contains the expected message fragment. One test
 * lowers the process file-size limit around a single save and restores it before checking
 * anything.
 */
#include "document/files.h"
#include "editor/editor.h"
#include "test_support.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Encodes into memory at quality 100, so JPEG output stays close enough to pass the NearlyRed and
// NearlyWhite thresholds. The result of save is not checked, so an unknown format gives an empty
// array.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return data;
}

// Red left half, white right half.
QImage HalfRed(int width, int height)
{
    // Only whole columns below width / 2 turn red, so an odd width leans white: width 5 gives red
    // columns 0 and 1 and white columns 2 to 4.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

bool NearlyRed(QRgb p)
{
    // The tolerances absorb JPEG colour drift and the rounding of transparent icon pixels
    // flattened onto white.
    return qRed(p) > 230 && qGreen(p) < 30 && qBlue(p) < 30;
}

bool NearlyWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

// Returns the full path so a caller can both load the file and look for that path in the error
// text.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// A bitmap header that claims a picture far beyond any sane size.
QByteArray HugeBitmapHeader()
{
    // Offsets 18 and 22 are the little-endian width and height of the 40-byte info header after
    // the 14-byte file header. Only those fields change, so the pixel data is still that of a 4 x
    // 4 picture.
    QByteArray d = Encoded(HalfRed(4, 4), "BMP");
    const qint32 side = 100000;
    for (int at : {18, 22})
        for (int b = 0; b < 4; ++b)
            d[at + b] = char((side >> (8 * b)) & 0xFF);
    return d;
}

// A JPEG whose frame header claims 60000 x 60000 pixels.
QByteArray HugeJpegHeader()
{
    QByteArray d = Encoded(HalfRed(16, 16), "JPG");
    // Finds the baseline frame marker. The height sits at offsets 5 and 6 after it and the width
    // at 7 and 8, both big-endian, and 0xEA60 is the 60000 the comment claims.
    const qsizetype frame = d.indexOf(QByteArrayView("\xFF\xC0", 2));
    for (int at : {5, 7}) {
        d[frame + at] = char(0xEA);
        d[frame + at + 1] = char(0x60);
    }
    return d;
}

// The checksum of a PNG chunk.
quint32 Crc32(const QByteArray& data)
{
    // The reflected CRC-32 that PNG uses. The mask 0 - (crc & 1) is all ones only when the low bit
    // is set, so the polynomial is XORed in without a branch.
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A GIF of a picture in up to four colours, drawn from `colours`. The code
// table is cleared after every second pixel, so every code keeps three bits.
QByteArray Gif(const QImage& image, const QList<QRgb>& colours)
{
    QByteArray d("GIF89a");
    auto u16 = [&d](int v) { d.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(image.width());
    u16(image.height());
    // Packed byte: a global table flag, colour resolution bits, and a size field of 1, which means
    // 2^(1+1) = 4 entries. The next two bytes are background index 0 and aspect 0.
    d.append(char(0xF1)).append('\0').append('\0'); // a global table of four colours
    for (int i = 0; i < 4; ++i) {
        // QList::value yields 0 past the end, so a list of fewer than four colours is padded with
        // black entries.
        const QRgb c = colours.value(i);
        d.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    d.append(',');
    u16(0);
    u16(0);
    u16(image.width());
    u16(image.height());
    // A minimum code size of 2 makes the clear code 4, the end code 5 and the first free code 6,
    // all three bits wide.
    d.append('\0').append(char(2)); // no local table; two-bit pixels
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Packs each 3-bit code least-significant-bit first and flushes whole bytes. Example: three
    // codes fill 9 bits, one byte is emitted and 1 bit stays pending.
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            codes.append(char(bits & 0xFF));
    };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, ++n) {
            // After a clear, the first code adds no table entry and the second adds entry 6. The
            // next free code therefore never reaches 8, which keeps every code at three bits.
            if (n % 2 == 0)
                put(4);
            // Every pixel's opaque colour must appear in `colours`. The alpha is forced to 0xFF to
            // match the entries made with qRgb.
            put(int(colours.indexOf(image.pixel(x, y) | 0xFF000000)));
        }
    // End-of-information code, then any pending bits padded into a final byte.
    put(5);
    if (count > 0)
        codes.append(char(bits & 0xFF));
    // Image data goes out in sub-blocks of at most 255 bytes, each prefixed with its length.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        d.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data and ';' is the trailer.
    return d.append('\0').append(';');
}

QByteArray HalfRedGif(int width, int height)
{
    // Index 0 is red and index 1 is white, matching HalfRed's two colours.
    return Gif(HalfRed(width, height), {qRgb(255, 0, 0), qRgb(255, 255, 255)});
}

} // namespace

TEST(PictureFiles, ReadsBitmapJpegIconAndMetafileByContent)
{
    QTemporaryDir dir;
    // The icon's left half is opaque red and its right half transparent, so the white check at the
    // right relies on transparency being shown on white.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            icon.setPixel(x, y, qRgba(255, 0, 0, 255));
    WmfBuilder wmf;
    wmf.Record(0x02FC, {0, 0xFF, 0, 0}).Record(0x012D, {0}).Record(0x041B, {40, 25, 0, 0});
    struct Case
    {
        const char* name;
        QByteArray data;
        QSize size;
    };
    const Case kCases[] = {
        {"a.bmp", Encoded(HalfRed(50, 40), "BMP"), {50, 40}},
        {"a.jpg", Encoded(HalfRed(50, 40), "JPG"), {50, 40}},
        {"a.ico", Encoded(icon, "ICO"), {32, 32}},
        {"a.wmf", wmf.Placeable(0, 0, 50, 40, 96), {50, 40}},
        {"bitmap-named.jpg", Encoded(HalfRed(50, 40), "BMP"), {50, 40}},
        {"a.png", Encoded(HalfRed(50, 40), "PNG"), {50, 40}},
        {"a.gif", HalfRedGif(50, 40), {50, 40}},
        {"padded.gif", HalfRedGif(50, 40) + QByteArray(5, '\0'), {50, 40}},
        {"png-named.bmp", Encoded(HalfRed(50, 40), "PNG"), {50, 40}},
    };
    for (const Case& c : kCases) {
        QString error;
        const QImage picture = LoadPicture(Write(dir, QString::fromUtf8(c.name), c.data), &error);
        // ASSERT stops this case before the pixel reads when the size is wrong. For width 50, the
        // checks read x = 3 in the red half and x = 47 in the white half.
        ASSERT_EQ(picture.size(), c.size) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(NearlyRed(picture.pixel(3, 3))) << c.name;
        EXPECT_TRUE(NearlyWhite(picture.pixel(c.size.width() - 3, 3)))
            << c.name << ": white, or transparent shown on white";
    }
}

TEST(PictureFiles, UnreadableFilesGiveAMessageNamingTheFile)
{
    QTemporaryDir dir;
    const QByteArray bmp = Encoded(HalfRed(50, 40), "BMP");
    const QByteArray jpg = Encoded(HalfRed(50, 40), "JPG");
    const QByteArray ico = Encoded(HalfRed(32, 32), "ICO");
    const QByteArray png = Encoded(HalfRed(50, 40), "PNG");
    const QByteArray gif = HalfRedGif(50, 40);
    QByteArray hugePng = png;
    // Offsets 16 and 20 follow the 8-byte signature, the 4-byte length and the 4-byte chunk type:
    // the big-endian width and height, set to 100000.
    for (int at : {16, 20}) // the width and height of the header chunk
        hugePng.replace(at, 4, QByteArray("\x00\x01\x86\xA0", 4));
    // The CRC covers the 4 type bytes plus 13 header bytes, offsets 12 to 28, and is stored
    // big-endian at 29. The header stays valid, so the refusal must come from the size and not the
    // checksum.
    const quint32 crc = Crc32(hugePng.mid(12, 17));
    for (int b = 0; b < 4; ++b)
        hugePng[29 + b] = char(crc >> (24 - 8 * b));
    const QByteArray wmf = WmfBuilder().Record(0x041B, {40, 25, 0, 0}).Placeable(0, 0, 50, 40, 96);
    struct Case
    {
        const char* name;
        QByteArray data;
        const char* says;
    };
    const Case kCases[] = {
        {"empty.bmp", {}, "不是可以识别的图像"},
        {"text.bmp", "just some words", "不是可以识别的图像"},
        {"cut.bmp", bmp.left(bmp.size() / 2), "损坏"},
        {"header.bmp", bmp.left(20), "损坏"},
        {"cut.jpg", jpg.left(jpg.size() * 9 / 10), "损坏"},
        {"cut.ico", ico.left(ico.size() / 2), "损坏"},
        {"cut.png", png.left(png.size() * 2 / 3), "损坏"},
        {"cut.gif", gif.left(gif.size() * 2 / 3), "损坏"},
        {"huge.png", hugePng, "太大"},
        {"cut.wmf", wmf.left(wmf.size() - 4), "不完整"},
        {"huge.bmp", HugeBitmapHeader(), "太大"},
        {"huge.jpg", HugeJpegHeader(), "太大"},
        {"huge.wmf", WmfBuilder().Placeable(0, 0, 30000, 30000, 2), "太大"},
    };
    for (const Case& c : kCases) {
        const QString path = Write(dir, QString::fromUtf8(c.name), c.data);
        QString error;
        EXPECT_TRUE(LoadPicture(path, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
    // A missing file has no case entry because its message must contain both the path and the
    // not-found fragment.
    QString error;
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    EXPECT_TRUE(LoadPicture(missing, &error).isNull());
    EXPECT_TRUE(error.contains(missing) && error.contains(QStringLiteral("不存在")));
}

TEST(PictureFiles, DialogFiltersListEachTypeWithItsPattern)
{
    EXPECT_EQ(
        DialogFilters(kOpenDialogFilter),
        QStringList({QStringLiteral("位图图像 (*.bmp)"), QStringLiteral("Jpeg图像(*.jpg *.jpeg)"),
                     QStringLiteral("ICO图标(*.ico)"), QStringLiteral("WMF图像(*.wmf)")}));
    EXPECT_EQ(DialogFilters(kSaveDialogFilter), QStringList{QStringLiteral("位图文件 (*.bmp)")});
    // Shows the conversion on a plain input: "name|pattern|" becomes "name (pattern)".
    EXPECT_EQ(DialogFilters(QStringLiteral("Pictures|*.png|")),
              QStringList{QStringLiteral("Pictures (*.png)")});
}

TEST(PictureFiles, SaveWritesABitmapUnderExactlyTheGivenName)
{
    QTemporaryDir dir;
    Editor editor;
    editor.ws().canvas.FilledBox({10, 10}, {40, 30});
    const QString path = dir.filePath(QStringLiteral("drawing"));
    QString error;
    ASSERT_TRUE(editor.SaveFile(path, &error)) << error.toStdString();
    // No suffix may be appended to a bare name, and the written bytes must still start with the
    // bitmap magic "BM".
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bmp")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "BM");
    EXPECT_TRUE(SamePixels(QImage(path, "BMP"), editor.CanvasImage()));
    EXPECT_EQ(editor.ws().caption, QStringLiteral("※岚青※～～") + path);
}

// A typed ".png" or ".bmp" decides the format whatever filter is chosen; any
// other name gets the chosen filter's suffix, so that no file is written in
// another format than its name says.
TEST(PictureFiles, ATypedSuffixDecidesTheFormatAndABareNameTakesTheFilters)
{
    const QStringList filters = DialogFilters(kSaveDialogFilters);
    ASSERT_EQ(filters.mid(0, 2),
              QStringList({QStringLiteral("位图文件 (*.bmp)"), QStringLiteral("PNG图像 (*.png)")}));
    const QStringList open = DialogFilters(kOpenDialogFilters);
    EXPECT_EQ(open.front(),
              QStringLiteral("所有图片 (*.bmp *.jpg *.jpeg *.ico *.wmf *.png *.gif)"));
    EXPECT_EQ(open.mid(1, 4), DialogFilters(kOpenDialogFilter)) << "then the bitmap filters";
    struct Case
    {
        int filter;
        const char* name;
        const char* written;
        PictureFormat format;
        int scale;
    };
    // Traced: filter 0 with "drawing" gains ".bmp", and a typed ".png" overrides the filter.
    // "photo.jpg" is not a save suffix, so ".bmp" is appended. A dot in the folder name "/d.v1" is
    // not a suffix, and ".PNG" matches case-insensitively. Filter 4 gives PNG at scale 4, but a
    // typed ".Bmp" yields a bitmap at scale 1.
    const Case kCases[] = {
        {0, "/d/drawing", "/d/drawing.bmp", PictureFormat::Bmp, 1},
        {0, "/d/drawing.png", "/d/drawing.png", PictureFormat::Png, 1},
        {0, "/d/photo.jpg", "/d/photo.jpg.bmp", PictureFormat::Bmp, 1},
        {1, "/d/drawing", "/d/drawing.png", PictureFormat::Png, 1},
        {1, "/d.v1/drawing", "/d.v1/drawing.png", PictureFormat::Png, 1},
        {1, "/d/drawing.PNG", "/d/drawing.PNG", PictureFormat::Png, 1},
        {1, "/d/drawing.bmp", "/d/drawing.bmp", PictureFormat::Bmp, 1},
        {4, "/d/print", "/d/print.png", PictureFormat::Png, 4},
        {4, "/d/print.Bmp", "/d/print.Bmp", PictureFormat::Bmp, 1},
    };
    for (const Case& c : kCases) {
        const SaveTarget t = SaveTargetFor(QString::fromUtf8(c.name), filters[c.filter]);
        EXPECT_EQ(t.path, QString::fromUtf8(c.written)) << c.name;
        EXPECT_EQ(t.format, c.format) << c.name;
        EXPECT_EQ(t.scale, c.scale) << c.name;
    }
}

TEST(PictureFiles, PngSavesKeepEveryPixelAndOpenAgain)
{
    struct PngChoice : UserQuestions
    {
        QString path;
        Answer AskSaveChanges(bool) override { return Answer::No; }
        std::optional<QString> AskOpenFileName() override { return std::nullopt; }
        std::optional<QString> AskSaveFileName() override { return std::nullopt; }
        // SaveImage takes its path and format from this answer, so the PNG route is reached
        // without a file dialog.
        std::optional<SaveTarget> AskSaveTarget() override
        {
            return SaveTarget{path, PictureFormat::Png};
        }
        void ShowError(const QString&) override {}
    };
    QTemporaryDir dir;
    PngChoice choice;
    choice.path = dir.filePath(QStringLiteral("drawing.png"));
    Editor editor(&choice);
    editor.ws().canvas.ForeColor = 0x00336699;
    editor.ws().canvas.FilledBox({10, 10}, {40, 30});
    // A diagonal across the whole 600 x 220 canvas, next to the coloured box, gives the lossless
    // comparison below many distinct pixels.
    editor.ws().canvas.Line({0, 219}, {599, 0});
    ASSERT_TRUE(editor.SaveImage());
    QFile f(choice.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The 8-byte PNG signature.
    EXPECT_TRUE(f.read(8) == "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(editor.ws().caption, QStringLiteral("※岚青※～～") + choice.path);

    // A separate editor reopens the file, so the comparison covers the PNG round trip and not
    // in-memory state.
    Editor reader;
    QString error;
    ASSERT_TRUE(reader.OpenFile(choice.path, &error)) << error.toStdString();
    EXPECT_TRUE(SamePixels(reader.CanvasImage(), editor.CanvasImage()));
}

// A write that fails half-way (here: the file size limit a full disk would
// impose) leaves the file that was there, the caption and the flag alone.
TEST(PictureFiles, FailedSaveLeavesTheExistingFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.bmp"));
    const QByteArray before = Encoded(HalfRed(8, 8), "BMP");
    Write(dir, QStringLiteral("kept.bmp"), before);
    Editor editor;
    editor.ws().state.ImageChanged = true;
    const QString caption = editor.ws().caption;

    // A 4096-byte limit is far below the default 600 x 220 bitmap, so the save fails part-way.
    // SIGXFSZ is ignored first so the oversized write returns an error instead of ending the
    // process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool saved = editor.SaveFile(path, &error);
    // The limit and the handler are restored right after the one call, before any assertion can
    // return early and leave them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(editor.ws().caption, caption);
    EXPECT_TRUE(editor.ws().state.ImageChanged);
    // Only the original file may remain; any temporary file the save created must be gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.bmp")})
        << "no half-written temporary file is left behind";

    // A save into a folder that does not exist must also report failure.
    EXPECT_FALSE(editor.SaveFile(dir.filePath(QStringLiteral("no/such/dir.bmp")), &error));
}

// Folders, pipes and devices are named for what they are, and refused
// before they are opened (a pipe would block the program).
TEST(PictureFiles, FoldersPipesAndDevicesAreNamedForWhatTheyAre)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    // A FIFO with no writer would block an open for reading, so LoadPicture must reject it by its
    // type first.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        QString path;
        const char* says;
    };
    // Covers a directory, a FIFO, a character device, a missing file and a name with an embedded
    // NUL.
    const Case kCases[] = {
        {dir.path(), "文件夹"},
        {fifo, "不是普通文件"},
        {QStringLiteral("/dev/zero"), "不是普通文件"},
        {dir.filePath(QStringLiteral("missing.bmp")), "不存在"},
        {dir.filePath(QStringLiteral("a")) + QChar(0) + QStringLiteral(".bmp"), "文件名无效"},
    };
    for (const Case& c : kCases) {
        QString error;
        EXPECT_TRUE(LoadPicture(c.path, &error).isNull()) << c.says;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
}

namespace {

// A progressive JPEG of 16 x 16 pixels whose frame header is made to claim
// another size: the scans stay tiny, the decoder's buffers do not.
QByteArray ProgressiveClaiming(int width, int height)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(HalfRed(16, 16));
    // Finds the progressive frame marker and patches the big-endian height at offsets 5 and 6 and
    // the width at 7 and 8. The scans still encode 16 x 16, so the file stays tiny.
    const qsizetype frame = data.indexOf(QByteArrayView("\xFF\xC2", 2));
    data[frame + 5] = char(height >> 8);
    data[frame + 6] = char(height & 0xFF);
    data[frame + 7] = char(width >> 8);
    data[frame + 8] = char(width & 0xFF);
    return data;
}

} // namespace

// The decoder of a progressive JPEG keeps every coefficient of the picture
// besides the picture itself; both together must fit the memory the largest
// picture may take, checked from the frame header before decoding.
TEST(PictureFiles, AProgressiveJpegIsRefusedWhenItsDecoderWouldNeedTooMuchMemory)
{
    QTemporaryDir dir;
    const QString small = Write(dir, QStringLiteral("small.jpg"), ProgressiveClaiming(16, 16));
    QString error;
    // The unpatched size must still load, so the check does not reject progressive files as such.
    EXPECT_EQ(LoadPicture(small, &error).size(), QSize(16, 16)) << error.toStdString();

    Editor editor;
    const QString huge = Write(dir, QStringLiteral("huge.jpg"), ProgressiveClaiming(8192, 8192));
    EXPECT_FALSE(editor.OpenFile(huge, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("太大"))) << error.toStdString();
    // A refused open leaves the editor's default 600 x 220 canvas in place.
    EXPECT_EQ(editor.CanvasImage().size(), QSize(600, 220));
    const QString wide = Write(dir, QStringLiteral("wide.jpg"), ProgressiveClaiming(16384, 8192));
    // 16384 x 8192 is twice the 8192 x 8192 area refused above, so it must be refused as well.
    EXPECT_TRUE(LoadPicture(wide, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("太大"))) << error.toStdString();
}

// Saving gathers the writer's small pieces into large writes and opening a
// bitmap decodes straight from the file: neither may change a byte or a
// pixel, for rows far shorter or longer than the pieces gathered.
TEST(PictureFiles, SavedBytesAndOpenedPixelsMatchTheCommonReaderAndWriter)
{
    struct Case
    {
        int width, height;
        QImage::Format format;
        PictureFormat file;
    };
    // Covers a single pixel, an odd width that needs row padding, a full-HD picture, a row of
    // 16000 pixels far longer than the gathered pieces, alpha, and one PNG.
    const Case kCases[] = {
        {1, 1, QImage::Format_RGB32, PictureFormat::Bmp},
        {33, 7, QImage::Format_RGB32, PictureFormat::Bmp},
        {1920, 1080, QImage::Format_RGB32, PictureFormat::Bmp},
        {16000, 5, QImage::Format_RGB32, PictureFormat::Bmp},
        {20, 9, QImage::Format_ARGB32, PictureFormat::Bmp},
        {640, 480, QImage::Format_RGB32, PictureFormat::Png},
    };
    QTemporaryDir dir;
    // The same path is reused for every case, so each save must replace the previous file.
    const QString path = dir.filePath(QStringLiteral("picture"));
    for (const Case& c : kCases) {
        QImage picture(c.width, c.height, c.format);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.setPixel(x, y, 0xFF000000u | quint32(x * 2654435761u ^ y * 40503u));
        const char* kind = c.file == PictureFormat::Png ? "PNG" : "BMP";
        QString error;
        ASSERT_TRUE(SavePicture(picture, path, c.file, &error)) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        // The reference bytes come from Qt's own writer, and the file must match them byte for
        // byte.
        ASSERT_TRUE(QImageWriter(&buffer, kind).write(picture));
        EXPECT_TRUE(f.readAll() == expected) << c.width << " x " << c.height;
        const QImage opened = LoadPicture(path, &error);
        // The reference picture is Qt's reader result flattened on white, which is what
        // LoadPicture is expected to return.
        EXPECT_TRUE(SamePixels(opened, FlattenOnWhite(QImage(path, kind))))
            << c.width << " x " << c.height << " " << error.toStdString();
    }
}

namespace {

// A 24-bit bitmap written byte by byte: rows from the bottom up, or from the
// top down for a negative height, `gap` bytes between header and pixels.
QByteArray HandMadeBitmap(int width, int height, int gap, quint32 dotsPerMeter)
{
    const int rows = std::abs(height);
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray d;
    auto u16 = [&](quint32 v) { d.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    auto u32 = [&](quint32 v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    d.append("BM");
    // 54 is the 14-byte file header plus the 40-byte info header. The pixel offset field adds the
    // gap.
    u32(54 + gap + rowBytes * rows);
    u32(0);
    u32(54 + gap);
    // A negative height is stored as its two's complement and marks top-down rows.
    for (quint32 v : {40u, quint32(width), quint32(height)})
        u32(v);
    u16(1);
    u16(24);
    // Compression 0, then the image size, then horizontal and vertical resolution that differ by
    // one, so a swap of X and Y is caught.
    for (quint32 v : {0u, quint32(rowBytes * rows), dotsPerMeter, dotsPerMeter + 1, 0u, 0u})
        u32(v);
    // The gap is filled with 0x5A so that reading pixels from the wrong offset changes the
    // picture.
    d.append(gap, '\x5A');
    for (int i = 0; i < rowBytes * rows; ++i)
        d.append(char((i * 131 + i / rowBytes * 7) & 0xFF));
    return d;
}

} // namespace

// Bitmaps of every kind open to exactly the picture the common reader gives:
// pixels, format and resolution, whatever the row padding, the row order,
// the place of the pixels in the file or the number of rows.
TEST(PictureFiles, BitmapsOpenToWhatTheCommonReaderGives)
{
    struct Case
    {
        const char* name;
        QByteArray data;
    };
    QImage indexed(37, 9, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 255, 0)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, (x + y) % 3);
    QImage argb(21, 8, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 200, 30, 128));
    // The "many blocks" cases have hundreds of rows, enough to span several blocks when the bitmap
    // is decoded from the file.
    const Case kCases[] = {
        {"1 x 1", HandMadeBitmap(1, 1, 0, 2835)},
        {"2 wide", HandMadeBitmap(2, 5, 0, 3780)},
        {"3 wide", HandMadeBitmap(3, 4, 0, 0)},
        {"5 wide, top down", HandMadeBitmap(5, -6, 0, 2835)},
        {"33 wide, gap", HandMadeBitmap(33, 7, 10, 2835)},
        {"many blocks of rows", HandMadeBitmap(1001, 700, 0, 2835)},
        {"many blocks, top down", HandMadeBitmap(999, -500, 2, 100)},
        {"trailing bytes", HandMadeBitmap(7, 3, 0, 2835) + "extra"},
        {"indexed", Encoded(indexed, "BMP")},
        {"with alpha", Encoded(argb, "BMP")},
        {"mono", Encoded(QImage(19, 5, QImage::Format_Mono), "BMP")},
    };
    QTemporaryDir dir;
    for (const Case& c : kCases) {
        const QString path = Write(dir, QStringLiteral("picture.bmp"), c.data);
        QString error;
        const QImage opened = LoadPicture(path, &error);
        // The expected picture comes from Qt's reader flattened on white. Format, pixels and both
        // resolutions must all match.
        const QImage expected = FlattenOnWhite(QImageReader(path).read());
        ASSERT_FALSE(expected.isNull()) << c.name;
        EXPECT_EQ(opened.format(), expected.format()) << c.name << " " << error.toStdString();
        EXPECT_TRUE(opened == expected) << c.name;
        EXPECT_EQ(opened.dotsPerMeterX(), expected.dotsPerMeterX()) << c.name;
        EXPECT_EQ(opened.dotsPerMeterY(), expected.dotsPerMeterY()) << c.name;
    }
}
