/*
 * Drives the editor's script mode end to end. Some tests write a script to a temporary file and
 * run the built program with --batch through RunBinary. Others feed text straight to a BatchRunner
 * and inspect its editor and workspace. A script is a list of one-command lines. The tests check
 * the saved files' pixels and first bytes, the `name:line:` prefix and wording of error messages,
 * and the program's exit code, reading results back with the test_support helpers PixelAt,
 * CountNonWhite, SamePixels and InkBounds.
 */
#include "batch/batch.h"
#include "document/files.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// The value PixelAt reports for pixels drawn after the script's `color 0x0000FF`, as the first
// test checks.
constexpr Colour kRed = 0x000000FF;

// Writes text as UTF-8 to name inside dir and returns the full path, ready to pass as a --batch
// argument.
QString WriteScript(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

struct ProgramRun
{
    int exitCode;
    QString errors;
};

// Starts the program built at LANQING_BINARY and waits up to 60 seconds. When the process did not
// end normally it reports -1 instead of the exit code, so a crash never reads as success.
ProgramRun RunBinary(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(LANQING_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

TEST(BatchMode, DrawsWithTheSpecialToolsAndSavesABitmap)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    // Traced coordinates: the freehand stroke runs along y = 10 from x 10 to 50. The eraser drag
    // at (30, 5) must leave the 6 x 6 square from (30, 5) to (35, 10) blank, which is why x 29 and
    // 36 stay coloured. The closed outline spans 100..160 by 40..90, so the fill dragged from
    // (130, 60) lands inside it while its release point (20, 20) stays white. The selection drag
    // also shows that a fractional number is accepted.
    const QString script = QStringLiteral(R"(# freehand, eraser, selection and fill
canvas 200 100
color 0x0000FF
tool 4
press 10 10
move 50 10
release 50 10
tool 2
drag 30 5 30 5
tool 4
press 100 40          # a closed freehand outline
move 160 40
move 160 90
move 100 90
move 100 40
release 100 40 right
tool 1
drag 5 50 60.0 95
fill-style 1
tool 24
drag 130 60 20 20
save %1
)")
                               .arg(out);
    const QString path = WriteScript(dir, QStringLiteral("draw.txt"), script);
    const ProgramRun run = RunBinary({QStringLiteral("--batch"), path});
    // The program's error output is printed on failure, so a script error shows its own message.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QImage saved(out, "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(200, 100));
    EXPECT_EQ(PixelAt(saved, 10, 10), kRed) << "the smooth stroke in the chosen colour";
    EXPECT_EQ(PixelAt(saved, 20, 10), kRed);
    EXPECT_EQ(PixelAt(saved, 29, 10), kRed);
    EXPECT_EQ(CountNonWhite(saved, QRect(30, 5, 6, 6)), 0) << "erased";
    EXPECT_EQ(PixelAt(saved, 36, 10), kRed);
    EXPECT_EQ(PixelAt(saved, 130, 60), kRed) << "filled at the press point";
    EXPECT_EQ(PixelAt(saved, 20, 20), kWhite) << "not at the release point";
    EXPECT_EQ(CountNonWhite(saved, QRect(0, 45, 90, 55)), 0) << "a selection draws nothing";
}

TEST(BatchMode, SaveWritesPngForAPngNameAndBitmapsOtherwise)
{
    QTemporaryDir dir;
    // Four saves of one picture: the png test ignores case, and a name with no extension or
    // another extension gets a bitmap.
    const QString script = QStringLiteral("tool 10\ndrag 20 20 80 60\nsave %1/a.png\n"
                                          "save %1/b.PNG\nsave %1/c\nsave %1/d.bmp\n")
                               .arg(dir.path());
    BatchRunner runner;
    QString error;
    ASSERT_TRUE(runner.RunScript(script, QStringLiteral("s.txt"), &error)) << error.toStdString();
    // Each expected prefix is compared with the first bytes read back, and the pixels must match
    // the canvas, so neither format loses anything.
    const std::pair<const char*, const char*> kFiles[] = {
        {"a.png", "\x89PN"}, {"b.PNG", "\x89PN"}, {"c", "BM"}, {"d.bmp", "BM"}};
    for (const auto& [name, magic] : kFiles) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(f.read(qstrlen(magic)) == magic) << name;
        EXPECT_TRUE(SamePixels(QImage(f.fileName()), runner.editor().CanvasImage())) << name;
    }
}

TEST(BatchMode, BadScriptsNameTheLineAndFail)
{
    struct Case
    {
        const char* script;
        int line;
        const char* says;
    };
    // Script lines are counted whole, comments and blank lines included, as the third case shows.
    // Each message must start with `s.txt:<line>:` and contain the quoted words. The size limit
    // applies to a second canvas command as well as a first, and to 9000 x 9000 as well as 20000 x
    // 100.
    constexpr Case kCases[] = {
        {"canvas 100 100\nfrobnicate 3\n", 2, "unknown command"},
        {"tool\n", 1, "missing number"},
        {"# fine\n\ndrag 1 2 3\n", 3, "missing number"},
        {"press 10 ten\n", 1, "numbers"},
        {"tool 7\nopen /nonexistent/picture.bmp\n", 2, "/nonexistent/picture.bmp"},
        {"line-style 9\n", 1, "1-6"},
        {"color blue\n", 1, "color"},
        {"save\n", 1, "missing file name"},
        {"release 1 2 sideways\n", 1, "left, right or middle"},
        {"canvas 100 100\ncanvas 20000 100\n", 2, "larger than a canvas can be"},
        {"canvas 9000 9000\n", 1, "larger than a canvas can be"},
    };
    for (const Case& c : kCases) {
        // A fresh runner per case keeps one script's state out of the next.
        BatchRunner runner;
        QString error;
        EXPECT_FALSE(
            runner.RunScript(QString::fromUtf8(c.script), QStringLiteral("s.txt"), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("s.txt:%1:").arg(c.line)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
}

TEST(BatchMode, TheProgramExitsNonZeroOnBadScriptsAndMissingFiles)
{
    QTemporaryDir dir;
    const QString bad =
        WriteScript(dir, QStringLiteral("bad.txt"), QStringLiteral("tool 4\nzap\n"));
    ProgramRun run = RunBinary({QStringLiteral("--batch"), bad});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("bad.txt:2:"))) << run.errors.toStdString();

    // A script path that does not exist fails before any line runs, and the message names the
    // path.
    run = RunBinary({QStringLiteral("--batch"), dir.filePath(QStringLiteral("missing.txt"))});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("missing.txt"))) << run.errors.toStdString();

    // A save into a directory that cannot be written fails, reported at the script line of the
    // save.
    const QString unwritable = WriteScript(dir, QStringLiteral("save.txt"),
                                           QStringLiteral("save /proc/lanqing/out.bmp\n"));
    run = RunBinary({QStringLiteral("--batch"), unwritable});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("save.txt:1:"))) << run.errors.toStdString();
}

// Open grows the canvas to hold the whole picture, so that saving it back
// writes all of it.
TEST(BatchMode, OpenGrowsTheCanvasToHoldTheWholePictureAndSaveKeepsIt)
{
    QTemporaryDir dir;
    // 994 x 547 is larger than the 600 x 220 canvas a new runner starts with. The sparse per-pixel
    // colours make any lost, shifted or clipped row show up in SamePixels.
    QImage picture(994, 547, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = y % 5; x < picture.width(); x += 3)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    const QString file = dir.filePath(QStringLiteral("large.bmp"));
    const QString saved = dir.filePath(QStringLiteral("saved.bmp"));
    ASSERT_TRUE(picture.save(file, "BMP"));
    BatchRunner runner;
    QString error;
    ASSERT_TRUE(runner.RunScript(QStringLiteral("open %1\nsave %2\n").arg(file, saved),
                                 QStringLiteral("s"), &error))
        << error.toStdString();
    EXPECT_TRUE(SamePixels(runner.editor().CanvasImage(), picture));
    EXPECT_TRUE(SamePixels(QImage(saved, "BMP"), picture)) << "nothing of the file is lost";
    // A save right after open leaves the picture marked unchanged.
    EXPECT_FALSE(runner.editor().ws().state.ImageChanged) << "opened, then saved";
}

TEST(BatchMode, LabelWritesTheRestOfTheLineBelowAndRightOfItsAnchor)
{
    BatchRunner runner;
    QString error;
    // Everything after the two numbers, here `tool 17 α`, is text to draw rather than a command.
    ASSERT_TRUE(
        runner.RunScript(QStringLiteral("label 40 30 tool 17 α\n"), QStringLiteral("s"), &error))
        << error.toStdString();
    const QRect ink = InkBounds(runner.editor().CanvasImage());
    EXPECT_GE(ink.left(), 40);
    EXPECT_GE(ink.top(), 30);
    EXPECT_GT(ink.width(), 30) << "the whole rest of the line, blanks included";
    // RunLine runs one line outside a script, and a label with only one number is refused.
    EXPECT_FALSE(runner.RunLine(QStringLiteral("label 40"), &error));
}

namespace {

// A 600 x 220 picture with a black 40 x 30 box at (20, 20).
QString BoxPicture(const QTemporaryDir& dir)
{
    QImage picture(600, 220, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 20; y < 50; ++y)
        for (int x = 20; x < 60; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = dir.filePath(QStringLiteral("box.bmp"));
    picture.save(path, "BMP");
    return path;
}

} // namespace

TEST(BatchMode, SelectionHistoryDialogAndTextCommands)
{
    QTemporaryDir dir;
    const QString box = BoxPicture(dir);
    const QString kept = dir.filePath(QStringLiteral("kept.bmp"));
    const QString turned = dir.filePath(QStringLiteral("turned.bmp"));
    BatchRunner runner;
    QString error;
    // The selection covers the 40 x 30 box exactly. The block is dragged 100 pixels right, nudged
    // by two arrow keys, then turned. Finding 40 * 30 non-white pixels in the checked square means
    // all of the box arrived there, and the 100 x 100 area at the origin must be left blank.
    const QString script = QStringLiteral(R"(open %1
tool 1
drag 20 20 60 50
block-press 30 30
block-move 130 30
block-release 130 30
key Right
key Right
cw90
save %2
)")
                               .arg(box, turned);
    ASSERT_TRUE(runner.RunScript(script, QStringLiteral("s"), &error)) << error.toStdString();
    const QImage afterTurn(turned, "BMP");
    EXPECT_EQ(CountNonWhite(afterTurn, QRect(0, 0, 100, 100)), 0) << "the block left its place";
    EXPECT_EQ(CountNonWhite(afterTurn, QRect(132, 20, 50, 50)), 40 * 30) << "turned there";

    // The file saved last is the picture's own: Yes writes it again, and
    // "save-image-as" asks for another.
    const QString moreScript = QStringLiteral(R"(key Delete
undo
redo
answer yes
new
tool 6
drag 5 5 50 50
save-as %1
save-image-as
tool 3
press 300 100
text-entry F=ma
text-symbol 0
text-size 7x
text-ok
)")
                                   .arg(kept);
    ASSERT_TRUE(runner.RunScript(moreScript, QStringLiteral("s"), &error)) << error.toStdString();
    // ws is a reference to the live workspace, so the checks after the third run below see its
    // newest state.
    const Workspace& ws = runner.editor().ws();
    const QImage& canvas = runner.editor().CanvasImage();
    // turned.bmp is all white now. Delete removed the block, undo then redo left that deletion in
    // place, and the Yes answer to new saved it over the file.
    EXPECT_EQ(CountNonWhite(QImage(turned, "BMP")), 0) << "new saved the picture's file first";
    EXPECT_TRUE(QFile::exists(kept)) << "save-image-as wrote the file it was given";
    EXPECT_TRUE(ws.state.ImageChanged);
    // text-symbol 0 appended α to the entry, and the size field kept only the 7 of `7x`.
    EXPECT_EQ(ws.text.Entry, QStringLiteral("F=maα"));
    EXPECT_EQ(ws.text.SizeText, QStringLiteral("7"));
    EXPECT_GT(CountNonWhite(canvas, QRect(300, 100, 60, 20)), 0);

    // Answering No to new discards the drawing, so the canvas is white and no longer marked
    // changed.
    ASSERT_TRUE(runner.RunScript(QStringLiteral("answer no\nnew\n"), QStringLiteral("s"), &error))
        << error.toStdString();
    EXPECT_TRUE(IsAllWhite(runner.editor().CanvasImage()));
    EXPECT_FALSE(ws.state.ImageChanged);
}

TEST(BatchMode, CommandsThatAreNotPossibleNowStopTheRun)
{
    QTemporaryDir dir;
    const QString box = BoxPicture(dir);
    struct Case
    {
        QString script;
        int line;
        const char* says;
    };
    // Cases that start with these two lines have a selection, so their error lines count from 3.
    const QString selected = QStringLiteral("tool 1\ndrag 10 10 50 50\n");
    const Case kCases[] = {
        {QStringLiteral("undo\n"), 1, "disabled"},
        {QStringLiteral("redo\n"), 1, "disabled"},
        {QStringLiteral("copy\n"), 1, "disabled"},
        {QStringLiteral("paste\n"), 1, "disabled"},
        {QStringLiteral("cw45\n"), 1, "disabled"},
        {QStringLiteral("flip-v\n"), 1, "disabled"},
        {QStringLiteral("cancel-selection\n"), 1, "no selection"},
        {QStringLiteral("block-press 5 5\n"), 1, "no selection"},
        {selected + QStringLiteral("block-press 80 80\n"), 3, "not on the selection"},
        {selected + QStringLiteral("cancel-selection\ncopy\npaste\n"), 5, "disabled"},
        {QStringLiteral("text-entry hi\n"), 1, "text window is not open"},
        {QStringLiteral("tool 3\npress 5 5\ntext-symbol 54\n"), 3, "0-53"},
        {QStringLiteral("key Space\n"), 1, "needs one key"},
        {QStringLiteral("answer maybe\n"), 1, "yes, no or cancel"},
        {QStringLiteral("tool 7\ndrag 5 5 40 40\nnew\n"), 3, "no answer"},
        {QStringLiteral("tool 7\ndrag 5 5 40 40\nanswer yes\nnew\n"), 4, "save dialog has no file"},
        {QStringLiteral("open %1\nsave-image-as\n").arg(box), 2, "save dialog has no file"},
        {QStringLiteral("open-image\n"), 1, "open dialog has no file"},
        {QStringLiteral("save-as /proc/none/x.bmp\nsave-image\n"), 2, "/proc/none/x.bmp"},
    };
    for (const Case& c : kCases) {
        BatchRunner runner;
        QString error;
        EXPECT_FALSE(runner.RunScript(c.script, QStringLiteral("s.txt"), &error)) << c.says;
        EXPECT_TRUE(error.startsWith(QStringLiteral("s.txt:%1:").arg(c.line)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
}

// Scripts that cannot be read whole, or that never end, stop the run with a
// message; lines may end with LF, CR LF or a lone CR; a file name with a NUL
// in it is refused rather than cut short.
TEST(BatchMode, ScriptsAreReadWholeOrRefused)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    struct Case
    {
        const char* what;
        QString script; // a path, or the text of a script written to a file
        bool isPath;
        int exitCode;
        const char* says;
    };
    // Exit codes tell the kinds apart: 2 when the script itself cannot be read (a read error, or
    // /dev/zero which never ends and trips a size limit), 1 when a line fails, and 0 on success.
    const Case kCases[] = {
        {"a read error", QStringLiteral("/proc/self/mem"), true, 2, "cannot read script"},
        {"a device without end", QStringLiteral("/dev/zero"), true, 2, "larger than"},
        {"CR line ends",
         QStringLiteral("canvas 100 80\rtool 7\rdrag 10 10 50 50\rsave %1.cr\r").arg(out), false, 0,
         ""},
        {"CR LF line ends", QStringLiteral("canvas 100 80\r\ntool 7\r\nsave %1.crlf\r\n").arg(out),
         false, 0, ""},
        {"a NUL in a file name",
         QStringLiteral("save %1").arg(out) + QChar(0) + QStringLiteral(".bmp\n"), false, 1,
         "s.txt:1:"},
        {"a line without end", QString(70000, u'x'), false, 1, "longer than"},
    };
    // The text cases share the one file s.txt, and each overwrites the last before its run.
    for (const Case& c : kCases) {
        const QString path =
            c.isPath ? c.script : WriteScript(dir, QStringLiteral("s.txt"), c.script);
        const ProgramRun run = RunBinary({QStringLiteral("--batch"), path});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.says)))
            << c.what << ": " << run.errors.toStdString();
    }
    EXPECT_EQ(QImage(out + QStringLiteral(".cr"), "BMP").size(), QSize(100, 80));
    // 160 non-white pixels, 4 * 40, show that the drag on the third CR-separated line ran on the
    // 100 x 80 canvas.
    EXPECT_EQ(CountNonWhite(QImage(out + QStringLiteral(".cr"), "BMP")), 4 * 40);
    EXPECT_EQ(QImage(out + QStringLiteral(".crlf"), "BMP").size(), QSize(100, 80));
    EXPECT_FALSE(QFile::exists(out)) << "the name is not cut at the NUL";
}

// A paste refused for its size says so, not that the clipboard is empty.
TEST(BatchMode, APasteTooLargeSaysSo)
{
    BatchRunner runner;
    MemoryClipboard clipboard;
    // The picture is one pixel wider than the largest side allowed. WatchClipboard reads the
    // clipboard so that paste is enabled, which leaves size as the only reason for refusal.
    clipboard.PutPicture(QImage(kMaxPictureSide + 1, 1, QImage::Format_RGB32));
    runner.editor().SetClipboard(&clipboard);
    runner.editor().WatchClipboard();
    QString error;
    EXPECT_FALSE(runner.RunScript(QStringLiteral("paste\n"), QStringLiteral("s.txt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("太大"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("no picture"))) << error.toStdString();
}
