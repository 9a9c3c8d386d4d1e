/*
 * Exercises the rectangular block selection of the editor on a fixed drawing: a black block with a
 * red ring beside it, selected with tool 1. Each test drives the editor through press, move,
 * release, key and clipboard calls, then checks pixels, the frame and the command states. A block
 * lifted by its first drag leaves white behind; later drags put back what the backup held and AND
 * the block in at its new place. The last test replays a long seeded random run and compares every
 * move against a reference built from the whole backup.
 */
#include "batch/batch.h"
#include "document/files.h"
#include "editor/editor.h"
#include "selection/selection.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Red and blue share no bit, so ANDing them gives 0, which the combining test expects to read as
// kBlack.
constexpr Colour kRed = 0x000000FF;
constexpr Colour kBlue = 0x00FF0000;

// A black 40 x 30 block at (20, 20) with a red ring right outside it: the
// column x = 60 and the row y = 50.
class Selection : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        editor.SetQuestions(&questions);
        // FilledBox takes inclusive corners: 20..59 by 20..49 is the 40 x 30 block that the frame
        // checks expect.
        ws.canvas.FilledBox({20, 20}, {59, 49});
        ws.canvas.FilledBox({60, 10}, {60, 60}, kRed);
        ws.canvas.FilledBox({10, 50}, {60, 50}, kRed);
        SelectBlock();
    }
    void SelectBlock()
    {
        editor.ChooseTool(1);
        // The drag ends at (60, 50) yet the frame is 40 x 30 at (20, 20), so the end point is
        // exclusive: 60 - 20 = 40.
        editor.Drag({60, 50}, {20, 20}); // up-left selects the same block
    }
    // Press, a single move and a release with the left button, which is enough for a whole block
    // move.
    void DragBlock(Pt from, Pt to)
    {
        editor.BlockPress(MouseButton::Left, from.x, from.y);
        editor.BlockMove(to.x, to.y);
        editor.BlockRelease(MouseButton::Left, to.x, to.y);
    }
    Colour At(int x, int y) const { return PixelAt(editor.CanvasImage(), x, y); }
    QRectF Frame() const
    {
        const SelectionState& s = ws.selection;
        return {s.FrameLeft, s.FrameTop, s.FrameWidth, s.FrameHeight};
    }
    // The ring touches the block on its right and bottom sides, so any hole or restore that spills
    // one pixel past the block breaks it.
    bool RingIntact() const
    {
        for (int y = 10; y <= 60; ++y)
            if (At(60, y) != kRed)
                return false;
        for (int x = 10; x <= 60; ++x)
            if (At(x, 50) != kRed)
                return false;
        return true;
    }

    // questions is declared before editor and ws after it, because members are built in
    // declaration order and ws is bound from editor.
    ScriptedQuestions questions;
    Editor editor;
    Workspace& ws = editor.ws();
};

} // namespace

TEST_F(Selection, TheFirstDragLeavesAHoleOfExactlyTheBlockAndLaterDragsNone)
{
    ASSERT_EQ(Frame(), QRectF(20, 20, 40, 30));
    editor.BlockPress(MouseButton::Left, 30, 30);
    editor.BlockMove(130, 30);
    // Mid-drag, 100 pixels to the right: the ink in x >= 100, shifted back, is the block at 20 +
    // 100 = 120.
    EXPECT_EQ(InkBounds(editor.CanvasImage().copy(100, 0, 200, 220)).translated(100, 0),
              QRect(120, 20, 40, 30));
    EXPECT_EQ(At(20, 20), kWhite);
    EXPECT_EQ(At(59, 49), kWhite);
    EXPECT_TRUE(RingIntact());
    editor.BlockRelease(MouseButton::Left, 130, 30);
    EXPECT_EQ(Frame(), QRectF(120, 20, 40, 30));
    EXPECT_TRUE(ws.state.BlockLifted && ws.state.BlockMoved);

    DragBlock({125, 25}, {125, 125});
    EXPECT_EQ(At(130, 30), kWhite) << "no second hole: the backup has the canvas without it";
    EXPECT_EQ(At(130, 130), kBlack);
    EXPECT_TRUE(RingIntact());

    editor.Undo();
    EXPECT_EQ(At(30, 30), kWhite) << "Undo: the old place white and no moved block";
    EXPECT_EQ(At(130, 130), kWhite);
    EXPECT_TRUE(RingIntact());
}

TEST_F(Selection, BlocksCombineWithTheCanvasByAnd)
{
    ws.canvas.FilledBox({20, 20}, {59, 49}, kWhite);
    // The blue row runs across the block at y = 35, and the red column ends up at x = 130, inside
    // the moved block (x 120..159).
    ws.canvas.FilledBox({20, 35}, {59, 35}, kBlue);
    ws.canvas.FilledBox({130, 0}, {130, 219}, kRed);
    SelectBlock();
    DragBlock({20, 20}, {120, 20});
    // (130, 25) is white in the moved block, so the red beneath shows through.
    EXPECT_EQ(At(130, 25), kRed) << "white parts of the block do not hide the drawing";
    EXPECT_EQ(At(125, 35), kBlue);
    EXPECT_EQ(At(130, 35), kBlack) << "blue AND red";
}

TEST_F(Selection, CtrlAtTheFirstPressMovesACopy)
{
    editor.KeyDown(Key::Ctrl);
    DragBlock({30, 30}, {130, 30});
    editor.KeyUp(Key::Ctrl);
    EXPECT_FALSE(ws.state.CtrlHeld);
    EXPECT_EQ(At(30, 30), kBlack) << "the original stays";
    EXPECT_EQ(At(130, 30), kBlack);
    DragBlock({130, 30}, {130, 130});
    EXPECT_EQ(At(30, 30), kBlack) << "later drags move the copy only";
    EXPECT_EQ(At(130, 30), kWhite);
}

// Ctrl held copies on every drag, not only on the one that lifts the block;
// a nudge with Ctrl down still moves the block alone.
TEST_F(Selection, CtrlCopiesOnEveryDrag)
{
    DragBlock({30, 30}, {130, 30});
    ASSERT_EQ(At(30, 30), kWhite) << "the first drag, without Ctrl, moved the block";
    editor.KeyDown(Key::Ctrl);
    DragBlock({130, 30}, {130, 130});
    DragBlock({130, 130}, {230, 130});
    EXPECT_EQ(At(130, 30), kBlack) << "the second drag left a copy";
    EXPECT_EQ(At(130, 130), kBlack) << "and so did the third";
    EXPECT_EQ(At(230, 130), kBlack);
    // The block now stands at (220, 120); a nudge with Ctrl down moves it to 221, and its old left
    // column must turn white.
    editor.KeyUp(Key::Right);
    EXPECT_EQ(At(220, 120), kWhite) << "the nudge left no copy behind";
    EXPECT_EQ(At(221, 120), kBlack);
    editor.KeyUp(Key::Ctrl);
}

// A pasted block is flipped and turned like a selected one.
TEST_F(Selection, APastedBlockCanBeFlippedAndTurned)
{
    MemoryClipboard clipboard;
    editor.SetClipboard(&clipboard);
    // A 20 x 10 picture whose three leftmost columns are black, so flips and turns can be read
    // from where that edge lands.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0)); // a black left edge
    editor.PutOnClipboard(picture);
    editor.ChooseTool(7); // the selection ends
    ASSERT_TRUE(editor.Paste());
    for (Command c : {Command::FlipH, Command::FlipV, Command::Cw1, Command::Ccw90})
        EXPECT_TRUE(ws.commands.Enabled(c)) << int(c);
    editor.FlipHorizontal();
    // After the flip the edge sits in columns 17..19 of the block pasted at the corner.
    EXPECT_EQ(At(18, 5), kBlack) << "the edge is on the right now";
    EXPECT_EQ(At(1, 5), kWhite);
    ASSERT_TRUE(editor.Turn(90));
    const QRect ink = InkBounds(editor.CanvasImage().copy(0, 0, 50, 20));
    // The 3 x 10 edge becomes about 10 wide and 3 high after the turn, so its width exceeds twice
    // its height.
    EXPECT_GT(ink.width(), 2 * ink.height()) << "the edge lies flat after a quarter turn";
    EXPECT_TRUE(RingIntact()) << "the drawing the block was pasted over stays";
}

TEST_F(Selection, EachArrowKeyReleaseMovesTheBlockOnePixel)
{
    for (int i = 0; i < 3; ++i) {
        editor.KeyDown(Key::Right);
        editor.KeyUp(Key::Right);
    }
    EXPECT_EQ(Frame(), QRectF(23, 20, 40, 30));
    EXPECT_EQ(At(22, 30), kWhite);
    EXPECT_EQ(At(23, 30), kBlack);
    EXPECT_EQ(At(62, 30), kBlack);
    for (int i = 0; i < 5; ++i)
        editor.KeyDown(Key::Up); // a held key repeats key-downs only
    editor.KeyUp(Key::Up);
    // Releases count even without a matching key-down: from (23, 20), Up, Left and Down twice end
    // at (22, 21).
    editor.KeyUp(Key::Left);
    editor.KeyUp(Key::Down);
    editor.KeyUp(Key::Down);
    EXPECT_EQ(Frame(), QRectF(22, 21, 40, 30));
    EXPECT_EQ(At(22, 21), kBlack);
    EXPECT_EQ(At(22, 20), kWhite);

    editor.CancelSelection();
    const QImage before = editor.CanvasImage().copy();
    editor.KeyUp(Key::Right);
    EXPECT_TRUE(SamePixels(before, editor.CanvasImage())) << "no frame, no move";
}

TEST_F(Selection, DeleteWhitensExactlyTheBlockOrRestoresTheBackup)
{
    editor.KeyUp(Key::Delete);
    EXPECT_EQ(CountNonWhite(editor.CanvasImage(), QRect(20, 20, 40, 30)), 0);
    EXPECT_TRUE(RingIntact()) << "not a pixel outside the block";
    EXPECT_FALSE(ws.selection.FrameVisible);
    EXPECT_TRUE(ws.commands.Enabled(Command::Undo));
    // With no frame left after Delete, Copy and turning are disabled.
    EXPECT_FALSE(ws.commands.Enabled(Command::Copy));
    EXPECT_FALSE(ws.commands.Enabled(Command::Cw90));
    editor.Undo();
    EXPECT_EQ(At(20, 20), kBlack) << "Undo brings the block back";

    SelectBlock();
    DragBlock({30, 30}, {130, 130});
    editor.KeyUp(Key::Backspace);
    // The block dragged to (120, 120) lies wholly inside this 100 x 100 square, and the square
    // must come out white.
    EXPECT_EQ(CountNonWhite(editor.CanvasImage(), QRect(100, 100, 100, 100)), 0);
    EXPECT_EQ(At(30, 30), kWhite);

    const QImage before = editor.CanvasImage().copy();
    // A key that whitens the block must do nothing here, because Backspace already ended the
    // selection.
    editor.KeyUp(Key::Decimal);
    EXPECT_TRUE(SamePixels(before, editor.CanvasImage())) << "no frame: no pixel changes";
}

TEST_F(Selection, CopyCutAndPasteGoThroughTheClipboard)
{
    MemoryClipboard clipboard;
    editor.SetClipboard(&clipboard);
    editor.Copy();
    ASSERT_TRUE(clipboard.HasPicture());
    EXPECT_EQ(clipboard.Picture().size(), QSize(40, 30));
    EXPECT_TRUE(ws.commands.Enabled(Command::Paste));

    editor.Cut();
    EXPECT_FALSE(ws.selection.FrameVisible);
    EXPECT_EQ(At(30, 30), kWhite);
    EXPECT_EQ(clipboard.Picture().size(), QSize(40, 30));
    EXPECT_TRUE(ws.commands.Enabled(Command::Undo));

    // A red row drawn after the cut, so the paste lands over a drawing; clearing ImageChanged
    // shows that the paste itself sets it.
    ws.canvas.FilledBox({0, 25}, {100, 25}, kRed);
    const QImage beforePaste = editor.CanvasImage().copy();
    ws.state.ImageChanged = false;
    ASSERT_TRUE(editor.Paste());
    EXPECT_EQ(Frame(), QRectF(0, 0, 40, 30));
    EXPECT_TRUE(ws.selection.FrameVisible && ws.state.BlockLifted && ws.state.ImageChanged);
    EXPECT_EQ(At(39, 29), kBlack) << "the block at the top-left corner";
    // (50, 25) lies outside the 40 x 30 pasted block, so the red row there is untouched.
    EXPECT_EQ(At(50, 25), kRed);
    EXPECT_TRUE(ws.commands.Enabled(Command::Copy) && ws.commands.Enabled(Command::Delete));
    const QImage afterPaste = editor.CanvasImage().copy();
    DragBlock({5, 5}, {305, 105});
    EXPECT_EQ(At(5, 25), kRed) << "the pasted block was lifted: no hole where it was";
    const QImage afterDrag = editor.CanvasImage().copy();
    editor.Undo();
    EXPECT_TRUE(SamePixels(afterPaste, editor.CanvasImage()))
        << "Undo of the drag puts the pasted block back where it stood";
    EXPECT_FALSE(ws.selection.FrameVisible) << "Undo ends the selection";
    editor.Undo();
    EXPECT_TRUE(SamePixels(beforePaste, editor.CanvasImage())) << "Undo removes the paste";
    // Two Redo calls replay the paste and then the drag, so the result is the picture taken after
    // the drag.
    editor.Redo();
    editor.Redo();
    EXPECT_TRUE(SamePixels(afterDrag, editor.CanvasImage()));
}

TEST_F(Selection, PasteGrowsTheCanvasAndRefusesAbsurdPictures)
{
    MemoryClipboard clipboard;
    editor.SetClipboard(&clipboard);
    QImage wide(700, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    clipboard.PutPicture(wide);
    ASSERT_TRUE(editor.Paste());
    // Only the width grows: 700 exceeds 600, but 100 rows fit within 220.
    EXPECT_EQ(editor.CanvasImage().size(), QSize(700, 220));
    EXPECT_EQ(At(699, 99), kBlue);
    editor.Undo();
    EXPECT_EQ(editor.CanvasImage().size(), QSize(600, 220)) << "Undo takes back the growth";
    EXPECT_EQ(At(30, 30), kBlack);
    editor.Redo();

    // One pixel past kMaxPictureSide is refused, with the problem reported through questions and
    // the canvas left at its grown size.
    clipboard.PutPicture(QImage(kMaxPictureSide + 1, 1, QImage::Format_RGB32));
    EXPECT_FALSE(editor.Paste());
    EXPECT_TRUE(questions.TakeProblem().contains(QStringLiteral("太大")));
    EXPECT_EQ(editor.CanvasImage().size(), QSize(700, 220));
    clipboard.Clear();
    EXPECT_FALSE(editor.Paste()) << "nothing to paste";
}

TEST_F(Selection, TheSelectionEndsAndItsPixelsStay)
{
    struct Case
    {
        const char* what;
        void (*end)(Editor&);
    };
    // The canvas-press case first picks tool 23 and presses at (300, 5), far from the block.
    const Case kCases[] = {
        {"canvas press", [](Editor& e) { e.ChooseTool(23), e.Press(MouseButton::Left, 300, 5); }},
        {"tool choice", [](Editor& e) { e.ChooseTool(4); }},
        {"pop-up cancel", [](Editor& e) { e.CancelSelection(); }},
        {"canvas focus", [](Editor& e) { e.CanvasFocusGained(); }},
    };
    for (const Case& c : kCases) {
        SelectBlock();
        // The drag moves the block by (3, 1), so (33, 31) lies inside it only if the pixels stay
        // where the drag left them.
        DragBlock({30, 30}, {33, 31});
        ASSERT_TRUE(ws.selection.FrameVisible);
        c.end(editor);
        EXPECT_FALSE(ws.selection.FrameVisible) << c.what;
        EXPECT_EQ(At(33, 31), kBlack) << c.what;
        // Cleared after each case so that the next case starts with no drawing under way.
        ws.state.IsDrawing = false;
    }
}

TEST_F(Selection, RightReleaseOnTheBlockAsksForThePopupMenu)
{
    QPointF asked(-1, -1);
    QObject::connect(&editor, &Editor::popupMenuRequested,
                     [&](float x, float y) { asked = QPointF(x, y); });
    editor.BlockPress(MouseButton::Right, 30, 40);
    editor.BlockRelease(MouseButton::Right, 30, 40);
    // The menu is asked for at the release point, with the coordinates passed on as given.
    EXPECT_EQ(asked, QPointF(30, 40));
    EXPECT_FALSE(ws.state.BlockLifted) << "the right button does not lift the block";
}

// Beyond the canvas everything is white: however far a selection is dragged,
// the block holds only the part of it on the canvas, and the frame marks
// that part.
TEST_F(Selection, ASelectionDraggedBeyondTheCanvasHoldsOnlyWhatTheCanvasShows)
{
    struct Case
    {
        Pt from, to;
        QRectF frame;
    };
    const Case kCases[] = {
        {{-20000, -20000}, {20000, 20000}, {0, 0, 600, 220}},
        {{1e6f, 1e6f}, {-1e6f, -1e6f}, {0, 0, 600, 220}},
        {{-10, 5}, {70, 55}, {0, 5, 70, 50}},
        {{550, 200}, {900, 400}, {550, 200, 50, 20}},
        {{-300, -300}, {-100, -100}, {-300, -300, 0, 0}},
    };
    for (const Case& c : kCases) {
        editor.ChooseTool(1);
        editor.Drag(c.from, c.to);
        const QImage& block = ws.selection.IMG_Select;
        EXPECT_EQ(Frame(), c.frame) << c.from.x << " " << c.from.y;
        EXPECT_EQ(block.size(), c.frame.size().toSize()) << c.from.x << " " << c.from.y;
        if (!block.isNull()) {
            EXPECT_TRUE(SamePixels(block, editor.CanvasImage().copy(c.frame.toRect())));
        }
    }
    // The whole canvas, moved off and back again, comes out unchanged.
    const QImage before = editor.CanvasImage().copy();
    editor.ChooseTool(1);
    // The whole canvas is selected, dragged 300 to the right and back, and must come out
    // unchanged.
    editor.Drag({-5000, -5000}, {5000, 5000});
    DragBlock({10, 10}, {310, 10});
    DragBlock({310, 10}, {10, 10});
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), before));
}

namespace {

// What a block move must leave: the whole backup put back, the block combined
// in at the place the move gives it.
QImage WholeRestoreWithBlock(const Workspace& ws)
{
    const SelectionState& sel = ws.selection;
    QRect place = BlockRect(sel);
    // During a drag, the block stands at its drag origin plus the drag delta, rounded half to even
    // like the sizes.
    if (ws.state.BlockDragging)
        place = QRect(RoundHalfEven(sel.DragOriginLeft + ws.state.DeltaX),
                      RoundHalfEven(sel.DragOriginTop + ws.state.DeltaY),
                      RoundHalfEven(sel.DragWidth), RoundHalfEven(sel.DragHeight));
    // The reference is built on a copy, so the editor's canvas stays as the comparison needs it.
    Canvas reference = ws.canvas;
    reference.RestoreRegion(ws.Img_Copy, reference.Image().rect());
    AndInto(reference, sel.IMG_Select, place.left(), place.top(), place.width(), place.height());
    return reference.Image();
}

} // namespace

// Block moves put back only what the block covered before: a long random run
// of drags, nudges, copy-drags, turns, flips and pastes (some growing the
// canvas beyond its backup) must leave after every move exactly the pixels a
// whole restore would.
TEST_F(Selection, BlockMovesLeaveWhatAWholeRestoreWould)
{
    MemoryClipboard clipboard;
    editor.SetClipboard(&clipboard);
    // Slanted lines every 23 pixels, so that any wrong restore anywhere shows as misplaced ink.
    for (int i = 0; i < 600; i += 23)
        ws.canvas.Line({float(i), 0}, {float(600 - i), 219});
    // The fixed seed makes the 1000 steps the same on every run, so a failing step number can be
    // replayed.
    std::mt19937 random(7);
    auto coordinate = [&](int side) {
        // One draw in 20 reaches 5000 pixels past the canvas, and otherwise 60. Adding a half
        // pixel half the time makes rounding matter.
        const int far = std::uniform_int_distribution<int>(0, 19)(random) == 0 ? 5000 : 60;
        return static_cast<float>(std::uniform_int_distribution<int>(-far, side + far)(random)) +
               0.5f * std::uniform_int_distribution<int>(0, 1)(random);
    };
    int drawn = 0;
    for (int step = 0; step < 1000; ++step) {
        const int w = ws.canvas.Width(), h = ws.canvas.Height();
        const int action = std::uniform_int_distribution<int>(0, 19)(random);
        // Read before acting, so the branch below goes by the state the step started in.
        const bool dragging = ws.state.BlockDragging;
        bool draws = false;
        if (!ws.selection.FrameVisible) {
            editor.ChooseTool(1);
            editor.Drag({coordinate(w), coordinate(h)}, {coordinate(w), coordinate(h)});
        } else if (dragging && action < 14) {
            editor.BlockMove(coordinate(w), coordinate(h));
            draws = true;
        } else if (dragging) {
            editor.BlockRelease(MouseButton::Left, coordinate(w), coordinate(h));
            draws = true;
        } else if (action < 8) {
            editor.BlockPress(MouseButton::Left, coordinate(w), coordinate(h));
        } else if (action < 11) {
            const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down};
            const Key key = keys[std::uniform_int_distribution<int>(0, 3)(random)];
            editor.KeyDown(key);
            editor.KeyUp(key);
            draws = true;
        } else if (action < 13) {
            editor.KeyDown(Key::Ctrl);
            editor.BlockPress(MouseButton::Left, coordinate(w), coordinate(h));
            editor.KeyUp(Key::Ctrl);
        } else if (action == 13) {
            editor.Turn(90);
        } else if (action == 14) {
            editor.FlipHorizontal();
        } else if (action == 15) {
            // Up to 16 pixels wider and 6 taller than the canvas, so a whole paste grows the
            // canvas past its backup.
            QImage picture(w + 8 * (step % 3), h + 6 * (step % 2), QImage::Format_RGB32);
            picture.fill(0xFF000000u | (static_cast<unsigned>(step) * 2654435761u >> 8));
            clipboard.PutPicture(picture.copy(0, 0, 30 + step % 50, 20 + step % 40));
            // Every seventh step, the whole picture replaces the crop on the clipboard.
            if (step % 7 == 0)
                clipboard.PutPicture(picture);
            editor.Paste();
        } else if (action == 16) {
            editor.Copy();
            editor.Paste();
        }
        // Only moves, releases and nudges are checked, and each is compared with the whole-restore
        // reference.
        if (draws) {
            ++drawn;
            ASSERT_TRUE(editor.CanvasImage() == WholeRestoreWithBlock(ws)) << "step " << step;
        }
    }
    // Ensures that the random run actually checked many moves rather than passing with few.
    EXPECT_GT(drawn, 250);
}
