/*
 * Tests the canvas pointer path through Editor: Press, Move and Release under different tools. It
 * checks what a drag draws, previews and commits, when a step enters the history, the DxLabel and
 * DyLabel texts, and the eraser sweep. It also checks fill at release, the selection frame and its
 * commands, and the pointer shapes and tooltips set by choosing tools and palettes. The Pointer
 * fixture holds one Editor and references into its workspace and drawing state.
 */
#include "editor/editor.h"
#include "figures/figure.h"
#include "interaction/tool_selection.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

constexpr Colour kRed = 0x000000FF;

// ws and s are bound in declaration order after editor is built, so the references are valid from
// the start.
struct Pointer : ::testing::Test
{
    Editor editor;
    Workspace& ws = editor.ws();
    DrawingState& s = ws.state;
    const QImage& Image() const { return editor.CanvasImage(); }
};

} // namespace

TEST(ToolNumbers, ButtonPlusFiftyPerPaletteWithTheSelectionInEveryPalette)
{
    struct Case
    {
        int button, palette, tool;
    };
    // ToolNumber adds fifty per palette: button 2 in palette 1 gives 52, and button 25 in palette
    // 2 gives 125. Button 1 gives tool 1 in every palette.
    for (const Case c : {Case{7, 0, 7}, Case{2, 1, 52}, Case{50, 3, 200}, Case{1, 0, 1},
                         Case{1, 1, 1}, Case{1, 2, 1}, Case{1, 3, 1}, Case{25, 2, 125}}) {
        EXPECT_EQ(ToolNumber(c.button, c.palette), c.tool);
        // Tool 1 has no single palette to map back to, so its inverse is checked separately below.
        if (c.tool != 1) {
            EXPECT_EQ(ButtonOfTool(c.tool), c.button);
        }
    }
    // Tool 100 maps to button 50 rather than button 0, so buttons run 1 to 50 within each palette.
    EXPECT_EQ(ButtonOfTool(100), 50);
    EXPECT_EQ(ButtonOfTool(1), 1);
}

TEST_F(Pointer, OnlyTheLeftButtonStartsADrag)
{
    editor.ChooseTool(4);
    // Right and middle presses start no drag, so the later Move draws nothing and the backup stays
    // equal to the canvas.
    editor.Press(MouseButton::Right, 10, 10);
    editor.Press(MouseButton::Middle, 10, 10);
    editor.Move(50, 50);
    EXPECT_FALSE(s.IsDrawing);
    EXPECT_EQ(ws.Img_Copy, Image()) << "the backup is the canvas, untouched";
    EXPECT_TRUE(IsAllWhite(Image()));
}

TEST_F(Pointer, NoToolMeansNoDrag)
{
    editor.Press(MouseButton::Left, 10, 10);
    editor.Move(60, 60);
    editor.Release(MouseButton::Left, 60, 60);
    EXPECT_FALSE(s.ImageChanged);
    EXPECT_TRUE(IsAllWhite(Image()));
}

TEST_F(Pointer, AnyButtonReleaseCommitsTheLastMove)
{
    editor.ChooseTool(4);
    editor.Press(MouseButton::Left, 10, 20);
    editor.Move(60, 20);
    // A right-button release ends the drag. The committed picture is that of the last Move to
    // (60,20), not of the release point (90,20), which is why (80,20) stays white.
    editor.Release(MouseButton::Right, 90, 20);
    EXPECT_FALSE(s.IsDrawing);
    EXPECT_TRUE(s.ImageChanged);
    const QImage committed = Image().copy();
    editor.Release(MouseButton::Left, 120, 40);
    EXPECT_TRUE(SamePixels(committed, Image())) << "the later left release does nothing";
    EXPECT_EQ(PixelAt(Image(), 60, 20), kBlack);
    EXPECT_EQ(PixelAt(Image(), 80, 20), kWhite) << "the release point is not drawn to";
}

// A release that changed no pixel is no step of the history and no change.
TEST_F(Pointer, ClickWithoutMoveCommitsNothingVisible)
{
    // Tool 7 gets a bare press and release, and the other two also get a move. None of them leaves
    // a pixel, so there is no change and no Undo.
    for (int tool : {7, 23, 130}) {
        Editor e;
        e.ChooseTool(tool);
        e.Press(MouseButton::Left, 40, 40);
        if (tool != 7)
            e.Move(90, 70);
        e.Release(MouseButton::Left, 90, 70);
        EXPECT_TRUE(IsAllWhite(e.CanvasImage())) << "tool " << tool;
        EXPECT_FALSE(e.ws().state.ImageChanged) << "tool " << tool;
        EXPECT_FALSE(e.ws().commands.Enabled(Command::Undo)) << "tool " << tool;
        EXPECT_FALSE(e.ws().commands.Enabled(Command::Redo));
    }
}

TEST_F(Pointer, FreehandAccumulatesAndTheLabelsShowTheLastStep)
{
    editor.ChooseTool(4);
    editor.Press(MouseButton::Left, 10, 10);
    EXPECT_EQ(PixelAt(Image(), 10, 10), kBlack) << "the press point is marked";
    // Freehand moves the start to the pointer after each piece, so the labels give only the last
    // step. From (40,10) to (40,30) that is dx 0, dy 20.
    editor.Move(40, 10);
    editor.Move(40, 30);
    EXPECT_EQ(ws.DxLabel, QStringLiteral("0"));
    EXPECT_EQ(ws.DyLabel, QStringLiteral("20"));
    EXPECT_EQ(s.StartX, 40);
    EXPECT_EQ(s.StartY, 30);
    EXPECT_EQ(PixelAt(Image(), 25, 10), kBlack) << "the first piece stays";
    EXPECT_EQ(PixelAt(Image(), 40, 20), kBlack);
}

TEST_F(Pointer, DragExtentLabelsAreSignedWholeNumbers)
{
    editor.ChooseTool(1);
    editor.Press(MouseButton::Left, 100, 80);
    // The labels are measured from the press point: 220 - 100 = 120 and 45 - 80 = -35. A
    // fractional move of 102.5 shows as 2.5.
    editor.Move(220, 45);
    EXPECT_EQ(ws.DxLabel, QStringLiteral("120"));
    EXPECT_EQ(ws.DyLabel, QStringLiteral("-35"));
    editor.Move(102.5f, 80);
    EXPECT_EQ(ws.DxLabel, QStringLiteral("2.5"));
}

TEST_F(Pointer, EraserSweepsItsSquareFromThePointerWithoutLabels)
{
    // A solid black square from 0 to 99 that the eraser can visibly clear.
    ws.canvas.FilledBox({0, 0}, {99, 99});
    editor.ChooseTool(2);
    editor.Press(MouseButton::Left, 10, 10);
    EXPECT_EQ(PixelAt(Image(), 10, 10), kBlack) << "the press erases nothing";
    editor.Move(20, 30);
    // The eraser square is 6 x 6 with its top-left at the pointer, hence the QRect(x, y, 6, 6)
    // probes.
    EXPECT_EQ(CountNonWhite(Image(), QRect(10, 10, 6, 6)), 0) << "from the press point";
    EXPECT_EQ(CountNonWhite(Image(), QRect(20, 30, 6, 6)), 0) << "to the pointer";
    EXPECT_EQ(CountNonWhite(Image(), QRect(15, 20, 6, 6)), 0) << "and between";
    editor.Release(MouseButton::Left, 60, 30);
    EXPECT_EQ(CountNonWhite(Image(), QRect(20, 30, 46, 6)), 0) << "on to the release point";
    // x 66 = 60 + 6 lies just past the square at the release point, and y 36 and y 29 lie just
    // below and above the band.
    EXPECT_EQ(PixelAt(Image(), 66, 30), kBlack);
    EXPECT_EQ(PixelAt(Image(), 40, 36), kBlack);
    EXPECT_EQ(PixelAt(Image(), 40, 29), kBlack);
    EXPECT_TRUE(ws.DxLabel.isEmpty());
    EXPECT_TRUE(s.ImageChanged);
}

// A quick stroke reports positions far apart: the band between them is
// erased whole, a 6-pixel square at every pixel of the path, and nothing
// beyond it.
TEST_F(Pointer, AQuickEraserStrokeLeavesNoGap)
{
    ws.canvas.FilledBox({0, 0}, {599, 219});
    editor.ChooseTool(2);
    editor.Press(MouseButton::Left, 10, 50);
    editor.Move(300, 50);
    editor.Move(400, 150);
    // The move to x -500 sweeps the band along row 150 to the canvas's left edge, which is why x 0
    // to 405 is cleared there.
    editor.Move(-500, 150); // far off the canvas and back
    editor.Release(MouseButton::Left, 100, 210);
    for (int x = 10; x <= 300; ++x)
        ASSERT_EQ(CountNonWhite(Image(), QRect(x, 50, 6, 6)), 0) << x;
    for (int d = 0; d <= 100; ++d)
        ASSERT_EQ(CountNonWhite(Image(), QRect(300 + d, 50 + d, 6, 6)), 0) << d;
    EXPECT_EQ(CountNonWhite(Image(), QRect(0, 150, 406, 6)), 0);
    // The region x 0..295, y 56..149 between the two horizontal bands must stay entirely black:
    // 296 * 94 non-white pixels.
    EXPECT_EQ(CountNonWhite(Image(), QRect(0, 56, 296, 94)), 296 * 94) << "above the band";
    EXPECT_EQ(PixelAt(Image(), 406, 150), kBlack);
    // The squares along the diagonal from (300,50) cover x 300+d..305+d and y 50+d..55+d. At x 303
    // only d up to 3 applies, so y reaches at most 58 and (303,60) stays black.
    EXPECT_EQ(PixelAt(Image(), 303, 60), kBlack) << "below the corner's diagonal";
}

TEST_F(Pointer, FillHappensAtReleaseAtThePressPoint)
{
    // An outlined box whose inside is a white region apart from the outer white.
    ws.canvas.Box({10, 10}, {60, 50});
    editor.ChooseFillStyle(1);
    editor.PickColour(kRed);
    editor.ChooseTool(24);
    editor.Press(MouseButton::Left, 30, 30);
    // The label follows the drag (120 - 30 = 90) while the canvas shows no fill yet.
    editor.Move(120, 90);
    EXPECT_EQ(PixelAt(Image(), 30, 30), kWhite) << "no preview";
    EXPECT_EQ(ws.DxLabel, QStringLiteral("90"));
    editor.Release(MouseButton::Left, 150, 90);
    EXPECT_EQ(PixelAt(Image(), 30, 30), kRed);
    // The release point (150,90) lies in the outer white, so its staying white shows the fill
    // started from the press point.
    EXPECT_EQ(PixelAt(Image(), 150, 90), kWhite);
    EXPECT_TRUE(s.ImageChanged);
}

TEST_F(Pointer, SelectionReleaseRestoresTheCanvasAndChangesNothing)
{
    ws.canvas.FilledBox({50, 40}, {59, 49});
    // Choosing a tool turns the box drawn straight onto the canvas into a history step.
    // ImageChanged is then cleared, so the later check measures only the selection release.
    editor.ChooseTool(1); // the box becomes a step
    s.ImageChanged = false;
    const std::size_t steps = editor.History().Steps().size();
    const QImage before = Image().copy();
    // The drag runs from bottom-right to top-left, so the frame is normalised to (30,20) with size
    // 50 x 50.
    editor.Press(MouseButton::Left, 80, 70);
    editor.Move(30, 20);
    EXPECT_FALSE(SamePixels(before, Image())) << "the dotted frame shows while dragging";
    editor.Release(MouseButton::Left, 30, 20);
    EXPECT_TRUE(SamePixels(before, Image()));
    EXPECT_FALSE(s.ImageChanged);
    EXPECT_EQ(editor.History().Steps().size(), steps) << "no step";
    EXPECT_TRUE(ws.commands.Enabled(Command::Copy));
    EXPECT_TRUE(ws.commands.Enabled(Command::Cw90));
    EXPECT_EQ(s.StartX, 30) << "the start becomes the top-left corner";
    EXPECT_EQ(s.StartY, 20);
    const SelectionState& sel = ws.selection;
    EXPECT_TRUE(sel.FrameVisible);
    EXPECT_EQ(QRectF(sel.FrameLeft, sel.FrameTop, sel.FrameWidth, sel.FrameHeight),
              QRectF(30, 20, 50, 50));
    EXPECT_EQ(sel.IMG_Select.size(), QSize(50, 50));
    // Pixel (25,25) of the selection is canvas pixel (55,45), inside the filled box at 50..59,
    // 40..49.
    EXPECT_EQ(PixelAt(sel.IMG_Select, 25, 25), kBlack);
}

TEST_F(Pointer, DottedFrameCoversTheDragAndKeepsThePen)
{
    // Line style 6 gives a width of 4, yet the dotted frame covers exactly the dragged rectangle,
    // and the pen, width and fill style are left as they were.
    editor.ChooseLineStyle(6);
    editor.ChooseTool(1);
    editor.Press(MouseButton::Left, 20, 20);
    editor.Move(60, 50);
    EXPECT_EQ(InkBounds(Image()), QRect(20, 20, 40, 30));
    EXPECT_EQ(ws.canvas.DrawWidth, 4);
    EXPECT_EQ(s.PenWidth, 4);
    EXPECT_EQ(ws.canvas.FillStyle, 1);
}

TEST_F(Pointer, APressEndsTheSelection)
{
    editor.ChooseTool(1);
    editor.Drag({10, 10}, {50, 50});
    ASSERT_TRUE(ws.selection.FrameVisible);
    // Switching tools and back gives a fresh selection drag before testing that a press ends it.
    editor.ChooseTool(4);
    editor.ChooseTool(1);
    editor.Drag({10, 10}, {50, 50});
    editor.Press(MouseButton::Left, 5, 5);
    EXPECT_FALSE(ws.selection.FrameVisible);
    EXPECT_FALSE(ws.commands.Enabled(Command::Copy));
    EXPECT_FALSE(ws.commands.Enabled(Command::FlipH));
}

// Putting back only what the previous preview wrote must give the same
// pixels as putting back the whole canvas before every move.
TEST_F(Pointer, PartialRestoreMatchesAWholeRestore)
{
    // Lines and a circle across the canvas give the previews something to overwrite and put back.
    ws.canvas.Circle({150, 100}, 60);
    ws.canvas.Line({0, 0}, {299, 199});
    editor.ResizeCanvas(300, 200);
    editor.ChooseTool(1);
    editor.Press(MouseButton::Left, 120, 90);
    const QImage backup = ws.Img_Copy.copy();
    // The moves include one far off the canvas and a final one back onto the press point, which
    // leaves a zero-size drag.
    const float moves[][2] = {{200, 150}, {40, 20}, {121, 91}, {-30, 400}, {299, 0}, {120, 90}};
    for (const auto& m : moves) {
        editor.Move(m[0], m[1]);
        // The reference restores the whole backup taken at the press and runs figure 1 once with
        // the same state, giving what a full restore would show.
        Workspace reference;
        reference.canvas.Resize(backup.width(), backup.height());
        reference.canvas.ReplaceWith(backup);
        reference.state = s;
        Figure f(reference.state, reference.canvas, reference.picker);
        FigureOf(1)(f);
        ASSERT_TRUE(SamePixels(reference.canvas.Image(), Image())) << m[0] << "," << m[1];
    }
}

TEST_F(Pointer, ToolChoiceTogglesItsButtonAndSetsPointerAndTooltip)
{
    // Clicking the pressed button again puts the tool down: tool 0, arrow pointer, the canvas
    // tooltip back and the button released.
    editor.ClickToolButton(10);
    EXPECT_EQ(s.CurrentTool, 10);
    EXPECT_EQ(ws.pointer, CanvasPointer::Crosshair);
    EXPECT_TRUE(ws.canvasTooltip.isEmpty());
    editor.ClickToolButton(10);
    EXPECT_EQ(s.CurrentTool, 0);
    EXPECT_FALSE(ws.buttonPressed[10]);
    EXPECT_EQ(ws.pointer, CanvasPointer::Arrow);
    EXPECT_EQ(ws.canvasTooltip, kCanvasTooltip);

    struct Case
    {
        int tool;
        CanvasPointer pointer;
    };
    for (const Case c : {Case{2, CanvasPointer::Eraser}, Case{3, CanvasPointer::IBeam},
                         Case{24, CanvasPointer::Fill}, Case{130, CanvasPointer::Crosshair}}) {
        editor.ChooseTool(c.tool);
        EXPECT_EQ(ws.pointer, c.pointer) << "tool " << c.tool;
    }
}

TEST_F(Pointer, PaletteSwitchChoosesNoToolButKeepsThePointer)
{
    editor.ChooseTool(10);
    // A palette switch puts the tool down but leaves the pointer shape as it was.
    editor.SelectPalette(2);
    EXPECT_EQ(s.CurrentTool, 0);
    EXPECT_EQ(ws.pointer, CanvasPointer::Crosshair);
    EXPECT_TRUE(ws.commands.Checked(Command::Palette2));
    EXPECT_FALSE(ws.commands.Checked(Command::Palette0));
    editor.ClickToolButton(1);
    EXPECT_EQ(s.CurrentTool, 1) << "button 1 is the selection in every palette";
    editor.ClickToolButton(5);
    // Button 5 in palette 2 gives 5 + 2 * 50 = 105, and button 1's pressed state is cleared.
    EXPECT_EQ(s.CurrentTool, 105);
    EXPECT_FALSE(ws.buttonPressed[1]);
}

TEST_F(Pointer, ToolChoiceCreatesTheTextWindowHiddenWithFontSizeTen)
{
    ws.canvas.Font.Size = 30;
    // Choosing tool 7 resets the font size to 10 even after it was set to 30.
    editor.ChooseTool(7);
    EXPECT_EQ(ws.text.Window, TextWindowState::Hidden);
    EXPECT_EQ(ws.canvas.Font.Size, 10);
}

TEST_F(Pointer, TextToolPressHandsOverWithoutADrag)
{
    editor.ChooseTool(3);
    // The text tool's press opens the text window at the press point instead of starting a drag,
    // so the move and release that follow draw nothing.
    editor.Press(MouseButton::Left, 100, 50);
    EXPECT_FALSE(s.IsDrawing);
    EXPECT_EQ(ws.text.Window, TextWindowState::Shown);
    EXPECT_EQ(ws.text.AnchorX, 100);
    editor.Move(150, 80);
    editor.Release(MouseButton::Left, 150, 80);
    EXPECT_FALSE(s.ImageChanged);
    EXPECT_TRUE(IsAllWhite(Image()));
}

// A press while a drag is held (its release went to another window): what
// the held drag's previews left is a step of its own, as when the tool is put
// down during a drag, so the picture counts as changed and Undo takes it back.
TEST(PointerInterrupted, WhatAHeldDragLeftIsAStepOfItsOwn)
{
    for (const int tool : {kSelectionTool, kFreehandTool, 7, 9, 38}) {
        Editor e;
        e.ChooseTool(tool);
        // Press and Move start a drag. Drag then presses again while that drag is still held,
        // before its own moves and release.
        e.Press(MouseButton::Left, 10, 10);
        e.Move(50, 50);
        e.Drag({60, 60}, {80, 90});
        e.Move(100, 40);
        e.Release(MouseButton::Left, 100, 40);
        // ImageChanged must be set exactly when pixels remain.
        EXPECT_EQ(e.ws().state.ImageChanged, !test::IsAllWhite(e.CanvasImage())) << "tool " << tool;
        // Undo returns false once nothing is left to take back, which ends the empty loop.
        while (e.Undo()) {
        }
        EXPECT_TRUE(test::IsAllWhite(e.CanvasImage())) << "tool " << tool;
        EXPECT_FALSE(e.ws().state.ImageChanged) << "tool " << tool;
    }
}
