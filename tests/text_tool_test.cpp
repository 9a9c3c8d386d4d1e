/*
 * Tests the editor's text tool through Editor calls alone, with no widget. A press with the text
 * tool opens the text state, TextEntry draws a preview, TextOk keeps it and TextCancel restores
 * the canvas. The fixture draws a box in the left 60 columns and saves the canvas. It then picks
 * the text tool and presses at (100, 50), so every test starts with the window shown and
 * ImageChanged cleared.
 */
#include "accessories/text_tool.h"
#include "editor/editor.h"
#include "test_support.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <iterator>

using namespace lanqing;
using namespace lanqing::test;

namespace {

class TextTool : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ws.canvas.FilledBox({10, 10}, {40, 40}); // some earlier drawing
        // Taken before the tool change, so tests compare against a canvas holding only the box.
        before = editor.CanvasImage().copy();
        editor.ChooseTool(3); // the drawing becomes a step, as saved
        // Cleared so a test can tell whether the text itself marks the picture changed: Cancel
        // must leave it false and OK must set it.
        ws.state.ImageChanged = false;
        editor.Press(MouseButton::Left, 100, 50);
    }
    QRect TextInk() const
    {
        // Bounds the ink in columns 60 to 599 and rows 0 to 219, which leaves out the box at 10 to
        // 40, then shifts the result back to canvas coordinates.
        return InkBounds(editor.CanvasImage().copy(60, 0, 540, 220)).translated(60, 0);
    }

    Editor editor;
    Workspace& ws = editor.ws();
    QImage before;
};

} // namespace

TEST_F(TextTool, PreviewStartsFromTheBackupAndCancelRestoresExactly)
{
    int lastRight = 0;
    // Each longer entry is drawn again from the backup. Its ink must begin within a few pixels of
    // the anchor and reach further right than the previous entry's.
    for (const char* entry : {"F", "F=", "F=m", "F=ma"}) {
        editor.TextEntry(QString::fromUtf8(entry));
        const QRect ink = TextInk();
        ASSERT_FALSE(ink.isEmpty()) << entry;
        EXPECT_GE(ink.left(), 100) << "the anchor is the top-left of the text cell";
        EXPECT_LE(ink.left(), 103);
        EXPECT_GE(ink.top(), 50);
        EXPECT_LE(ink.top(), 56);
        EXPECT_GT(ink.right(), lastRight) << "the text grows to the right";
        lastRight = ink.right();
    }
    // A shorter entry after a longer one shows that the old preview is wiped, not drawn over.
    editor.TextEntry(QStringLiteral("F"));
    EXPECT_LT(TextInk().right(), lastRight) << "each preview replaces the previous one";
    // The left strip holding the box must match the saved canvas exactly while a preview is shown.
    EXPECT_TRUE(SamePixels(editor.CanvasImage().copy(0, 0, 60, 220), before.copy(0, 0, 60, 220)));
    editor.TextCancel();
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), before));
    EXPECT_EQ(ws.text.Window, TextWindowState::Absent);
    EXPECT_FALSE(ws.state.ImageChanged);
}

// Committed text is a change of the picture (closing then asks to save it)
// and a step that Undo takes back.
TEST_F(TextTool, OkKeepsTheTextAndCountsAsAChange)
{
    editor.TextEntry(QStringLiteral("V(m/s)"));
    const QImage shown = editor.CanvasImage().copy();
    editor.TextOk();
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), shown)) << "written once";
    EXPECT_EQ(ws.text.Window, TextWindowState::Hidden);
    EXPECT_TRUE(ws.state.ImageChanged);
    EXPECT_EQ(editor.History().Steps().size(), 2u) << "the drawing, then the text";

    // A new press shows the window again holding the committed entry. OK then writes it at (300,
    // 120), while the first copy at (100, 50) stays.
    editor.Press(MouseButton::Left, 300, 120);
    EXPECT_EQ(ws.text.Entry, QStringLiteral("V(m/s)"));
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), shown)) << "showing draws nothing";
    editor.TextOk();
    EXPECT_GT(CountNonWhite(editor.CanvasImage(), QRect(300, 120, 60, 30)), 0);
    EXPECT_GT(CountNonWhite(editor.CanvasImage(), QRect(100, 50, 60, 30)), 0);
}

TEST_F(TextTool, AClickWhileOpenKeepsTheEarlierPreview)
{
    editor.TextEntry(QStringLiteral("ab"));
    // The press moves the anchor while the window is open. Cancel removes only the preview drawn
    // after it, so the text at the first anchor survives.
    editor.Press(MouseButton::Left, 300, 120);
    editor.TextEntry(QStringLiteral("cd"));
    editor.TextCancel();
    EXPECT_GT(CountNonWhite(editor.CanvasImage(), QRect(100, 50, 60, 30)), 0);
    EXPECT_EQ(CountNonWhite(editor.CanvasImage(), QRect(300, 120, 60, 30)), 0);
}

TEST_F(TextTool, SizeBoxCorrectsItsTextAndWaitsForTheNextEntry)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        double size;
    };
    // Negative, zero, empty or non-numeric text falls back to 10. Trailing letters are dropped, so
    // "7x" gives 7 and "12pt" gives 12, while 6.5 stays.
    constexpr Case kCases[] = {
        {"-5", "10", 10},   {"0", "10", 10},     {"", "10", 10},    {"7x", "7", 7},
        {"12pt", "12", 12}, {"6.5", "6.5", 6.5}, {"abc", "10", 10}, {"48", "48", 48},
    };
    for (const Case& c : kCases) {
        editor.TextSize(QString::fromUtf8(c.typed));
        EXPECT_EQ(ws.text.SizeText, QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(ws.canvas.Font.Size, c.size) << c.typed;
    }
    editor.TextSize(QStringLiteral("10"));
    editor.TextEntry(QStringLiteral("H"));
    const QImage small = editor.CanvasImage().copy();
    // The new size redraws nothing until the next TextEntry writes "H" at 48 points, whose ink
    // must be over twice as tall as at 10.
    editor.TextSize(QStringLiteral("48"));
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), small)) << "no redraw on a size change";
    editor.TextEntry(QStringLiteral("H"));
    EXPECT_GT(TextInk().height(), 2 * InkBounds(small.copy(60, 0, 540, 220)).height());
}

TEST_F(TextTool, SymbolsAppendAtTheEndAndCountTwoBytes)
{
    editor.TextEntry(QStringLiteral("30"));
    editor.TextSymbol(0);
    editor.TextSymbol(21);
    // Both symbols go after "30", and α and ℃ count two bytes each: 2 + 2 + 2 = 6.
    EXPECT_EQ(ws.text.Entry, QStringLiteral("30α℃"));
    EXPECT_EQ(ws.text.TextByteCount, 6);
    EXPECT_EQ(TextSymbol(27), QStringLiteral("①"));
    EXPECT_EQ(TextSymbol(44), QStringLiteral("÷"));
    EXPECT_EQ(TextSymbol(kTextSymbolCount), QString());
}

// The last row of the pad: the subscripts and superscripts physics writes
// most, after the 45 symbols, whose numbers keep their meaning. Each is a
// glyph of the program's own face, not a box, and counts two bytes a
// character in the text output.
TEST_F(TextTool, SubscriptsAndSuperscriptsFollowTheSymbolsInTheDefaultFace)
{
    const char* const kIndices[] = {"₀", "₁", "₂", "₃", "ₙ", "ₓ", "²", "³", "⁻¹"};
    // The pad holds 45 + 9 = 54 entries.
    ASSERT_EQ(kTextSymbolCount, 45 + int(std::size(kIndices)));
    const QFontMetrics face(QFont(QStringLiteral("WenQuanYi Zen Hei"), 12));
    for (int i = 0; i < int(std::size(kIndices)); ++i) {
        const QString symbol = QString::fromUtf8(kIndices[i]);
        EXPECT_EQ(TextSymbol(45 + i), symbol) << i;
        // Every QChar is checked, so the two-character "⁻¹" needs both of its characters in the
        // face.
        for (QChar c : symbol)
            EXPECT_TRUE(face.inFont(c)) << kIndices[i];
    }
    editor.TextEntry(QStringLiteral("v"));
    editor.TextSymbol(45);
    // Index 53 is the last entry, "⁻¹". With "v" (1 byte) and "₀" (2 bytes), the count is 1 + 2 +
    // 2 + 2 = 7.
    editor.TextSymbol(44 + 9);
    EXPECT_EQ(ws.text.Entry, QStringLiteral("v₀⁻¹"));
    EXPECT_EQ(ws.text.TextByteCount, 7);
    editor.TextOk();
    const QRect ink = TextInk();
    EXPECT_GT(ink.width(), 12) << "all three characters are written";
}

// The font dialog's size is the size the text window starts with, the
// next time it is made and in its size box while it exists.
TEST_F(TextTool, TheFontDialogsSizeIsTheTextWindowsStartSize)
{
    CanvasFont font = ws.canvas.Font;
    font.Size = 20;
    editor.ChooseFont(font, kBlack);
    EXPECT_EQ(ws.text.SizeText, QStringLiteral("20")) << "the open window's size box follows";
    // A size typed in the box and then cancelled does not outlive the window: the next one starts
    // again at 20.
    editor.TextSize(QStringLiteral("12"));
    editor.TextCancel();
    editor.ChooseTool(7);
    editor.ChooseTool(3);
    editor.Press(MouseButton::Left, 100, 50);
    EXPECT_EQ(ws.text.SizeText, QStringLiteral("20"));
    EXPECT_EQ(ws.canvas.Font.Size, 20);
}

TEST_F(TextTool, AnotherToolClosesTheWindowAndTheNextOneStartsAfresh)
{
    editor.TextSize(QStringLiteral("30"));
    editor.TextEntry(QStringLiteral("abc"));
    // Another tool removes the preview and closes the window, after which TextEntry draws nothing.
    editor.ChooseTool(23);
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), before)) << "the preview is removed";
    editor.TextEntry(QStringLiteral("ignored"));
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), before)) << "no window, no text";
    editor.ChooseTool(3);
    editor.Press(MouseButton::Left, 100, 50);
    EXPECT_EQ(ws.text.Window, TextWindowState::Shown);
    EXPECT_TRUE(ws.text.Entry.isEmpty());
    // The 30 typed earlier is forgotten, and the new window starts at 10.
    EXPECT_EQ(ws.text.SizeText, QStringLiteral("10"));
    EXPECT_EQ(ws.canvas.Font.Size, 10);
}
