/*
 * Tests drawing files, which are the editor's record of steps written after the header
 * kDrawingScriptMagic. A BatchRunner draws and saves, then another runner or Editor opens the
 * file, and the test compares pixels, history position, record count and the ImageChanged flag
 * between the two. The cases cover a round trip with Undo and Redo, telling a drawing from a
 * picture by its content, failing files that leave the editor untouched, refused lines that name
 * other files, and the save and open dialogs' drawing filter. Write, Read and Execute wrap file
 * access and script runs.
 */
#include "batch/batch.h"
#include "document/files.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Creates or overwrites name inside dir with bytes and returns the full path, for files that a
// test opens afterwards.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Gives the whole file; a file that cannot be opened reads as an empty array, which then fails the
// comparison it feeds.
QByteArray Read(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on after a
// failed script, with the runner's error text printed beside the failure.
void Execute(BatchRunner& r, const QString& script)
{
    QString error;
    ASSERT_TRUE(r.RunScript(script, QStringLiteral("test"), &error)) << error.toStdString();
}

// Three figures, a picture from another program pasted and dragged, a
// nudged block: steps of every kind the record carries.
const QString kDrawing = QStringLiteral(R"(canvas 400 200
tool 7
drag 10 10 100 80
color 0x0000FF
tool 20
drag 120 20 220 120
clipboard data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAFklEQVR4nGP4z8DAAMMMDQ0N//8zAAA5YgZ8gXfn0QAAAABJRU5ErkJggg==
paste
block-press 1 1
block-move 300 150
block-release 300 150
tool 1
drag 0 0 60 60
key Right
key Right
key Down
cancel-selection
)");

} // namespace

// Saved and opened again, the drawing has every pixel and every step back:
// Undo walks back to the white canvas and Redo forth to the same picture.
TEST(DrawingFiles, SaveAndOpenGiveThePictureWithItsHistory)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("worksheet.lqs"));
    BatchRunner drawn;
    // save-drawing comes after every step of kDrawing, so the file holds the canvas size, the
    // colour, the pasted picture and the moved block as well as the figures.
    Execute(drawn, kDrawing + QStringLiteral("save-drawing %1\n").arg(file));
    const Editor& before = drawn.editor();
    EXPECT_FALSE(before.ws().state.ImageChanged) << "the drawing counts as saved";
    EXPECT_EQ(before.ws().caption, QStringLiteral("※岚青※～～") + file);
    // Without the header the file would be opened as a picture, so the rest of the test would not
    // be about drawings at all.
    ASSERT_TRUE(Read(file).startsWith(kDrawingScriptMagic));

    BatchRunner opened;
    // The second runner first makes a figure of its own, so matching pixels and history show that
    // open replaced that state rather than adding to it.
    Execute(opened, QStringLiteral("tool 9\ndrag 5 5 50 50\nopen %1\n").arg(file));
    Editor& e = opened.editor();
    EXPECT_TRUE(SamePixels(e.CanvasImage(), before.CanvasImage()));
    EXPECT_EQ(e.ws().caption, QStringLiteral("※岚青※～～") + file);
    EXPECT_FALSE(e.ws().state.ImageChanged);
    // Equal positions mean each step replayed from the file is its own undo step, and at least
    // five steps keep the walk below from being trivial.
    const std::size_t steps = before.History().Position();
    ASSERT_EQ(e.History().Position(), steps);
    ASSERT_GE(steps, 5u);

    // states[k] is the picture after k undos; copy() keeps each one from changing along with the
    // canvas.
    std::vector<QImage> states{e.CanvasImage().copy()};
    for (std::size_t i = 0; i < steps; ++i) {
        ASSERT_TRUE(e.Undo()) << i;
        EXPECT_TRUE(e.ws().state.ImageChanged);
        states.push_back(e.CanvasImage().copy());
    }
    EXPECT_FALSE(e.ws().commands.Enabled(Command::Undo)) << "the file's first step is the last";
    EXPECT_TRUE(IsAllWhite(states.back()));
    // 600 x 220 is the fresh canvas, not the 400 x 200 set by the file's first line, so the undos
    // went back past the canvas step itself.
    EXPECT_EQ(states.back().size(), QSize(600, 220)) << "back to the start of the drawing";
    // i runs from steps - 1 down to 0; each Redo must give the picture seen one Undo earlier, so
    // states is read backwards.
    for (std::size_t i = steps; i-- > 0;) {
        ASSERT_TRUE(e.Redo());
        EXPECT_TRUE(SamePixels(e.CanvasImage(), states[i])) << i;
    }
    // The flag follows the saved position, not the last edit: after the Undos set it, the Redos
    // that return to the opened state clear it again.
    EXPECT_FALSE(e.ws().state.ImageChanged) << "back at the state opened";

    // The record goes on from the file: what follows replays exactly too.
    Execute(opened, QStringLiteral("tool 12\ndrag 200 100 260 180\nsave-script %1\n")
                        .arg(dir.filePath(QStringLiteral("after.txt"))));
    // A fresh runner replays the saved script, and equal pixels show that the record kept after
    // open holds the file's steps as well as the new ones.
    BatchRunner replay;
    Execute(replay, QString::fromUtf8(Read(dir.filePath(QStringLiteral("after.txt")))));
    EXPECT_TRUE(SamePixels(replay.editor().CanvasImage(), e.CanvasImage()));
}

// Open tells a drawing from a picture by what the file holds.
TEST(DrawingFiles, OpenKnowsADrawingByItsContentNotItsName)
{
    QTemporaryDir dir;
    BatchRunner drawn;
    const QString asPicture = dir.filePath(QStringLiteral("looks-like.png"));
    const QString picture = dir.filePath(QStringLiteral("really-a-picture.lqs"));
    // The picture is saved with a .png name and then renamed, so its bytes are an image while its
    // name ends in .lqs.
    Execute(drawn, QStringLiteral("tool 7\ndrag 10 10 100 80\nsave-drawing %1\nsave %2.png\n")
                       .arg(asPicture, picture));
    QFile::rename(picture + QStringLiteral(".png"), picture);
    EXPECT_TRUE(IsDrawingFile(asPicture));
    EXPECT_FALSE(IsDrawingFile(picture));

    BatchRunner r;
    Execute(r, QStringLiteral("open %1\n").arg(asPicture));
    EXPECT_TRUE(SamePixels(r.editor().CanvasImage(), drawn.editor().CanvasImage()));
    // Opening the drawing replays its one drag, so the history holds exactly one step.
    EXPECT_EQ(r.editor().History().Position(), 1u) << "the drawing's own step";
    // The extra drag leaves unsaved changes, and "answer no" declines the save question that open
    // then asks.
    Execute(r, QStringLiteral("drag 150 20 200 90\nanswer no\nopen %1\n").arg(picture));
    EXPECT_TRUE(SamePixels(r.editor().CanvasImage(), drawn.editor().CanvasImage()));
    // Three steps: the drawing's drag, the extra drag, and the opening of the picture.
    EXPECT_EQ(r.editor().History().Position(), 3u) << "a picture opened is one step more";
}

// A drawing file that cannot be played names its line and reason, and the
// drawing in the editor, its record and its history stay as they were.
TEST(DrawingFiles, AFileThatFailsLeavesTheEditorAsItWas)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* lines;
        const char* said;
    };
    const Case kCases[] = {
        {"tool 7\ndrag 1 1 50 50\ndrag 1 2\n", ":4: drag: missing number"},
        {"tool 7\ncanvas 99999 99999\n", ":3: canvas:"},
        {"undo\n", ":2: undo: the command is disabled"},
        {"picture data:image/png;base64,AAAA\n", ":2: picture:"},
    };
    for (const Case& c : kCases) {
        const QString file =
            Write(dir, QStringLiteral("bad.lqs"), QByteArray(kDrawingScriptMagic) + "\n" + c.lines);
        BatchRunner r;
        // The runner's own drag gives one history step and a changed picture, and every check
        // after the failed open expects exactly this state.
        Execute(r, QStringLiteral("tool 9\ndrag 5 5 50 50\n"));
        Editor& e = r.editor();
        const QImage canvas = e.CanvasImage().copy();
        const qint64 entries = e.Record().Count();
        QString error;
        // OpenFile is called directly so that the failure comes back as a result and an error text
        // instead of stopping the test.
        EXPECT_FALSE(e.OpenFile(file, &error)) << c.lines;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << error.toStdString();
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(SamePixels(e.CanvasImage(), canvas)) << c.lines;
        EXPECT_EQ(e.Record().Count(), entries) << c.lines;
        EXPECT_EQ(e.History().Position(), 1u) << c.lines;
        EXPECT_TRUE(e.ws().state.ImageChanged) << c.lines;
    }
}

// Anyone may send a drawing file: playing it neither writes nor reads other
// files, whatever its lines say.
TEST(DrawingFiles, MayNeitherReadNorWriteOtherFiles)
{
    QTemporaryDir dir;
    // The victim's bytes are checked after every case, so any write through a refused line would
    // show up.
    const QString victim = Write(dir, QStringLiteral("victim.png"), "keep me");
    BatchRunner source;
    // The runner's own script writes picture.bmp, so the reading lines below name a real file.
    Execute(source, QStringLiteral("tool 7\ndrag 1 1 30 30\nsave %1\n")
                        .arg(dir.filePath(QStringLiteral("picture.bmp"))));
    // The commands write a file (the save forms, and save-as followed by save-image) or read one
    // (open, picture, clipboard, and open-as followed by open-image).
    const QStringList kLines = {
        QStringLiteral("save %1").arg(victim),
        QStringLiteral("save-script %1").arg(victim),
        QStringLiteral("save-scaled 2 %1").arg(victim),
        QStringLiteral("save-drawing %1").arg(victim),
        QStringLiteral("save-as %1\nsave-image").arg(victim),
        QStringLiteral("open %1").arg(dir.filePath(QStringLiteral("picture.bmp"))),
        QStringLiteral("picture %1").arg(dir.filePath(QStringLiteral("picture.bmp"))),
        QStringLiteral("clipboard %1").arg(dir.filePath(QStringLiteral("picture.bmp"))),
        QStringLiteral("open-as %1\nopen-image").arg(dir.filePath(QStringLiteral("picture.bmp"))),
    };
    // Each sent file starts with a valid drag, so the refusal comes from the last line, and the
    // white canvas shows that the drag before it left no mark either.
    for (const QString& line : kLines) {
        const QString file =
            Write(dir, QStringLiteral("sent.lqs"),
                  QByteArray(kDrawingScriptMagic) + "\ntool 7\ndrag 1 1 9 9\n" + line.toUtf8());
        BatchRunner r;
        QString error;
        EXPECT_FALSE(r.editor().OpenFile(file, &error)) << line.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("may not read or write other files")))
            << error.toStdString();
        EXPECT_EQ(Read(victim), QByteArray("keep me")) << line.toStdString();
        EXPECT_TRUE(IsAllWhite(r.editor().CanvasImage())) << line.toStdString();
    }
    // The same lines run as a script of one's own.
    BatchRunner own;
    // Execute asserts success, so the same open line is accepted in one's own script: the refusal
    // applies only to playing a drawing file.
    Execute(own, QStringLiteral("open %1\n").arg(dir.filePath(QStringLiteral("picture.bmp"))));
}

// The save dialog's drawing filter writes the record; a bare name gets
// ".lqs", and the picture then counts as saved.
TEST(DrawingFiles, TheSaveDialogsDrawingFilterWritesTheDrawing)
{
    const QStringList filters = DialogFilters(kSaveDialogFilters);
    ASSERT_EQ(filters.back(), QStringLiteral("岚青图稿 (*.lqs)"));
    EXPECT_EQ(DialogFilters(kOpenDialogFilters).back(), QStringLiteral("岚青图稿 (*.lqs)"));
    // With the drawing filter, a name without the .lqs suffix gets it appended, even when it
    // already has another suffix, as in sheet.txt becoming sheet.txt.lqs.
    const SaveTarget bare = SaveTargetFor(QStringLiteral("/d/sheet"), filters.back());
    EXPECT_EQ(bare.path, QStringLiteral("/d/sheet.lqs"));
    EXPECT_EQ(bare.format, PictureFormat::Drawing);
    EXPECT_EQ(SaveTargetFor(QStringLiteral("/d/sheet.txt"), filters.back()).path,
              QStringLiteral("/d/sheet.txt.lqs"));
    // With the first filter, a name ending in .LQS in capitals still keeps its path and selects
    // the Drawing format.
    const SaveTarget named = SaveTargetFor(QStringLiteral("/d/Sheet.LQS"), filters.front());
    EXPECT_EQ(named.path, QStringLiteral("/d/Sheet.LQS")) << "the name's own suffix decides";
    EXPECT_EQ(named.format, PictureFormat::Drawing);

    // Answers the editor's dialogs without a window: Yes to the save question, name plus .lqs to
    // the open dialog, and a target through the drawing filter to the save dialog, while every
    // error shown is kept in errors.
    struct DrawingChoice : UserQuestions
    {
        QString name;
        Answer AskSaveChanges(bool) override { return Answer::Yes; }
        std::optional<QString> AskOpenFileName() override { return name + QStringLiteral(".lqs"); }
        std::optional<QString> AskSaveFileName() override { return std::nullopt; }
        std::optional<SaveTarget> AskSaveTarget() override
        {
            return SaveTargetFor(name, DialogFilters(kDrawingFilter).front());
        }
        void ShowError(const QString& message) override { errors << message; }
        QStringList errors;
    } questions;
    QTemporaryDir dir;
    questions.name = dir.filePath(QStringLiteral("sheet"));
    BatchRunner r;
    Execute(r, QStringLiteral("tool 7\ndrag 10 10 100 80\n"));
    Editor& e = r.editor();
    e.SetQuestions(&questions);
    ASSERT_TRUE(e.SaveImage());
    EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join(u'\n').toStdString();
    EXPECT_FALSE(e.ws().state.ImageChanged);
    const QString file = questions.name + QStringLiteral(".lqs");
    // The file's bytes equal the record's script text, so a drawing file is the record itself.
    EXPECT_EQ(Read(file), e.Record().ScriptText().toUtf8());

    // Save writes the drawing file again, and the save question before Open
    // does too; the open dialog takes the drawing back.
    Execute(r, QStringLiteral("tool 9\ndrag 120 20 300 150\n"));
    // A second SaveImage rewrites the same file with the longer record.
    ASSERT_TRUE(e.SaveImage());
    EXPECT_EQ(Read(file), e.Record().ScriptText().toUtf8());
    Execute(r, QStringLiteral("tool 9\ndrag 300 10 400 100\n"));
    const QImage threeFigures = e.CanvasImage().copy();
    // Open first asks about the unsaved third drag and saves on Yes, then opens the file just
    // written, so it brings back all three figures with one history step per drag.
    ASSERT_TRUE(e.Open()) << questions.errors.join(u'\n').toStdString();
    EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join(u'\n').toStdString();
    EXPECT_TRUE(SamePixels(e.CanvasImage(), threeFigures));
    EXPECT_EQ(e.History().Position(), 3u);
    EXPECT_FALSE(e.ws().state.ImageChanged);
}
