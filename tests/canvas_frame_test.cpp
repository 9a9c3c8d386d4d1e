/*
 * Checks how the editor's window shows its canvas. It covers the screen-only aids (dotted guides
 * and a hatch) that ScreenImage draws without touching the picture, scroll bars and wheel
 * scrolling, and edge handles that resize the canvas. It also covers the selection frame and its
 * menu, Ctrl tracking, the text tool window and clipboard watching. Most tests use the
 * CanvasFrameTest fixture built on WindowTest, which supplies a window, its editor and workspace;
 * they send synthetic mouse, key and wheel events to named child widgets. A canvas starts 600 x
 * 220, as the handle positions show.
 */
#include "app/canvas_widget.h"
#include "interaction/tool_catalog.h"
#include "platform/clipboard.h"
#include "test_support.h"
#include "window_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Colours an aid shows: magenta over white, and its complement green over black (0xFF00FF ^
// 0xFFFFFF = 0x00FF00).
constexpr QRgb kMagenta = 0xFF00FF;
constexpr QRgb kGreen = 0x00FF00;

// Drops the alpha byte so pixels compare as plain RGB.
QRgb Shown(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

struct CanvasFrameTest : WindowTest
{
    QImage Screen() const { return Canvas()->grab().toImage(); }
    QWidget* Handle(const char* name) const { return Child<QWidget>(name); }
    // The release reports NoButton held, as after a real left click ends.
    void Drag(QWidget* w, QPoint from, QPoint to)
    {
        SendMouse(w, QEvent::MouseButtonPress, from);
        SendMouse(w, QEvent::MouseMove, to);
        SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The window must be active before setFocus takes effect, and the test stops if it never
    // becomes active.
    void FocusCanvas()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Canvas()->setFocus(Qt::MouseFocusReason);
    }
};

} // namespace

TEST(ScreenImage, AidsInvertTheExclusiveOrOfTheirColourWithThePixelBelow)
{
    // Left half white and right half black, so each aid is seen over both.
    QImage canvas(16, 16, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            canvas.setPixel(x, y, qRgb(0, 0, 0));
    const QImage before = canvas.copy();

    CanvasOverlays guides;
    guides.guides = true;
    guides.guide = QPoint(2, 1);
    // Guides cross at (2, 1). The vertical one is dotted, so (2, 3) is a gap, and over black the
    // horizontal one shows the complement of magenta.
    const QImage g = ScreenImage(canvas, canvas.rect(), guides);
    EXPECT_EQ(Shown(g, 2, 0), kMagenta) << "vertical guide over white";
    EXPECT_EQ(Shown(g, 2, 3), 0xFFFFFFu) << "a gap of the dots";
    EXPECT_EQ(Shown(g, 12, 1), kGreen) << "horizontal guide over black";
    EXPECT_EQ(Shown(g, 3, 0), 0xFFFFFFu);

    CanvasOverlays hatch;
    hatch.hatch = true;
    hatch.hatchArea = canvas.rect();
    // Only rows 2..5 are rendered, so pixel (x, y) of h is canvas (x, y + 2). 0xE0E0E0 over white
    // and 0x1F1F1F over black are each other's complement, and (5, 2) is a gap in the pattern.
    const QImage h = ScreenImage(canvas, QRect(0, 2, 16, 4), hatch);
    EXPECT_EQ(h.size(), QSize(16, 4));
    EXPECT_EQ(Shown(h, 4, 0), 0xE0E0E0u) << "canvas (4, 2), over white";
    EXPECT_EQ(Shown(h, 12, 1), 0x1F1F1Fu) << "canvas (12, 3), over black";
    EXPECT_EQ(Shown(h, 5, 0), 0xFFFFFFu);
    // The source image must come back untouched.
    EXPECT_TRUE(SamePixels(canvas, before));
}

TEST_F(CanvasFrameTest, GuidesFollowThePointerOnScreenOnly)
{
    Menu("Menu_Tools_Line")->trigger();
    // A move with no button held places the guides at the pointer.
    SendMouse(Canvas(), QEvent::MouseMove, {120, 45}, Qt::NoButton, Qt::NoButton);
    const QImage shown = Screen();
    EXPECT_EQ(Shown(shown, 120, 0), kMagenta);
    EXPECT_EQ(Shown(shown, 120, 216), kMagenta) << "down to the canvas bottom";
    EXPECT_EQ(Shown(shown, 0, 45), kMagenta);
    // Whether the last column holds a dot depends on the dot pattern, so GuideDotOn decides.
    EXPECT_EQ(Shown(shown, 599, 45), GuideDotOn(599) ? kMagenta : 0xFFFFFFu);
    EXPECT_EQ(Shown(shown, 121, 0), 0xFFFFFFu);

    // Guides are absent from the picture, from a saved file and from a selected block.
    EXPECT_TRUE(IsAllWhite(editor.CanvasImage()));
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guides.bmp"));
    ASSERT_TRUE(editor.SaveFile(path));
    EXPECT_TRUE(IsAllWhite(QImage(path)));
    Tool(1)->click();
    Drag(Canvas(), {100, 30}, {140, 60});
    EXPECT_TRUE(IsAllWhite(ws.selection.IMG_Select)) << "the block under the guides";

    // Switching the aid off leaves the column white.
    Bar(QStringLiteral("辅助"))->click();
    EXPECT_EQ(Shown(Screen(), 120, 0), 0xFFFFFFu);
}

TEST_F(CanvasFrameTest, TheHatchKeepsTheSizeItWasSwitchedOnWith)
{
    Bar(QStringLiteral("底纹"))->click();
    EXPECT_EQ(Shown(Screen(), 4, 0), 0xE0E0E0u);
    // The hatch keeps the 600 x 220 area: x 596 is hatched, while x 604 and y 250 are not.
    // Switching it off and on again takes the new size.
    editor.ResizeCanvas(700, 300);
    QImage shown = Screen();
    EXPECT_EQ(Shown(shown, 596, 0), 0xE0E0E0u);
    EXPECT_EQ(Shown(shown, 604, 0), 0xFFFFFFu) << "new area stays plain";
    EXPECT_EQ(Shown(shown, 4, 250), 0xFFFFFFu);
    Bar(QStringLiteral("底纹"))->click();
    Bar(QStringLiteral("底纹"))->click();
    shown = Screen();
    EXPECT_EQ(Shown(shown, 604, 0), 0xE0E0E0u);
    EXPECT_TRUE(IsAllWhite(editor.CanvasImage()));
}

TEST_F(CanvasFrameTest, ScrollBarsOpenWhenTheCanvasOutgrowsTheFrame)
{
    window.show();
    const auto* hscr = Child<QScrollBar>("HScr");
    const auto* vscr = Child<QScrollBar>("VScr");
    EXPECT_FALSE(hscr->isEnabled()) << "600 fits the narrowest frame";
    EXPECT_FALSE(vscr->isEnabled());

    const int f = Frame()->width();
    const int g = Frame()->height();
    struct Case
    {
        int width, height;
    };
    // A canvas up to f - 17 wide fits, and one pixel more turns the bar on. The bar's maximum is
    // the overflow plus 10; for example, f - 16 gives 1 + 10 = 11.
    for (const Case c : {Case{f - 17, g - 17}, Case{f - 16, g - 16}, Case{900, 700}}) {
        editor.ResizeCanvas(c.width, c.height);
        const bool wide = c.width > f - 17;
        const bool tall = c.height > g - 17;
        EXPECT_EQ(hscr->isEnabled(), wide) << c.width;
        EXPECT_EQ(vscr->isEnabled(), tall) << c.height;
        if (wide) {
            EXPECT_EQ(hscr->maximum(), c.width - f + 17 + 10);
        }
        if (tall) {
            EXPECT_EQ(vscr->maximum(), c.height - g + 17 + 10);
        }
    }
    // The canvas moves opposite to the bar values. A window large enough disables the bar and puts
    // the canvas back at the origin.
    Child<QScrollBar>("HScr")->setValue(40);
    Child<QScrollBar>("VScr")->setValue(25);
    EXPECT_EQ(Canvas()->pos(), QPoint(-40, -25));
    window.resize(1400, 1000);
    EXPECT_FALSE(hscr->isEnabled());
    EXPECT_EQ(Canvas()->pos(), QPoint(0, 0));
}

TEST_F(CanvasFrameTest, TheWheelScrollsTheCanvasAndShiftTurnsItSideways)
{
    window.show();
    const auto* hscr = Child<QScrollBar>("HScr");
    const auto* vscr = Child<QScrollBar>("VScr");
    // Builds a wheel event of the given notches, 120 units each, at (5, 5) of the widget.
    auto wheel = [](QWidget* over, QPoint notches, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), notches * 120,
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(over, &event);
    };
    wheel(Canvas(), {0, -1}, Qt::NoModifier);
    EXPECT_EQ(Canvas()->pos(), QPoint(0, 0)) << "a canvas that fits stays";

    editor.ResizeCanvas(2000, 1500);
    const int step = CanvasFrame::WheelStep();
    ASSERT_GT(step, 0);
    struct Case
    {
        QPoint notches;
        Qt::KeyboardModifiers modifiers;
        QPoint scrolled; // by this many steps
    };
    // Cases run in order and the bars are never reset, so scrolled is a running total: down 1,
    // down 2 more, then up 1 back to 2. Shift turns a vertical notch into a horizontal step, as a
    // horizontal wheel does, and Shift with an upward notch goes back left.
    const Case kCases[] = {
        {{0, -1}, Qt::NoModifier, {0, 1}}, {{0, -2}, Qt::NoModifier, {0, 3}},
        {{0, 1}, Qt::NoModifier, {0, 2}},  {{0, -1}, Qt::ShiftModifier, {1, 2}},
        {{-1, 0}, Qt::NoModifier, {2, 2}}, {{0, 1}, Qt::ShiftModifier, {1, 2}},
    };
    for (const Case& c : kCases) {
        // Over the canvas and over a selection frame alike, the frame
        // scrolls (with Ctrl it zooms instead: see the zoom tests).
        wheel(Canvas(), c.notches, c.modifiers);
        EXPECT_EQ(QPoint(hscr->value(), vscr->value()), c.scrolled * step)
            << c.notches.x() << "," << c.notches.y();
        EXPECT_EQ(Canvas()->pos(), -c.scrolled * step);
    }
    wheel(Canvas(), {0, 1000}, Qt::NoModifier);
    EXPECT_EQ(vscr->value(), 0) << "the bars keep to their range";
}

TEST_F(CanvasFrameTest, HandlesShowWithTheFocusAndDragTheCanvasEdges)
{
    EXPECT_TRUE(Handle("RL")->isHidden());
    FocusCanvas();
    ASSERT_FALSE(Handle("RL")->isHidden());
    // The handles sit at the right-edge middle, the bottom-edge middle and the corner of the 600 x
    // 220 canvas.
    EXPECT_EQ(Handle("RL")->pos(), QPoint(600, 110));
    EXPECT_EQ(Handle("UD")->pos(), QPoint(300, 220));
    EXPECT_EQ(Handle("RLUD")->pos(), QPoint(600, 220));

    SendMouse(Handle("RLUD"), QEvent::MouseButtonPress, {1, 1});
    // Moving the corner handle by (30, 20) from its press point grows the canvas to 630 x 240.
    SendMouse(Handle("RLUD"), QEvent::MouseMove, {31, 21});
    EXPECT_EQ(editor.CanvasImage().size(), QSize(630, 240));
    EXPECT_EQ(Handle("RLUD")->pos(), QPoint(630, 240)) << "the handle moves with the edge";

    SendMouse(Handle("RL"), QEvent::MouseButtonPress, {2, 2});
    // Eight moves of -100 would go far below zero, but the width stops at 50.
    for (int i = 0; i < 8; ++i)
        SendMouse(Handle("RL"), QEvent::MouseMove, {-100, 2});
    EXPECT_EQ(editor.CanvasImage().width(), 50);
    EXPECT_EQ(Handle("RL")->x(), 50);

    SendMouse(Handle("UD"), QEvent::MouseButtonPress, {2, 2});
    SendMouse(Handle("UD"), QEvent::MouseMove, {2, -1000});
    EXPECT_EQ(editor.CanvasImage().height(), 50) << "one long jump stops at the least size too";

    // (620, 5) lies right of the canvas, which is now 50 wide.
    SendMouse(Canvas()->parentWidget(), QEvent::MouseButtonPress, {620, 5});
    EXPECT_TRUE(Handle("RL")->isHidden()) << "a click beside the canvas takes the focus";
}

TEST_F(CanvasFrameTest, APressOnTheSelectionFrameBringsTheFocusAndKeepsTheBlock)
{
    FocusCanvas();
    Tool(1)->click();
    Drag(Canvas(), {10, 10}, {60, 50});
    SendMouse(Canvas()->parentWidget(), QEvent::MouseButtonPress, {620, 5});
    ASSERT_FALSE(Canvas()->hasFocus());
    auto* frame = Child<QWidget>("SelectIMG");
    // The frame passes focus to the canvas without hiding the handles or dropping the selection.
    SendMouse(frame, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(Canvas()->hasFocus()) << "the arrow keys reach the canvas";
    EXPECT_FALSE(Handle("RL")->isHidden());
    EXPECT_FALSE(frame->isHidden());
}

TEST_F(CanvasFrameTest, TheSelectionFrameMarksTheBlockAndCarriesItsMenu)
{
    Tool(1)->click();
    // The drag runs up and left, and the frame still covers the normalised rectangle from (10, 20)
    // to (60, 50).
    Drag(Canvas(), {60, 50}, {10, 20});
    auto* frame = Child<QWidget>("SelectIMG");
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 50, 30));
    EXPECT_EQ(frame->toolTip(), kSelectionFrameTooltip);
    EXPECT_EQ(frame->cursor().shape(), Qt::SizeAllCursor);

    window.show();
    // A right-button release on the frame opens the menu, and every item in it must be enabled.
    SendMouse(frame, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    auto* pm = Child<QMenu>("PM");
    EXPECT_TRUE(pm->isVisible());
    QStringList captions;
    for (const QAction* a : pm->actions()) {
        EXPECT_TRUE(a->isEnabled());
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("复制"), QStringLiteral("剪切"), QStringLiteral("删除"),
                           QStringLiteral("-"), QStringLiteral("取消")}));
    pm->hide();

    // Changing tool hides the frame.
    Tool(7)->click();
    EXPECT_TRUE(frame->isHidden());
}

TEST_F(CanvasFrameTest, CtrlIsTrackedOnTheCanvasAndItsRepeatsIgnored)
{
    QTest::keyPress(Canvas(), Qt::Key_Control);
    EXPECT_TRUE(ws.state.CtrlHeld);
    // An auto-repeated release (the last argument true) must not clear CtrlHeld; only the real
    // release does.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(Canvas(), &repeat);
    EXPECT_TRUE(ws.state.CtrlHeld);
    QTest::keyRelease(Canvas(), Qt::Key_Control);
    EXPECT_FALSE(ws.state.CtrlHeld);
}

TEST_F(CanvasFrameTest, AClickWithTheTextToolOpensTheTextWindow)
{
    Tool(3)->click();
    SendMouse(Canvas(), QEvent::MouseButtonPress, {30, 40});
    ASSERT_NE(window.TextTool(), nullptr);
    EXPECT_FALSE(window.TextTool()->isHidden());
    // Choosing another tool hides the text window.
    Tool(7)->click();
    EXPECT_TRUE(window.TextTool()->isHidden());
}

TEST(ClipboardWatch, PasteIsUsableExactlyWhileTheClipboardHoldsAPicture)
{
    // Uses the real system clipboard. The bare Editor only sees changes when WatchClipboard is
    // called, while the ImageDraw window follows them by itself within a second.
    QClipboard* system = QGuiApplication::clipboard();
    QtClipboard clipboard;
    Editor editor(nullptr, &clipboard);
    system->setImage(QImage(4, 4, QImage::Format_RGB32));
    editor.WatchClipboard();
    EXPECT_TRUE(editor.ws().commands.Enabled(Command::Paste));
    system->setText(QStringLiteral("文字"));
    editor.WatchClipboard();
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Paste));

    ScriptedQuestions questions;
    ImageDraw window(&questions);
    system->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.editor().ws().commands.Enabled(Command::Paste); }, 1000));
    system->clear();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !window.editor().ws().commands.Enabled(Command::Paste); }, 1000));
}
