/*
 * Drives the editor's block turn, flips, moves and delete end to end and checks the frame, the
 * selected image and the canvas pixels afterwards. DrawAndSelect draws a fixed picture and selects
 * it with tool 1 so that every test starts from the same block. Its red ring lies just outside the
 * block, so a pixel written outside the block shows up as a break in the ring. Turn adds its
 * degrees to RotationAngle, and the tests depend on every turn being rendered afresh from the
 * source at that total angle.
 */
#include "editor/editor.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

constexpr Colour kRed = 0x000000FF;
// Covers x 100 to 139 and y 60 to 89, which is what the drag from (100,60) to (140,90) in
// DrawAndSelect selects, so column 140 and row 90 of the ring lie just outside it.
const QRect kBlock(100, 60, 40, 30);

// Draws a black "L" into the block (its top row and its left column, so
// the outermost pixels matter), a red ring right outside it (column 140,
// row 90), and selects the block.
void DrawAndSelect(Editor& editor, bool mirrored = false)
{
    Canvas& c = editor.ws().canvas;
    // Mirrored, x maps to 239 - x inside the 40-wide block: the L's column 100 becomes 139 and the
    // mark's span 120..125 becomes 114..119. The result is the horizontal mirror of the plain
    // drawing.
    const float left = mirrored ? 139 : 100;
    c.FilledBox({100, 60}, {139, 60});
    c.FilledBox({left, 60}, {left, 89});
    const float mark = mirrored ? 114 : 120; // an off-centre mark
    c.FilledBox({mark, 70}, {mark + 5, 72});
    c.FilledBox({140, 55}, {140, 95}, kRed);
    c.FilledBox({95, 90}, {140, 90}, kRed);
    editor.ChooseTool(1);
    editor.Drag({100, 60}, {140, 90});
}

QImage Block(const Editor& editor, const QRect& r = kBlock)
{
    return editor.CanvasImage().copy(r);
}

QRectF Frame(const Editor& editor)
{
    const SelectionState& s = editor.ws().selection;
    return {s.FrameLeft, s.FrameTop, s.FrameWidth, s.FrameHeight};
}

bool RingIntactExcept(const Editor& editor, int exceptX)
{
    // Row 90 of column 140 is skipped here because the row loop below checks it.
    for (int y = 55; y <= 95; ++y)
        if (PixelAt(editor.CanvasImage(), 140, y) != kRed && y != 90)
            return false;
    // exceptX is the one column of row 90 that the test expects the block's content to cover; -1
    // skips none.
    for (int x = 95; x <= 140; ++x)
        if (PixelAt(editor.CanvasImage(), x, 90) != kRed && x != exceptX)
            return false;
    return true;
}

} // namespace

TEST(Rotation, NinetyDegreesClockwiseGivesASquareCentredOnTheBlock)
{
    Editor editor;
    DrawAndSelect(editor);
    editor.Turn(90);
    // The square's side is the diagonal, sqrt(40² + 30²) = 50, centred on the block centre
    // (120,75), so its frame starts at (120-25, 75-25) = (95,50).
    EXPECT_EQ(Frame(editor), QRectF(95, 50, 50, 50));
    EXPECT_EQ(editor.ws().selection.IMG_Select.size(), QSize(50, 50));
    const QImage& canvas = editor.CanvasImage();
    for (int y = 55; y <= 94; ++y)
        EXPECT_EQ(PixelAt(canvas, 135, y), kBlack) << "the top edge, whole, on the right: " << y;
    for (int x = 106; x <= 135; ++x)
        EXPECT_EQ(PixelAt(canvas, x, 55), kBlack) << "the left edge on top: " << x;
    EXPECT_EQ(PixelAt(canvas, 100, 89), kWhite) << "the first place is painted white";
    EXPECT_TRUE(RingIntactExcept(editor, 135)) << "not a pixel outside the block";
}

TEST(Rotation, ThreeThirtyDegreeTurnsEqualOneOfNinety)
{
    Editor once, thrice;
    DrawAndSelect(once);
    DrawAndSelect(thrice);
    once.Turn(90);
    // 3 × 30 gives the same total angle of 90, so the result matches only because each turn
    // renders from the source and not from the previous turn's output.
    for (int i = 0; i < 3; ++i)
        thrice.Turn(30);
    EXPECT_EQ(Frame(once), Frame(thrice));
    EXPECT_TRUE(SamePixels(once.CanvasImage(), thrice.CanvasImage()));
}

// Turns render the source afresh: there and back is the block as selected,
// its outermost rows and columns included.
TEST(Rotation, ATurnThereAndBackKeepsTheWholeBlock)
{
    Editor editor;
    DrawAndSelect(editor);
    const QImage original = Block(editor);
    // These add up to 0: 45-45+1+1-2+30-30.
    for (int degrees : {45, -45, 1, 1, -2, 30, -30})
        editor.Turn(degrees);
    EXPECT_EQ(editor.ws().state.RotationAngle, 0);
    // The selection is still the 50-pixel square, and the 40x30 block sits at its centre, offset
    // ((50-40)/2, (50-30)/2) = (5,10).
    EXPECT_TRUE(SamePixels(editor.ws().selection.IMG_Select.copy(5, 10, 40, 30), original));
    EXPECT_TRUE(SamePixels(Block(editor), original));
}

TEST(Rotation, FlipsMirrorTheBlockAndTheSignOfTheAngle)
{
    Editor editor;
    DrawAndSelect(editor);
    const QImage original = Block(editor);
    editor.FlipHorizontal();
    EXPECT_TRUE(SamePixels(Block(editor), original.mirrored(true, false)));
    EXPECT_TRUE(RingIntactExcept(editor, -1)) << "not a pixel outside the block";
    editor.FlipVertical();
    EXPECT_TRUE(SamePixels(Block(editor), original.mirrored(true, true)));
    editor.FlipVertical();
    editor.FlipHorizontal();
    EXPECT_TRUE(SamePixels(Block(editor), original));

    // After a turn the block is the whole square.
    editor.Turn(30);
    const QImage turned = editor.ws().selection.IMG_Select;
    editor.FlipHorizontal();
    // A horizontal flip negates the angle, and a second flip restores both the angle and the
    // turned image.
    EXPECT_EQ(editor.ws().state.RotationAngle, -30);
    const QImage canvas = editor.CanvasImage().copy();
    editor.FlipHorizontal();
    EXPECT_EQ(editor.ws().state.RotationAngle, 30);
    EXPECT_TRUE(SamePixels(editor.ws().selection.IMG_Select, turned));
    editor.FlipHorizontal();
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), canvas));
}

TEST(Rotation, AfterAFlipTurnsStartFromTheMirroredSource)
{
    Editor flipped, drawnMirrored;
    DrawAndSelect(flipped);
    flipped.FlipHorizontal();
    flipped.Turn(30);
    DrawAndSelect(drawnMirrored, true);
    drawnMirrored.Turn(30);
    EXPECT_TRUE(
        SamePixels(flipped.ws().selection.IMG_Select, drawnMirrored.ws().selection.IMG_Select));
}

TEST(Rotation, AMovedBlockTurnsAboutTheFrameTopLeft)
{
    Editor editor;
    DrawAndSelect(editor);
    editor.BlockPress(MouseButton::Left, 110, 70);
    editor.BlockRelease(MouseButton::Left, 210, 110);
    editor.Turn(-90);
    // The press at (110,70) and release at (210,110) move the frame by (100,40), from (100,60) to
    // (200,100). The turn keeps that top-left rather than re-centring on the block.
    EXPECT_EQ(Frame(editor), QRectF(200, 100, 50, 50));
    EXPECT_EQ(CountNonWhite(editor.CanvasImage(), QRect(100, 60, 35, 30)), 0);
    editor.Delete();
    // After Delete no block is left, so the turn command is disabled and the square's area is
    // white.
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Ccw90));
    EXPECT_EQ(CountNonWhite(editor.CanvasImage(), QRect(200, 100, 50, 50)), 0);
}

TEST(Rotation, TurningACtrlCopyLeavesTheOriginal)
{
    Editor editor;
    DrawAndSelect(editor);
    const QImage original = Block(editor);
    // With Ctrl held, the block drag leaves a copy behind instead of moving the block, so turning
    // the moved block must not touch the original.
    editor.KeyDown(Key::Ctrl);
    editor.BlockPress(MouseButton::Left, 110, 70);
    editor.BlockRelease(MouseButton::Left, 310, 70);
    editor.KeyUp(Key::Ctrl);
    editor.Turn(90);
    EXPECT_TRUE(SamePixels(Block(editor), original)) << "the original stays where it was";
    EXPECT_EQ(Frame(editor), QRectF(300, 60, 50, 50));
    EXPECT_GT(CountNonWhite(editor.CanvasImage(), QRect(300, 60, 50, 50)), 0);
}

// Turns that add up to nothing put every pixel of the block back on its own
// place, whatever the parity of the block's sides and of its place.
TEST(Rotation, TurnsAddingUpToNothingLeaveTheCanvasAsItWas)
{
    // The sizes mix even and odd widths and heights, including single-pixel and thin blocks. The
    // two places give even and odd offsets, so rounding is tested with every parity.
    const QSize kSizes[] = {{40, 30}, {200, 130}, {200, 131}, {201, 131}, {99, 60},
                            {60, 99}, {3, 2},     {1, 1},     {17, 17},   {2, 45}};
    const QPoint kPlaces[] = {{100, 60}, {101, 61}};
    // Each sequence sums to 0 or 360 degrees.
    const std::vector<int> kSequences[] = {{45, -45}, {1, -1}, {90, 90, 90, 90}};
    for (const QSize size : kSizes) {
        for (const QPoint place : kPlaces) {
            for (const std::vector<int>& turns : kSequences) {
                Editor editor;
                Canvas& c = editor.ws().canvas;
                ASSERT_TRUE(editor.ResizeCanvas(420, 260));
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        c.SetPixel(place.x() + x, place.y() + y,
                                   Colour((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF);
                c.FilledBox({10, 250}, {400, 255}); // a drawing beside the block
                const QImage original = editor.CanvasImage().copy();
                editor.ChooseTool(1);
                editor.Drag(Pt{float(place.x()), float(place.y())},
                            Pt{float(place.x() + size.width()), float(place.y() + size.height())});
                for (int degrees : turns)
                    editor.Turn(degrees);
                EXPECT_TRUE(SamePixels(editor.CanvasImage(), original))
                    << size.width() << "x" << size.height() << " at " << place.x() << ","
                    << place.y() << " after " << turns.size() << " turns of " << turns[0];
            }
        }
    }
}

namespace {

// Answers every question with Cancel or no file name and records each error message so the test
// can count them.
class NoteErrors : public UserQuestions
{
  public:
    Answer AskSaveChanges(bool) override { return Answer::Cancel; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return std::nullopt; }
    void ShowError(const QString& message) override { errors.append(message); }
    QStringList errors;
};

} // namespace

// The turned block is a square as wide as the block's diagonal. One larger
// than a canvas may be is refused with a message, before anything is
// allocated, and nothing changes.
TEST(Rotation, ATurnWhoseSquareExceedsTheCanvasLimitIsRefused)
{
    struct Case
    {
        int width, height;
    };
    constexpr Case kCases[] = {
        {16384, 50}, // a square of side 16384: four times the pixels allowed
        {8200, 100}, // side 8201: just over
    };
    for (const Case& c : kCases) {
        NoteErrors errors;
        Editor editor(&errors);
        ASSERT_TRUE(editor.ResizeCanvas(c.width, c.height));
        editor.ws().canvas.FilledBox({10, 10}, {30, 30});
        editor.ChooseTool(1);
        editor.Drag({0, 0}, {float(c.width), float(c.height)});
        const QImage before = editor.CanvasImage().copy();
        const QRectF frame = Frame(editor);
        editor.Turn(1);
        // Exactly one message per refused turn.
        ASSERT_EQ(errors.errors.size(), 1) << c.width;
        EXPECT_TRUE(errors.errors[0].contains(QStringLiteral("太大"))) << c.width;
        EXPECT_TRUE(SamePixels(editor.CanvasImage(), before)) << c.width;
        EXPECT_EQ(Frame(editor), frame) << c.width;
        EXPECT_TRUE(editor.ws().selection.Rot.isNull()) << c.width;
        // The angle is not accumulated and Rot stays null, so a later turn starts from the
        // unturned block.
        EXPECT_EQ(editor.ws().state.RotationAngle, 0) << c.width;
    }
}
