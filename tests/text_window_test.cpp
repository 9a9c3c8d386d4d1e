/*
 * Drives the TextWindow widget as a user would, with QTest clicks and keys, and checks what
 * reaches the editor's workspace and canvas. Each test makes a 700 x 450 main widget, a TextWindow
 * on the editor with that widget as parent, and picks the text tool. A canvas click then shows the
 * window. Children are found by object name: "Txt" is the text combo, "Combo1" the size combo,
 * "Command1" and "Command2" the buttons that keep or cancel, and "Command3(i)" the pad's symbols.
 */
#include "app/text_window.h"

#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace lanqing;

namespace {

class TextWindowTest : public ::testing::Test
{
  protected:
    TextWindowTest()
    {
        main.setGeometry(60, 60, 700, 450); // inside the 800 x 600 offscreen screen
        main.show();
        window = new TextWindow(editor, &main);
        editor.ChooseTool(3);
    }

    QComboBox* Combo(const char* name) { return window->findChild<QComboBox*>(name); }
    // The text combo is editable, and its line edit takes the keys and the caret.
    QLineEdit* Entry() { return Combo("Txt")->lineEdit(); }
    void Press(const char* name)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void Symbol(int i)
    {
        // Symbol i is the tool button named Command3(i); for example, 0 is α, 21 is ℃ and 44 is ÷.
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("Command3(%1)").arg(i)),
                          Qt::LeftButton);
    }
    void ClickCanvas(float x, float y)
    {
        editor.Press(MouseButton::Left, x, y);
        editor.Release(MouseButton::Left, x, y);
    }

    Editor editor;
    QWidget main;
    TextWindow* window = nullptr;
};

} // namespace

TEST_F(TextWindowTest, TypingPreviewsAtTheClickAndCancelRestoresTheCanvas)
{
    // Taken before the click: cancel must bring the canvas back to exactly this.
    const QImage before = editor.CanvasImage();
    ClickCanvas(100, 50);
    ASSERT_TRUE(window->isVisible());

    QTest::keyClicks(Entry(), QStringLiteral("F=ma"));
    EXPECT_EQ(editor.ws().text.Entry, QStringLiteral("F=ma"));
    const QRect ink = test::InkBounds(editor.CanvasImage());
    EXPECT_GE(ink.left(), 100);
    EXPECT_GE(ink.top(), 50);
    // The ink must start within 16 pixels below the click at y 50.
    EXPECT_LT(ink.top(), 50 + 16) << "the text cell starts at the click";

    Press("Command2");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(editor.ws().text.Window, TextWindowState::Absent);
    EXPECT_TRUE(test::SamePixels(editor.CanvasImage(), before));
}

TEST_F(TextWindowTest, SymbolsAppendToTheEntry)
{
    ClickCanvas(40, 40);
    QTest::keyClicks(Entry(), QStringLiteral("30"));
    // The caret moves to the start, yet the symbols still go after "30", for 2 + 2 + 2 = 6 bytes.
    Entry()->home(false);
    Symbol(0);
    Symbol(21);
    EXPECT_EQ(Entry()->text(), QStringLiteral("30α℃")) << "appended at the end, not at the caret";
    EXPECT_EQ(editor.ws().text.TextByteCount, 6);
    EXPECT_EQ(window->findChild<QToolButton*>(QStringLiteral("Command3(44)"))->text(),
              QStringLiteral("÷"));
}

TEST_F(TextWindowTest, SizeBoxShowsTheCorrectedSize)
{
    struct Case
    {
        const char* keys;
        const char* shown;
        double points;
    };
    constexpr Case kCases[] = {
        {"7x", "7", 7}, {"", "10", 10}, {"0", "10", 10}, {"6.5", "6.5", 6.5}};
    ClickCanvas(40, 40);
    for (const Case& c : kCases) {
        QLineEdit* size = Combo("Combo1")->lineEdit();
        // Selecting all makes the keys replace the box's text. The empty case clears it with
        // Backspace instead.
        size->selectAll();
        if (*c.keys)
            QTest::keyClicks(size, QString::fromUtf8(c.keys));
        else
            QTest::keyClick(size, Qt::Key_Backspace);
        EXPECT_EQ(size->text(), QString::fromUtf8(c.shown)) << "keys '" << c.keys << "'";
        EXPECT_EQ(editor.ws().canvas.Font.Size, c.points) << "keys '" << c.keys << "'";
    }
}

TEST_F(TextWindowTest, OkKeepsTheEntryForTheNextClickAndCancelForgetsIt)
{
    ClickCanvas(40, 40);
    Combo("Txt")->setCurrentIndex(9); // "V(m/s)"
    Press("Command1");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(test::IsAllWhite(editor.CanvasImage()));

    // After OK the window hides but keeps its entry, so this click shows "V(m/s)" again. The
    // title-bar close forgets it, so the click after that opens an empty window at size 10.
    ClickCanvas(200, 100);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Entry()->text(), QStringLiteral("V(m/s)"));
    window->close(); // the title-bar close cancels
    EXPECT_EQ(editor.ws().text.Window, TextWindowState::Absent);

    ClickCanvas(200, 100);
    EXPECT_EQ(Entry()->text(), QString());
    EXPECT_EQ(Combo("Combo1")->currentText(), QStringLiteral("10"));
}

// What is typed is what is written: the unit list completes nothing. The
// window opened again holds its old text selected, so typing replaces it.
TEST_F(TextWindowTest, WritesExactlyWhatWasTypedAndTypingReplacesTheOldText)
{
    struct Case
    {
        const char* keys;
        const char* written;
    };
    constexpr Case kCases[] = {{"F", "F"}, {"v", "v"}, {"mg", "mg"}, {"k", "k"}};
    // Each case clicks 120 pixels further right, at x 20, 140, 260 and 380.
    int x = 20;
    for (const Case& c : kCases) {
        ClickCanvas(float(x), 40);
        x += 120;
        // The keys come as the user's would, to the entry holding the focus.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(Entry()->hasFocus());
        QTest::keyClicks(Entry(), QString::fromUtf8(c.keys));
        QTest::keyClick(Entry(), Qt::Key_Return);
        EXPECT_EQ(editor.ws().text.Entry, QString::fromUtf8(c.written)) << c.keys;
        // The keys are all ASCII, one byte each, so the count equals the string length: 2 for
        // "mg".
        EXPECT_EQ(editor.ws().text.TextByteCount, int(std::strlen(c.written))) << c.keys;
    }
    ClickCanvas(300, 150);
    EXPECT_EQ(Entry()->selectedText(), QStringLiteral("k")) << "the old text, selected";
}

// The pad's sixth row: subscripts and superscripts, each appending its text.
TEST_F(TextWindowTest, ThePadEndsWithSubscriptsAndSuperscripts)
{
    ClickCanvas(40, 40);
    const char* const kRow[] = {"₀", "₁", "₂", "₃", "ₙ", "ₓ", "²", "³", "⁻¹"};
    for (int i = 0; i < 9; ++i) {
        const auto* button =
            window->findChild<QToolButton*>(QStringLiteral("Command3(%1)").arg(45 + i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->text(), QString::fromUtf8(kRow[i]));
        // The pad is laid out in 16-pixel cells, and this is its sixth row (index 5). Button i
        // sits at (120 + 16i, 96), so the last one, i = 8, is at (248, 96).
        EXPECT_EQ(button->geometry().topLeft(), QPoint(120 + 16 * i, 16 + 16 * 5));
        EXPECT_TRUE(window->rect().contains(button->mapTo(window, button->rect().bottomRight())))
            << "inside the window";
    }
    QTest::keyClicks(Entry(), QStringLiteral("s"));
    Symbol(53);
    EXPECT_EQ(Entry()->text(), QStringLiteral("s⁻¹"));
}

TEST_F(TextWindowTest, EnterMeansOkAndEscCancelInEitherBox)
{
    struct Case
    {
        const char* box;
        Qt::Key key;
        bool kept;
    };
    constexpr Case kCases[] = {{"Txt", Qt::Key_Return, true},
                               {"Txt", Qt::Key_Enter, true},
                               {"Combo1", Qt::Key_Return, true},
                               {"Txt", Qt::Key_Escape, false},
                               {"Combo1", Qt::Key_Escape, false}};
    for (const Case& c : kCases) {
        const QImage before = editor.CanvasImage();
        // &c - kCases is the case's index, so the clicks go to y 40, 60, 80, 100 and 120.
        ClickCanvas(40, 40 + 20 * int(&c - kCases));
        QTest::keyClicks(Entry(), QStringLiteral("F"));
        QTest::keyClick(Combo(c.box)->lineEdit(), c.key);
        EXPECT_FALSE(window->isVisible()) << c.box << " " << c.key;
        // The canvas differs from before exactly when the key kept the text. Escape must leave it
        // untouched.
        EXPECT_EQ(!test::SamePixels(editor.CanvasImage(), before), c.kept) << c.box << " " << c.key;
        EXPECT_EQ(editor.ws().text.Window,
                  c.kept ? TextWindowState::Hidden : TextWindowState::Absent);
    }
}

TEST_F(TextWindowTest, AClickMovesItIntoTheMainWindowsCornerWithTheFocusInTheEntry)
{
    ClickCanvas(40, 40);
    const QRect m = main.frameGeometry();
    // The window's frame shares its bottom-right corner with the main frame's.
    EXPECT_EQ(window->frameGeometry().bottomRight(), m.bottomRight());
    const QWidget* focus = window->focusWidget();
    EXPECT_TRUE(focus == Combo("Txt") || focus == Entry()) << "the keys go to the entry";

    // Moved away by hand, the window is placed again by the next click.
    window->move(0, 0);
    ClickCanvas(60, 60);
    EXPECT_EQ(window->frameGeometry().bottomRight(), m.bottomRight()) << "every click places it";
}

TEST_F(TextWindowTest, StaysInsideTheScreenBesideALargeMainWindow)
{
    const QRect a = main.screen()->availableGeometry();
    const QRect kMains[] = {a, a.translated(50, 40), a.translated(-60, -30)};
    for (const QRect& m : kMains) {
        main.setGeometry(m);
        ClickCanvas(40, 40);
        const QRect f = main.frameGeometry();
        const QSize s = window->frameGeometry().size();
        // This top-left puts the window's bottom-right on the main frame's. The size minus one is
        // subtracted because QRect's right and bottom are inclusive.
        const QPoint wanted = f.bottomRight() - QPoint(s.width() - 1, s.height() - 1);
        // The clamp makes the window fit the available area, whose largest left edge is a.right()
        // + 1 - width. A main window shifted by (50, 40) has its corner off screen, so the clamp
        // pulls the window back.
        const QPoint inside(std::clamp(wanted.x(), a.left(), a.right() + 1 - s.width()),
                            std::clamp(wanted.y(), a.top(), a.bottom() + 1 - s.height()));
        EXPECT_EQ(window->frameGeometry().topLeft(), inside);
        EXPECT_TRUE(a.contains(window->frameGeometry()));
        Press("Command2"); // cancel
    }
}

TEST_F(TextWindowTest, AnotherToolRemovesThePreviewAndClosesTheWindow)
{
    ClickCanvas(100, 50);
    QTest::keyClicks(Entry(), QStringLiteral("abc"));
    editor.ChooseTool(7);
    EXPECT_FALSE(window->isVisible());
    // Nothing was drawn before the click, so the removed preview must leave the canvas all white.
    EXPECT_TRUE(test::IsAllWhite(editor.CanvasImage()));
}
