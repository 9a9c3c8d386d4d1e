/*
 * Drives a full main window at zoomed views to check that drawing, handles, guides and menus
 * follow the zoom. ZoomedWindow builds a window, sets a zoom around the canvas origin and turns
 * canvas pixels into widget points. This lets every scenario speak in canvas coordinates, and its
 * drawing must come out the same at 100%, 300% and 50%. Further tests turn the wheel with Ctrl,
 * use the zoom menu and its keys, and grab the canvas widget to check what the view paints and
 * that none of it reaches the canvas image or the recording.
 */
#include "app/canvas_zoom.h"
#include "test_support.h"
#include "window_support.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A main window whose canvas is shown at one zoom; the scenarios speak of
// canvas pixels and send the mouse where the screen shows them.
struct ZoomedWindow
{
    // Declared before window, so both outlive it.
    ScriptedQuestions questions;
    MemoryClipboard clipboard;
    ImageDraw window{&questions, &clipboard};
    Editor& editor = window.editor();

    explicit ZoomedWindow(Zoom zoom)
    {
        window.resize(900, 700);
        Frame()->ZoomAround(zoom, {0, 0});
    }
    CanvasFrame* Frame() const { return window.Work().Frame(); }
    CanvasWidget* Canvas() const { return Frame()->Canvas(); }
    // A point of the canvas widget that shows canvas pixel `pixel`.
    QPoint At(QPoint pixel) const
    {
        // The reverse mapping must give back the same pixel; if it does not, no screen point shows
        // that pixel at this zoom.
        const QPoint at = Canvas()->WidgetPointOf(pixel);
        const Pt meant = Canvas()->CanvasPixelAt(at);
        EXPECT_EQ(QPointF(meant.x, meant.y), QPointF(pixel)) << "no screen point shows it";
        return at;
    }
    void Mouse(QEvent::Type type, QPoint pixel, Qt::MouseButtons held = Qt::LeftButton)
    {
        SendMouse(Canvas(), type, At(pixel), Qt::LeftButton, held);
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from);
        // A move to the midpoint gives tools one intermediate position between the press and the
        // last move.
        Mouse(QEvent::MouseMove, (from + to) / 2);
        Mouse(QEvent::MouseMove, to);
        // The release reports no buttons held, as a real release does.
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void Click(QPoint pixel)
    {
        Mouse(QEvent::MouseButtonPress, pixel);
        Mouse(QEvent::MouseButtonRelease, pixel, Qt::NoButton);
    }
    // The selected block dragged by the mouse on its frame.
    void DragBlock(QPoint from, QPoint to)
    {
        auto* frame = window.findChild<SelectionFrame*>();
        auto send = [&](QEvent::Type type, QPoint pixel, Qt::MouseButtons held) {
            // The frame receives its own coordinates, which are the canvas point minus the frame's
            // position.
            SendMouse(frame, type, At(pixel) - frame->pos(), Qt::LeftButton, held);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // The bottom-right handle dragged by `by` canvas pixels, as far on the screen.
    void DragCorner(QPoint by)
    {
        auto* corner = window.findChild<QWidget*>(QStringLiteral("RLUD"));
        SendMouse(corner, QEvent::MouseButtonPress, {1, 1});
        // Canvas pixels times the zoom factor give the screen distance: at 300% a move of (30, 20)
        // is (90, 60).
        const QPointF screen = QPointF(by) * Frame()->CurrentZoom().Factor();
        SendMouse(corner, QEvent::MouseMove, QPoint(1, 1) + screen.toPoint());
        SendMouse(corner, QEvent::MouseButtonRelease, QPoint(1, 1) + screen.toPoint(),
                  Qt::LeftButton, Qt::NoButton);
    }
};

void Rectangle(ZoomedWindow& w)
{
    w.editor.ChooseTool(7);
    w.Drag({40, 30}, {160, 110});
}

struct Scenario
{
    const char* name;
    std::function<void(ZoomedWindow&)> run;
};

// Canvas points are even, so that 50 % shows each of them at a screen pixel.
const Scenario kScenarios[] = {
    {"rectangle drag", Rectangle},
    {"fill click",
     [](ZoomedWindow& w) {
         Rectangle(w);
         w.editor.ChooseFillStyle(1);
         w.editor.ChooseTool(24);
         w.Click({100, 70});
     }},
    {"text placement",
     [](ZoomedWindow& w) {
         w.editor.ChooseTool(3);
         w.Click({52, 64});
         w.editor.TextEntry(QStringLiteral("F=ma"));
         w.editor.TextOk();
     }},
    {"block drag",
     [](ZoomedWindow& w) {
         Rectangle(w);
         w.editor.ChooseTool(1);
         w.Drag({30, 20}, {170, 120});
         w.DragBlock({100, 70}, {130, 90});
     }},
    {"resize",
     [](ZoomedWindow& w) {
         w.DragCorner({30, 20});
         w.editor.ChooseTool(6);
         w.Drag({12, 10}, {620, 230});
     }},
};

} // namespace

TEST(ZoomedCanvas, TheSameCanvasPointsGiveTheSameCanvasAtEveryZoom)
{
    for (const Scenario& s : kScenarios) {
        // The 100% run gives the reference image.
        ZoomedWindow actual(kActualSize);
        s.run(actual);
        const QImage expected = actual.editor.CanvasImage();
        // A scenario that drew nothing would make the comparison below pass trivially.
        ASSERT_GT(CountNonWhite(expected), 0) << s.name;
        for (Zoom zoom : {Zoom{3, 1}, Zoom{1, 2}}) {
            ZoomedWindow zoomed(zoom);
            // Confirms the frame took the requested zoom before the scenario runs.
            ASSERT_EQ(zoomed.Frame()->CurrentZoom(), zoom);
            s.run(zoomed);
            const QImage got = zoomed.editor.CanvasImage();
            EXPECT_EQ(got.size(), expected.size())
                << s.name << " at " << zoom.Label().toStdString();
            EXPECT_TRUE(got == expected) << s.name << " at " << zoom.Label().toStdString();
        }
    }
}

TEST(ZoomedCanvas, CtrlAndTheWheelZoomAroundThePixelUnderThePointer)
{
    ZoomedWindow w(kActualSize);
    w.window.show();
    // Large enough for the pixel to stay put down to 25 %, with room for the
    // scroll on either side of it.
    w.editor.ResizeCanvas(4000, 3000);
    auto* hscr = w.window.findChild<QScrollBar*>(QStringLiteral("HScr"));
    auto* vscr = w.window.findChild<QScrollBar*>(QStringLiteral("VScr"));
    for (const QPoint pointer : {QPoint(300, 200), QPoint(517, 333), QPoint(41, 420)}) {
        w.Frame()->ZoomAround(kActualSize, {0, 0});
        hscr->setValue(3 * pointer.x() + 100);
        vscr->setValue(3 * pointer.y() + 100);
        // pointer is in the coordinates of the canvas's parent; subtracting the canvas's position
        // gives the widget point.
        auto under = [&] { return w.Canvas()->CanvasPixelAt(pointer - w.Canvas()->pos()); };
        const Pt pixel = under();
        auto turn = [&](int notches) {
            const QPointF at = pointer - w.Canvas()->pos();
            // One notch is 120 units of angle; positive notches zoom in.
            QWheelEvent event(at, w.Canvas()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w.Canvas(), &event);
        };
        // Six notches up from 100% pass 150, 200, 300, 400, 600 and 800%.
        for (int step = 0; step < 6; ++step) {
            turn(1);
            EXPECT_EQ(under().x, pixel.x) << w.Frame()->CurrentZoom().Label().toStdString();
            EXPECT_EQ(under().y, pixel.y) << w.Frame()->CurrentZoom().Label().toStdString();
        }
        EXPECT_EQ(w.Frame()->CurrentZoom(), kMostZoom);
        // Ten notches down pass 600, 400, 300, 200, 150, 100, 67, 50, 33 and 25%.
        for (int step = 0; step < 10; ++step) {
            turn(-1);
            const Zoom zoom = w.Frame()->CurrentZoom();
            // Below 100 % a screen pixel shows several canvas pixels; the
            // pixel stays among them.
            const float shown = float(zoom.den) / float(zoom.num);
            // Once the canvas fits the frame in one direction, it lies at
            // the frame's edge there and cannot keep the pixel.
            const Pt now = under();
            if (hscr->isEnabled()) {
                // At 33% shown is 3, so the pixel must lie in [now, now + 3).
                EXPECT_TRUE(now.x <= pixel.x && pixel.x < now.x + std::max(shown, 1.0f))
                    << zoom.Label().toStdString() << ": " << now.x << " for " << pixel.x;
            }
            if (vscr->isEnabled()) {
                EXPECT_TRUE(now.y <= pixel.y && pixel.y < now.y + std::max(shown, 1.0f))
                    << zoom.Label().toStdString() << ": " << now.y << " for " << pixel.y;
            }
        }
        EXPECT_EQ(w.Frame()->CurrentZoom(), kLeastZoom);
    }
    // Zooming never changes the canvas itself.
    EXPECT_EQ(w.editor.CanvasImage().size(), QSize(4000, 3000));
}

TEST_F(WindowTest, TheViewMenuAndItsKeysZoomAndTheStyleStripShowsTheZoom)
{
    window.show();
    window.activateWindow();
    // Key sequences reach the window's shortcuts only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QLabel* shown = Child<QLabel>("ZoomLb");
    EXPECT_EQ(shown->text(), QStringLiteral("100%"));
    const auto* menu = Child<QMenu>("Menu_Zoom");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("视图"));
    QStringList captions;
    for (const QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, QStringList({"放大", "缩小", "实际大小", "适合窗口", "-", "像素网格"}));

    struct Step
    {
        const char* keys;
        const char* zoom;
    };
    // Ctrl+= and Ctrl++ both zoom in, and Ctrl+0 returns to 100%.
    for (const Step& s : {Step{"Ctrl+=", "150%"}, Step{"Ctrl++", "200%"}, Step{"Ctrl+-", "150%"},
                          Step{"Ctrl+0", "100%"}, Step{"Ctrl+-", "67%"}}) {
        QTest::keySequence(&window, QKeySequence(QString::fromLatin1(s.keys)));
        EXPECT_EQ(shown->text(), QString::fromLatin1(s.zoom)) << s.keys;
    }
    EXPECT_EQ(Frame()->CurrentZoom(), (Zoom{2, 3}));

    // From 67%, three steps reach 25%, and the other two leave it there.
    for (int i = 0; i < 5; ++i)
        Menu("Menu_Zoom_Out")->trigger();
    EXPECT_EQ(shown->text(), QStringLiteral("25%"));
    EXPECT_FALSE(Menu("Menu_Zoom_Out")->isEnabled()) << "25 % is the least";
    EXPECT_TRUE(Menu("Menu_Zoom_In")->isEnabled());
    EXPECT_FALSE(Menu("Menu_Zoom_Grid")->isEnabled());
    // Eight steps from 25% pass 33, 50, 67, 100, 150, 200, 300 and 400%.
    for (int i = 0; i < 8; ++i)
        Menu("Menu_Zoom_In")->trigger();
    EXPECT_EQ(shown->text(), QStringLiteral("400%"));
    EXPECT_TRUE(Menu("Menu_Zoom_Grid")->isEnabled()) << "the grid from 400 % up";
    Menu("Menu_Zoom_In")->trigger();
    Menu("Menu_Zoom_In")->trigger();
    EXPECT_EQ(shown->text(), QStringLiteral("800%"));
    EXPECT_FALSE(Menu("Menu_Zoom_In")->isEnabled()) << "800 % is the most";

    Menu("Menu_Zoom_Fit")->trigger();
    EXPECT_FALSE(Child<QScrollBar>("HScr")->isEnabled()) << "the whole canvas in sight";
    EXPECT_FALSE(Child<QScrollBar>("VScr")->isEnabled());
    EXPECT_EQ(shown->text(), Frame()->CurrentZoom().Label());
    editor.ResizeCanvas(1200, 600);
    Menu("Menu_Zoom_Fit")->trigger();
    // A 1200 by 600 canvas needs less than 100% to fit the frame.
    EXPECT_LT(Frame()->CurrentZoom(), kActualSize);
    EXPECT_FALSE(Child<QScrollBar>("HScr")->isEnabled());
    // The fitted width stays within the frame less one scroll bar's thickness.
    EXPECT_LE(Canvas()->width(), Frame()->width() - CanvasFrame::kScrollBarThickness);
}

TEST_F(WindowTest, TheAidsHandlesAndSelectionFrameFollowTheZoomAndNoneOfItIsKept)
{
    // Taken before any view change, so the recording can be compared afterwards.
    const QString recorded = editor.Record().ScriptText();
    Frame()->ZoomAround(Zoom{3, 1}, {0, 0});
    EXPECT_FALSE(Menu("Menu_Zoom_Grid")->isEnabled());
    Menu("Menu_Zoom_In")->trigger();
    ASSERT_EQ(Frame()->CurrentZoom(), (Zoom{4, 1}));
    Menu("Menu_Zoom_Grid")->trigger();
    EXPECT_TRUE(Menu("Menu_Zoom_Grid")->isChecked());
    const QImage grid = Canvas()->grab().toImage();
    EXPECT_EQ(grid.pixel(0, 0) & 0xFFFFFF, 0xDDDDDDu) << "a pixel border over white";
    // At 400%, device (8, 3) is the first column of canvas pixel 2 and is shaded, while (9, 3) is
    // its second column and stays white.
    EXPECT_EQ(grid.pixel(8, 3) & 0xFFFFFF, 0xDDDDDDu);
    EXPECT_EQ(grid.pixel(9, 3) & 0xFFFFFF, 0xFFFFFFu);
    Menu("Menu_Zoom_Out")->trigger();
    EXPECT_EQ(Canvas()->grab().toImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu)
        << "no grid below 400 %, though it stays checked";
    EXPECT_EQ(editor.Record().ScriptText(), recorded) << "the view is not recorded";
    EXPECT_TRUE(IsAllWhite(editor.CanvasImage()));

    Menu("Menu_Tools_Line")->trigger();
    // At 300%, (362, 136) is canvas (120, 45), since 362 / 3 and 136 / 3 round down.
    SendMouse(Canvas(), QEvent::MouseMove, {120 * 3 + 2, 45 * 3 + 1}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(QPointF(ws.guideX, ws.guideY), QPointF(120, 45));
    const QImage guides = Canvas()->grab().toImage();
    // Canvas column 120 fills device columns 360 to 362.
    for (int x : {360, 362})
        EXPECT_EQ(guides.pixel(x, 0) & 0xFFFFFF, 0xFF00FFu) << "canvas column 120, 3 wide";
    EXPECT_EQ(guides.pixel(363, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Canvas row 45 fills device rows 135 to 137.
    EXPECT_EQ(guides.pixel(0, 137) & 0xFFFFFF, 0xFF00FFu) << "canvas row 45";
    Menu("Menu_Tools_Line")->trigger();

    Tool(2)->click();
    const QImage eraser = Canvas()->cursor().mask().toImage();
    EXPECT_NE(eraser.pixelIndex(17, 17), 0) << "the eraser's 6 pixels, 18 on the screen";
    EXPECT_EQ(eraser.pixelIndex(18, 18), 0);

    Tool(1)->click();
    // The press at (181, 151) and the release at (30, 60) map to canvas (60, 50) and (10, 20); the
    // selection is shown at 3 × (10, 20) with size 3 × (50, 30).
    SendMouse(Canvas(), QEvent::MouseButtonPress, {181, 151});
    SendMouse(Canvas(), QEvent::MouseMove, {30, 60});
    SendMouse(Canvas(), QEvent::MouseButtonRelease, {30, 60}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Child<QWidget>("SelectIMG")->geometry(), QRect(30, 60, 150, 90))
        << "canvas (10, 20) to (60, 50)";

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Canvas()->setFocus(Qt::MouseFocusReason);
    // Scrolling to the origin makes the handles' positions the zoomed canvas positions.
    Child<QScrollBar>("HScr")->setValue(0);
    Child<QScrollBar>("VScr")->setValue(0);
    auto* corner = Child<QWidget>("RLUD");
    ASSERT_FALSE(corner->isHidden());
    // (1800, 660) is canvas (600, 220) at 300%, and the second handle sits at half that height on
    // the same edge.
    EXPECT_EQ(corner->geometry(), QRect(1800, 660, 5, 5)) << "a fixed size at the zoomed edge";
    EXPECT_EQ(Child<QWidget>("RL")->geometry(), QRect(1800, 330, 5, 5));
}
