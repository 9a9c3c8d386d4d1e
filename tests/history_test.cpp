#include "editor/editor.h"
#include "history/history.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// One change made by a drag: a tool without a figure commits the drag, and
// the box stands for what its figure would have drawn.
void Change(Editor& editor, QRect box)
{
    editor.ChooseTool(23);
    editor.Drag({0, 0}, {5, 5});
    editor.ws().canvas.FilledBox(Pt{float(box.left()), float(box.top())},
                                 Pt{float(box.right()), float(box.bottom())});
}

// Each test runs in a directory of its own, where Undo leaves its snapshot.
class History : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        home_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(home_); }

    void Change(QRect box) { ::Change(editor, box); }
    QImage Canvas() const { return editor.CanvasImage().copy(); }

    QTemporaryDir dir_;
    QString home_;
    Editor editor;
};

} // namespace

TEST_F(History, UndoAndRedoAlternateBetweenTheTwoPictures)
{
    const QImage a = Canvas();
    Change({10, 10, 30, 30});
    const QImage b = Canvas();
    ASSERT_FALSE(editor.Redo()) << "Redo is disabled until an Undo";

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(editor.Undo());
        EXPECT_TRUE(SamePixels(Canvas(), a));
        EXPECT_FALSE(editor.ws().commands.Enabled(Command::Undo));
        EXPECT_TRUE(editor.ws().commands.Enabled(Command::Redo));
        EXPECT_FALSE(editor.Undo()) << "disabled now";
        EXPECT_TRUE(SamePixels(QImage(kUndoSnapshotName, "BMP"), b)) << "the snapshot file";

        ASSERT_TRUE(editor.Redo());
        EXPECT_TRUE(SamePixels(Canvas(), b));
        EXPECT_TRUE(editor.ws().commands.Enabled(Command::Undo));
        EXPECT_FALSE(editor.ws().commands.Enabled(Command::Redo));
    }
    EXPECT_TRUE(editor.ws().state.ImageChanged) << "Undo and Redo leave the flag";
}

TEST_F(History, ANewChangeAfterUndoKeepsRedo)
{
    Change({10, 10, 30, 30});
    const QImage b = Canvas();
    editor.Undo();
    Change({100, 50, 20, 20});
    const QImage c = Canvas();
    EXPECT_TRUE(editor.ws().commands.Enabled(Command::Redo));
    ASSERT_TRUE(editor.Redo());
    EXPECT_TRUE(SamePixels(Canvas(), b)) << "the picture from before the Undo";
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(SamePixels(Canvas(), c)) << "the new change comes back";
}

// Redo brings back the picture the Undo replaced, whatever became of the file.
TEST_F(History, RedoDoesNotDependOnTheSnapshotFile)
{
    struct Case
    {
        const char* what;
        void (*spoil)(const QString& dir);
    };
    const Case kCases[] = {
        {"read-only directory",
         [](const QString& d) { QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner); }},
        {"vanished directory", [](const QString& d) { QDir(d).removeRecursively(); }},
        {"name taken by a directory",
         [](const QString& d) {
             QFile::remove(kUndoSnapshotName);
             QDir(d).mkdir(kUndoSnapshotName);
         }},
    };
    for (const Case& c : kCases) {
        QTemporaryDir outer;
        const QString where = outer.filePath(QStringLiteral("work"));
        QDir().mkdir(where);
        ASSERT_TRUE(QDir::setCurrent(where));
        // A stale snapshot of another run must not come back either.
        QImage stale(600, 220, QImage::Format_RGB32);
        stale.fill(Qt::black);
        stale.save(kUndoSnapshotName, "BMP");
        Editor fresh;
        ::Change(fresh, {10, 10, 30, 30});
        const QImage b = fresh.CanvasImage().copy();
        c.spoil(where);

        ASSERT_TRUE(fresh.Undo()) << c.what;
        ASSERT_TRUE(fresh.Redo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), b)) << c.what;
        QFile::setPermissions(where, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir::setCurrent(home_);
    }
}

TEST_F(History, APlantedLinkIsReplacedNotWrittenThrough)
{
    QFile victim(QStringLiteral("victim.txt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep me");
    victim.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("victim.txt"), kUndoSnapshotName));
    Change({10, 10, 30, 30});
    const QImage b = Canvas();
    ASSERT_TRUE(editor.Undo());

    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(kUndoSnapshotName).isSymLink());
    EXPECT_TRUE(SamePixels(QImage(kUndoSnapshotName, "BMP"), b));
    EXPECT_EQ(QDir().entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

// The move of a block redraws from a backup without the block; the history
// keeps its own picture of the canvas before each block action, so that Undo
// puts the block back where it stood and Redo takes the action again.
TEST_F(History, UndoOfABlockActionReturnsToTheCanvasJustBeforeIt)
{
    struct Case
    {
        const char* what;
        bool movedFirst; // the block is dragged once before the action
        void (*act)(Editor&);
    };
    const auto drag = [](Editor& e) {
        e.BlockPress(MouseButton::Left, 20, 20);
        e.BlockMove(70, 40);
        e.BlockRelease(MouseButton::Left, 70, 40);
    };
    const Case kCases[] = {
        {"drag", false, drag},
        {"second drag", true, drag},
        {"nudge", false, [](Editor& e) { e.KeyUp(Key::Right); }},
        {"nudge of a moved block", true, [](Editor& e) { e.KeyUp(Key::Down); }},
        {"flip of a moved block", true, [](Editor& e) { e.FlipHorizontal(); }},
        {"turn", false, [](Editor& e) { e.Turn(45); }},
        {"turn of a moved block", true, [](Editor& e) { e.Turn(90); }},
        {"delete of a moved block", true, [](Editor& e) { e.Delete(); }},
        {"cut of a moved block", true, [](Editor& e) { e.Cut(); }},
    };
    for (const Case& c : kCases) {
        Editor fresh;
        ::Change(fresh, {10, 10, 30, 20});
        fresh.ws().canvas.FilledBox({12, 12}, {20, 14}, 0x000000FF);
        fresh.ChooseTool(1);
        fresh.Drag({10, 10}, {40, 30});
        if (c.movedFirst)
            drag(fresh);
        const QImage before = fresh.CanvasImage().copy();
        c.act(fresh);
        const QImage after = fresh.CanvasImage().copy();
        ASSERT_FALSE(SamePixels(before, after)) << c.what;

        ASSERT_TRUE(fresh.Undo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), before)) << c.what;
        EXPECT_FALSE(fresh.ws().selection.FrameVisible) << c.what << ": the selection ends";
        ASSERT_TRUE(fresh.Redo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), after)) << c.what;
        ASSERT_TRUE(fresh.Undo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), before)) << c.what << ": again";
    }
}

// A picture brought back by Undo or Redo is a change that New image, Open
// and the close request must not lose without asking.
TEST_F(History, UndoAndRedoThatChangeThePictureMarkItChanged)
{
    struct Case
    {
        const char* what;
        int drawings;   // drawn before New image
        bool undoFirst; // Undo before New image
        bool (Editor::*step)();
        bool changed;
    };
    const Case kCases[] = {
        {"redo after new", 1, true, &Editor::Redo, true},
        {"undo after new", 2, false, &Editor::Undo, true},
        {"undo to the same white canvas", 1, false, &Editor::Undo, false},
    };
    for (const Case& c : kCases) {
        Editor fresh; // no questions: the save question is answered No
        for (int i = 0; i < c.drawings; ++i)
            ::Change(fresh, {10 + 40 * i, 10, 30, 30});
        if (c.undoFirst)
            fresh.Undo();
        ASSERT_TRUE(fresh.NewImage()) << c.what;
        ASSERT_FALSE(fresh.ws().state.ImageChanged) << c.what;
        ASSERT_TRUE((fresh.*c.step)()) << c.what;
        EXPECT_EQ(fresh.ws().state.ImageChanged, c.changed) << c.what;
        EXPECT_EQ(fresh.CloseRequest(), !c.changed) << c.what << ": closing asks first";
    }
}
