/*
 * Tests the editor's file commands New, Open and Save through a scripted UserQuestions that
 * answers save-changes questions from a queue and returns preset names from its open and save
 * dialogs. A table of cases drives each command from a drawn canvas, marked changed or not, and
 * checks the changed flag, the number of dialogs and questions, the canvas contents, the caption
 * and any error shown. Further tests check that New and Open end a selection but keep Undo, that
 * Open grows the canvas to fit a picture or refuses one too large before changing anything, and
 * that a picture opened at canvas size loses its alpha and metadata while the caller's image stays
 * untouched.
 */
#include "editor/editor.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A canvas Colour keeps red in the low byte.
constexpr Colour kRed = 0x000000FF;

// Answers the questions from queues and records what was asked.
class RecordingQuestions : public UserQuestions
{
  public:
    Answer AskSaveChanges(bool withCancel) override
    {
        ++questionsAsked;
        // Stays true only while every question offered Cancel.
        everyQuestionHadCancel = everyQuestionHadCancel && withCancel;
        // Running out of scripted answers gives Cancel, so an unplanned question cannot go on to
        // change anything.
        if (answers.empty())
            return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> AskOpenFileName() override
    {
        ++openDialogs;
        return openName;
    }
    std::optional<QString> AskSaveFileName() override
    {
        ++saveDialogs;
        return saveName;
    }
    void ShowError(const QString& message) override { errors.append(message); }

    std::deque<Answer> answers;
    std::optional<QString> openName, saveName;
    int questionsAsked = 0, openDialogs = 0, saveDialogs = 0;
    bool everyQuestionHadCancel = true;
    QStringList errors;
};

enum class Op
{
    New,
    Open,
    Save
};

enum class CanvasAfter
{
    Kept,    // the drawing is still there
    White,   // cleared
    Picture, // the opened picture
};

struct FileCase
{
    const char* what;
    bool changedBefore;
    Op op;
    std::vector<Answer> answers;
    const char* saveName; // nullptr: the save dialog is cancelled
    const char* openName; // nullptr: the open dialog is cancelled
    bool changedAfter;
    CanvasAfter canvas;
    const char* caption; // "start", "new", "save" or "open"
    // How many times the open dialog is expected to be shown.
    int openDialogs;
};

} // namespace

TEST(DocumentFiles, ImageChangedCanvasAndCaptionAfterEachFileOperation)
{
    // Reading the rows: Yes saves only if the save dialog gives a name, and a cancelled save keeps
    // the drawing, the flag and the old caption; Cancel, or Yes with nothing saved, stops before
    // the open dialog; with nothing changed nobody is asked. Yes, saved and then the open dialog
    // cancelled keeps the saved drawing, clears the flag and shows the save caption.
    const FileCase kCases[] = {
        {"new, nothing changed: the canvas turns white unasked",
         false,
         Op::New,
         {},
         nullptr,
         nullptr,
         false,
         CanvasAfter::White,
         "new",
         0},
        {"new, No",
         true,
         Op::New,
         {Answer::No},
         nullptr,
         nullptr,
         false,
         CanvasAfter::White,
         "new",
         0},
        {"new, Yes, saved, then white",
         true,
         Op::New,
         {Answer::Yes},
         "s.bmp",
         nullptr,
         false,
         CanvasAfter::White,
         "new",
         0},
        {"new, Yes, save cancelled",
         true,
         Op::New,
         {Answer::Yes},
         nullptr,
         nullptr,
         true,
         CanvasAfter::Kept,
         "start",
         0},
        {"new, Cancel",
         true,
         Op::New,
         {Answer::Cancel},
         "s.bmp",
         nullptr,
         true,
         CanvasAfter::Kept,
         "start",
         0},
        {"open, unchanged",
         false,
         Op::Open,
         {},
         nullptr,
         "p.bmp",
         false,
         CanvasAfter::Picture,
         "open",
         1},
        {"open, unchanged, cancelled",
         false,
         Op::Open,
         {},
         nullptr,
         nullptr,
         false,
         CanvasAfter::Kept,
         "start",
         1},
        {"open, No, cancelled: the drawing stays",
         true,
         Op::Open,
         {Answer::No},
         nullptr,
         nullptr,
         true,
         CanvasAfter::Kept,
         "start",
         1},
        {"open, Cancel",
         true,
         Op::Open,
         {Answer::Cancel},
         nullptr,
         "p.bmp",
         true,
         CanvasAfter::Kept,
         "start",
         0},
        {"open, Yes, saved",
         true,
         Op::Open,
         {Answer::Yes},
         "s.bmp",
         "p.bmp",
         false,
         CanvasAfter::Picture,
         "open",
         1},
        {"open, Yes, saved, then the dialog cancelled: the saved drawing stays",
         true,
         Op::Open,
         {Answer::Yes},
         "s.bmp",
         nullptr,
         false,
         CanvasAfter::Kept,
         "save",
         1},
        {"open, Yes, nothing saved",
         true,
         Op::Open,
         {Answer::Yes},
         nullptr,
         "p.bmp",
         true,
         CanvasAfter::Kept,
         "start",
         0},
        {"open, missing file",
         false,
         Op::Open,
         {},
         nullptr,
         "missing.bmp",
         false,
         CanvasAfter::Kept,
         "start",
         1},
        {"save", false, Op::Save, {}, "s.bmp", nullptr, false, CanvasAfter::Kept, "save", 0},
        {"save, changed",
         true,
         Op::Save,
         {},
         "s.bmp",
         nullptr,
         false,
         CanvasAfter::Kept,
         "save",
         0},
        {"save cancelled",
         false,
         Op::Save,
         {},
         nullptr,
         nullptr,
         false,
         CanvasAfter::Kept,
         "start",
         0},
    };
    for (const FileCase& c : kCases) {
        // A fresh folder for each case, so a file saved by one case is never seen by another.
        QTemporaryDir dir;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // p.bmp is a 30 × 20 red picture, small enough to fit the 600 × 220 canvas, so opening it
        // never grows the canvas.
        picture.save(dir.filePath(QStringLiteral("p.bmp")), "BMP");
        RecordingQuestions questions;
        questions.answers.assign(c.answers.begin(), c.answers.end());
        if (c.saveName)
            questions.saveName = dir.filePath(QString::fromUtf8(c.saveName));
        if (c.openName)
            questions.openName = dir.filePath(QString::fromUtf8(c.openName));
        Editor editor(&questions);
        Workspace& ws = editor.ws();
        ws.canvas.FilledBox({100, 100}, {109, 109}); // a drawing, changed or not
        editor.CanvasFocusGained();                  // a step of the history
        // Set after the steps above, so the case alone decides whether the drawing counts as
        // unsaved.
        ws.state.ImageChanged = c.changedBefore;

        if (c.op == Op::New)
            editor.NewImage();
        else if (c.op == Op::Open)
            editor.Open();
        else
            editor.SaveImage();

        EXPECT_EQ(ws.state.ImageChanged, c.changedAfter) << c.what;
        EXPECT_EQ(questions.openDialogs, c.openDialogs) << c.what;
        // Every scripted answer must be used, and no question asked beyond them.
        EXPECT_EQ(questions.questionsAsked, int(c.answers.size())) << c.what;
        EXPECT_TRUE(questions.everyQuestionHadCancel) << c.what;
        const QImage& canvas = editor.CanvasImage();
        EXPECT_EQ(canvas.size(), QSize(600, 220)) << c.what;
        switch (c.canvas) {
        case CanvasAfter::Kept:
            // (105, 105) lies inside the black box drawn before the operation.
            EXPECT_EQ(PixelAt(canvas, 105, 105), kBlack) << c.what;
            break;
        case CanvasAfter::White:
            EXPECT_TRUE(IsAllWhite(canvas)) << c.what;
            break;
        case CanvasAfter::Picture:
            // (29, 19) is the picture's last pixel; (105, 105) lies beyond the picture and must be
            // white, so opening clears the old drawing.
            EXPECT_EQ(PixelAt(canvas, 29, 19), kRed) << c.what;
            EXPECT_EQ(PixelAt(canvas, 105, 105), kWhite) << c.what;
            break;
        }
        const QString prefix = QStringLiteral("※岚青※～～");
        const QString caption = QString::fromUtf8(c.caption);
        if (caption == u"start")
            EXPECT_EQ(ws.caption, QStringLiteral("岚青（2.00）")) << c.what;
        else if (caption == u"new")
            EXPECT_EQ(ws.caption, prefix + QStringLiteral("新建图像")) << c.what;
        else if (caption == u"save")
            EXPECT_EQ(ws.caption, prefix + *questions.saveName) << c.what;
        else
            EXPECT_EQ(ws.caption, prefix + *questions.openName) << c.what;
        const QString what = QString::fromUtf8(c.what);
        // Only the case named for a missing file expects an error; the case's name decides it.
        const bool fails = what.contains(u"missing") || what.contains(u"fails");
        EXPECT_EQ(questions.errors.size(), fails ? 1 : 0) << c.what;
    }
}

TEST(DocumentFiles, NewImageWithNoHidesTheSelectionAndKeepsUndo)
{
    RecordingQuestions questions;
    questions.answers = {Answer::No};
    Editor editor(&questions);
    // The selection frame comes from the tool 1 drag below.
    editor.ChooseTool(23); // a tool without a figure: the drag commits, the box is the change
    editor.Drag({10, 10}, {50, 50});
    editor.ws().canvas.FilledBox({10, 10}, {50, 50});
    editor.ChooseTool(1);
    editor.Drag({5, 5}, {60, 60});
    ASSERT_TRUE(editor.ws().selection.FrameVisible);
    // NewImage goes ahead, since the answer is No.
    EXPECT_TRUE(editor.NewImage());
    EXPECT_FALSE(editor.ws().selection.FrameVisible);
    EXPECT_TRUE(editor.ws().commands.Enabled(Command::Undo)) << "the file commands leave Undo";
    EXPECT_TRUE(editor.Undo());
    // The black box at (10, 10) was drawn before the selection, so its return shows Undo reaches
    // back past the cleared canvas.
    EXPECT_EQ(PixelAt(editor.CanvasImage(), 10, 10), kBlack)
        << "Undo brings back the backup of the selection moment";
}

// New image and Open end the selection with the commands that act on it,
// and a copy without a block (Ctrl+C on the canvas reaches the core even
// so) leaves the clipboard as it was.
TEST(DocumentFiles, NewAndOpenEndTheSelectionAndACopyThenLeavesTheClipboard)
{
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    picture.save(path, "BMP");
    QImage held(8, 8, QImage::Format_RGB32);
    held.fill(Qt::blue);
    // Runs once through NewImage and once through Open, each with a fresh editor and a clipboard
    // holding the blue picture.
    for (const bool open : {false, true}) {
        RecordingQuestions questions;
        questions.answers = {Answer::No};
        questions.openName = path;
        MemoryClipboard clipboard;
        clipboard.PutPicture(held);
        Editor editor(&questions, &clipboard);
        editor.ChooseTool(7);
        editor.Drag({10, 10}, {50, 50});
        editor.ChooseTool(1);
        editor.Drag({5, 5}, {60, 60});
        // The selection must first enable Copy, or the checks below would show nothing.
        ASSERT_TRUE(editor.ws().commands.Enabled(Command::Copy));
        ASSERT_TRUE(open ? editor.Open() : editor.NewImage());
        EXPECT_FALSE(editor.ws().selection.FrameVisible) << open;
        for (Command c : {Command::Copy, Command::Cut, Command::Delete, Command::FlipH,
                          Command::Cw1, Command::Ccw90})
            EXPECT_FALSE(editor.ws().commands.Enabled(c)) << open << " " << int(c);
        // Called although disabled, as a key press on the canvas would.
        editor.Copy();
        ASSERT_TRUE(clipboard.HasPicture()) << open;
        EXPECT_EQ(clipboard.Picture(), held) << open;
    }
}

namespace {

// A bitmap file that holds only its headers: enough for the size to be read.
void WriteBitmapHeader(const QString& path, int width, int height)
{
    // 54 bytes: a 14-byte file header and a 40-byte info header, with no pixel data after them.
    QByteArray d(54, '\0');
    // Writes v little-endian over the given number of bytes.
    auto put = [&d](int at, quint32 v, int bytes) {
        for (int b = 0; b < bytes; ++b)
            d[at + b] = char((v >> (8 * b)) & 0xFF);
    };
    d[0] = 'B';
    d[1] = 'M';
    // BMP fields: total size and pixel data offset (both 54), info header size 40, width, height,
    // one plane, 24 bits per pixel.
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
}

} // namespace

// The canvas grows to hold an opened picture, never shrinks, and a picture
// the canvas could not hold is refused before anything changes.
TEST(DocumentFiles, OpenGrowsTheCanvasToHoldTheWholePicture)
{
    struct Case
    {
        QSize canvas, picture;
        QSize after; // empty: refused
    };
    // Each side becomes the larger of canvas and picture: 600 × 220 with 1000 × 30 gives 1000 ×
    // 220, and with 300 × 400 gives 600 × 400. The last case would need 16384 × 4097 and is
    // refused.
    const Case kCases[] = {
        {{600, 220}, {994, 547}, {994, 547}}, {{600, 220}, {1000, 30}, {1000, 220}},
        {{600, 220}, {300, 400}, {600, 400}}, {{600, 220}, {30, 20}, {600, 220}},
        {{16384, 100}, {1, 4097}, {}},
    };
    for (const Case& c : kCases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.bmp"));
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path, "BMP"));
        Editor editor;
        ASSERT_TRUE(editor.ResizeCanvas(c.canvas.width(), c.canvas.height()));
        // The old canvas is filled so that a refusal can be seen to leave it as it was, and a
        // success to clear it.
        editor.ws().canvas.FilledBox({0, 0}, {599, 219}, 0x00FF0000);
        QString error;
        const QString what = QStringLiteral("%1x%2").arg(c.picture.width()).arg(c.picture.height());
        ASSERT_EQ(editor.OpenFile(path, &error), !c.after.isEmpty()) << what.toStdString();
        const QImage& canvas = editor.CanvasImage();
        if (c.after.isEmpty()) {
            EXPECT_TRUE(error.contains(QStringLiteral("太大"))) << error.toStdString();
            EXPECT_EQ(canvas.size(), c.canvas);
            EXPECT_EQ(PixelAt(canvas, 0, 0), 0x00FF0000u) << "the canvas stays as it was";
            continue;
        }
        EXPECT_EQ(canvas.size(), c.after) << what.toStdString();
        EXPECT_TRUE(SamePixels(canvas.copy(QRect(QPoint(0, 0), c.picture)), picture))
            << what.toStdString();
        // Only the picture's pixels are non-white: the old fill is gone and any added area is
        // white.
        EXPECT_EQ(CountNonWhite(canvas), c.picture.width() * c.picture.height())
            << what.toStdString() << ": white beyond the picture";
    }

    // A picture beyond the canvas limits is refused from its header.
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.bmp"));
    // A header without pixels: the refusal must come from the size alone, before any pixel is
    // read.
    WriteBitmapHeader(huge, 16384, 4097);
    Editor editor;
    QString error;
    EXPECT_FALSE(editor.OpenFile(huge, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("太大（16384 × 4097）"))) << error.toStdString();
    EXPECT_EQ(editor.CanvasImage().size(), QSize(600, 220));
}

// A picture that fills the canvas becomes the canvas without a copy: its
// pixels still come out opaque, and drawing afterwards leaves the picture
// itself (which the action record keeps) as it was.
TEST(DocumentFiles, APictureFillingTheCanvasStaysItsOwnAfterDrawing)
{
    // Opaque, fully transparent and half-transparent alpha, written into every 97th pixel.
    for (const QRgb alpha : {0xFF000000u, 0x00000000u, 0x7F000000u}) {
        QImage picture(600, 220, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Raw writes can leave a 32-bit picture with any alpha.
        QRgb* bits = reinterpret_cast<QRgb*>(picture.bits());
        for (int i = 0; i < 600 * 220; i += 97)
            bits[i] = (bits[i] & 0x00FFFFFFu) | alpha;
        const QImage before = picture.copy();
        Editor editor;
        QString error;
        ASSERT_TRUE(editor.OpenPicture(picture, &error)) << error.toStdString();
        // Raw pixels: QImage::pixel would show any alpha as opaque.
        const auto raw = [&](int x, int y) {
            return reinterpret_cast<const QRgb*>(editor.CanvasImage().constScanLine(y))[x];
        };
        const QImage& canvas = editor.CanvasImage();
        // Pixels 0 and 97 both had their alpha rewritten; both must come out as opaque red.
        EXPECT_EQ(raw(97, 0), 0xFFFF0000u);
        EXPECT_EQ(raw(0, 0), 0xFFFF0000u);
        EXPECT_EQ(canvas.dotsPerMeterX(), 3780);
        editor.ChooseTool(6);
        editor.Drag({10, 10}, {300, 200});
        // (155, 105) is the midpoint of the drag from (10, 10) to (300, 200), so the drawn line
        // passes through it.
        EXPECT_NE(editor.CanvasImage().pixel(155, 105), 0xFFFF0000u) << "the line is drawn";
        // A byte comparison with the copy taken before opening: drawing on the canvas must not
        // write into the caller's picture.
        EXPECT_EQ(std::memcmp(picture.constBits(), before.constBits(), before.sizeInBytes()), 0)
            << "the opened picture is untouched";
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(raw(97, 0), 0xFFFF0000u) << "Undo brings back the picture";
        // Every pixel is red again: Undo restores the whole picture.
        EXPECT_EQ(CountNonWhite(editor.CanvasImage()), 600 * 220);
    }

    // What a file says beside its pixels stays with the file.
    QImage marked(600, 220, QImage::Format_RGB32);
    marked.fill(Qt::blue);
    marked.setDevicePixelRatio(2);
    marked.setOffset(QPoint(5, 7));
    marked.setText(QStringLiteral("Description"), QStringLiteral("from the file"));
    Editor editor;
    QString error;
    // Opened at canvas size, so this takes the same no-copy path as the loop above.
    ASSERT_TRUE(editor.OpenPicture(marked, &error)) << error.toStdString();
    const QImage& canvas = editor.CanvasImage();
    EXPECT_EQ(canvas.pixel(10, 10), 0xFF0000FFu);
    // Device pixel ratio, offset and text are all reset, while the pixels are kept.
    EXPECT_EQ(canvas.devicePixelRatio(), 1.0);
    EXPECT_TRUE(canvas.offset().isNull());
    EXPECT_TRUE(canvas.textKeys().isEmpty());
}
