/*
 * Drives the main window through the WindowTest fixture, whose window, editor, workspace state,
 * scripted questions and clipboard the tests use directly. kBar pairs each command-bar caption, in
 * bar order, with the menu item whose command it runs, and ExpectBarAgreesWithMenus checks after
 * each step that every button's enabled and checked state matches its menu item. The tests cover
 * the enabling rules, palette and style buttons chosen by click or by accessibility action, the
 * pickers and colour palette that open beside the window, closing with or without a save, keyboard
 * shortcuts and opening a picture named at start. Drag sends one press, one move and one release
 * to the canvas, which is enough to draw a figure or select a rectangle.
 */
#include "app/icons.h"
#include "interaction/tool_catalog.h"
#include "test_support.h"
#include "window_support.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// enabledAtStart is each button's state right after the window opens, before anything is drawn or
// copied.
struct BarItem
{
    const char* caption;
    const char* menuItem;
    bool enabledAtStart;
};

// The command bar in order, beside the menu item whose command each button runs.
constexpr BarItem kBar[] = {
    {"新建", "Menu_File_New", true},       {"打开", "Menu_File_Open", true},
    {"保存", "Menu_File_Save", true},      {"取消", "Menu_Edit_Undo", false},
    {"重复", "Menu_Edit_Redo", false},     {"复制", "Menu_Edit_Copy", false},
    {"粘贴", "Menu_Edit_Paster", false},   {"删除", "Menu_Edit_Del", false},
    {"平翻", "Menu_Rot_Sp", false},        {"竖翻", "Menu_Rot_Sz", false},
    {"顺转", "Menu_Rot_S", false},         {"逆转", "Menu_Rot_Z", false},
    {"辅助", "Menu_Tools_Line", true},     {"底纹", "Menu_Tools_BGLine", true},
    {"颜色", "Menu_Tools_Forcolor", true}, {"步骤", "Menu_Tools_Steps", true},
    {"常用", "Menu_View_cy", true},        {"电磁", "Menu_View_xz", true},
    {"立几", "Menu_View_fh", true},        {"综合", "Menu_View_hs", true},
};

struct MainWindow : WindowTest
{
    // An ASSERT failure inside this void member returns from it, so the first missing button or
    // action ends the comparison; step names the moment in each message.
    void ExpectBarAgreesWithMenus(const char* step) const
    {
        for (const BarItem& item : kBar) {
            const QToolButton* button = Bar(QString::fromUtf8(item.caption));
            const QAction* action = Menu(item.menuItem);
            ASSERT_TRUE(button && action) << item.caption;
            EXPECT_EQ(button->isEnabled(), action->isEnabled()) << step << ": " << item.caption;
            EXPECT_EQ(button->isChecked(), action->isChecked()) << step << ": " << item.caption;
        }
    }
    // One move lies between press and release, so the figure or selection spans exactly from one
    // point to the other.
    void Drag(QPoint from, QPoint to)
    {
        SendMouse(Canvas(), QEvent::MouseButtonPress, from);
        SendMouse(Canvas(), QEvent::MouseMove, to);
        SendMouse(Canvas(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

// The buttons are read in bar order through widgetForAction, so position i must carry caption i of
// kBar.
TEST_F(MainWindow, StartsWithOnlyTheAlwaysUsableCommandsAndThePaletteOfCommonFigures)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("岚青（2.00）"));
    const QToolBar* tbar = Child<QToolBar>("Tbar");
    QList<QToolButton*> buttons;
    int separators = 0;
    for (QAction* a : tbar->actions()) {
        if (a->isSeparator())
            ++separators;
        else if (auto* b = qobject_cast<QToolButton*>(tbar->widgetForAction(a)))
            buttons.append(b);
    }
    // Five separators split the 20 buttons into groups.
    EXPECT_EQ(separators, 5);
    ASSERT_EQ(buttons.size(), std::size(kBar));
    for (std::size_t i = 0; i < std::size(kBar); ++i) {
        EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(kBar[i].caption));
        EXPECT_EQ(buttons[i]->isEnabled(), kBar[i].enabledAtStart) << kBar[i].caption;
        // Only position 16, the first palette button, starts checked.
        EXPECT_EQ(buttons[i]->isChecked(), i == 16) << kBar[i].caption;
    }
    ExpectBarAgreesWithMenus("start");
    for (const char* item : {"Menu_Edit_Cut", "Menu_Rot_Nss", "Menu_Rot_Nlj"})
        EXPECT_FALSE(Menu(item)->isEnabled()) << item;
    for (int b = 1; b <= kButtonsPerPalette; ++b)
        EXPECT_FALSE(Tool(b)->isChecked()) << b;
    EXPECT_EQ(Menu("Menu_Edit_Copy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(Menu("Menu_Edit_Paster")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(Menu("Menu_Edit_Del")->shortcut(), QKeySequence(Qt::Key_Delete));
}

// Drawing with tool 7 makes Undo usable and leaves Redo unusable; selecting a rectangle with tool
// 1 enables the selection commands and Cut, while Paste stays off with nothing on the clipboard.
TEST_F(MainWindow, MenuItemsAndBarButtonsFollowTheEnablingRulesTogether)
{
    Tool(7)->click();
    Drag({10, 10}, {80, 60});
    ExpectBarAgreesWithMenus("figure drawn");
    EXPECT_TRUE(Bar(QStringLiteral("取消"))->isEnabled());
    EXPECT_FALSE(Bar(QStringLiteral("重复"))->isEnabled());

    Tool(1)->click();
    Drag({5, 5}, {50, 40});
    ExpectBarAgreesWithMenus("rectangle selected");
    for (const char* caption : {"复制", "删除", "平翻", "竖翻", "顺转", "逆转"})
        EXPECT_TRUE(Bar(QString::fromUtf8(caption))->isEnabled()) << caption;
    EXPECT_TRUE(Menu("Menu_Edit_Cut")->isEnabled());
    EXPECT_FALSE(Bar(QStringLiteral("粘贴"))->isEnabled());

    // The editor learns of the new picture only through WatchClipboard, which is called here by
    // hand.
    clipboard.PutPicture(QImage(4, 4, QImage::Format_RGB32));
    editor.WatchClipboard();
    ExpectBarAgreesWithMenus("picture on the clipboard");
    EXPECT_TRUE(Bar(QStringLiteral("粘贴"))->isEnabled());

    // Choosing another tool drops the selection, so the selection commands turn off, while Paste
    // depends on the clipboard alone and stays on.
    Tool(5)->click();
    ExpectBarAgreesWithMenus("tool chosen");
    for (const char* caption : {"复制", "删除", "平翻", "竖翻", "顺转", "逆转"})
        EXPECT_FALSE(Bar(QString::fromUtf8(caption))->isEnabled()) << caption;
    EXPECT_TRUE(Bar(QStringLiteral("粘贴"))->isEnabled()) << "the clipboard's business";
}

// Toggling "辅助" from the bar checks its menu item, and triggering the menu item clears the button,
// so the link holds in both directions; "电磁" switches to palette 1 and releases "常用".
TEST_F(MainWindow, ABarClickRunsTheCommandNamedByItsCaption)
{
    Bar(QStringLiteral("辅助"))->click();
    EXPECT_TRUE(Menu("Menu_Tools_Line")->isChecked());
    EXPECT_TRUE(Bar(QStringLiteral("辅助"))->isChecked());
    Menu("Menu_Tools_Line")->trigger();
    EXPECT_FALSE(Bar(QStringLiteral("辅助"))->isChecked());

    Bar(QStringLiteral("电磁"))->click();
    EXPECT_EQ(ws.state.CurrentPalette, 1);
    EXPECT_TRUE(Menu("Menu_View_xz")->isChecked());
    EXPECT_FALSE(Bar(QStringLiteral("常用"))->isChecked());

    // RunBarCaption returns true for a caption on the bar and false for "放大", which is not among
    // them.
    EXPECT_TRUE(window.Commands().RunBarCaption(QStringLiteral("底纹")));
    EXPECT_TRUE(Menu("Menu_Tools_BGLine")->isChecked());
    EXPECT_FALSE(window.Commands().RunBarCaption(QStringLiteral("放大")));
    ExpectBarAgreesWithMenus("after the clicks");

    // The pressed palette button stays pressed and the palette starts afresh.
    Bar(QStringLiteral("常用"))->click();
    // Clicking "常用" while it is already pressed keeps it pressed, resets the current tool to 0 and
    // releases button 9.
    Tool(9)->click();
    Bar(QStringLiteral("常用"))->click();
    EXPECT_TRUE(Bar(QStringLiteral("常用"))->isChecked());
    EXPECT_EQ(ws.state.CurrentTool, 0);
    EXPECT_FALSE(Tool(9)->isChecked());
}

// For each case the current tool becomes the button number, the canvas shows that tool's pointer
// and no tooltip, and only that button stays checked.
TEST_F(MainWindow, PaletteButtonsChooseAndReleaseTools)
{
    struct Case
    {
        int button;
        Qt::CursorShape pointer;
    };
    for (const Case c : {Case{7, Qt::CrossCursor}, Case{3, Qt::IBeamCursor},
                         Case{2, EraserCursor().shape()}, Case{24, FillCursor().shape()}}) {
        Tool(c.button)->click();
        EXPECT_EQ(ws.state.CurrentTool, c.button);
        EXPECT_EQ(Canvas()->cursor().shape(), c.pointer) << c.button;
        EXPECT_TRUE(Canvas()->toolTip().isEmpty());
        for (int b = 1; b <= kButtonsPerPalette; ++b)
            EXPECT_EQ(Tool(b)->isChecked(), b == c.button) << c.button << " / " << b;
    }
    // Button 24 is the last case above, so this click hits the already chosen tool and releases
    // it: tool 0, the arrow pointer and the canvas tooltip come back.
    Tool(24)->click();
    EXPECT_EQ(ws.state.CurrentTool, 0);
    EXPECT_FALSE(Tool(24)->isChecked());
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Canvas()->toolTip(), kCanvasTooltip);
}

// Assistive tools press buttons through their accessibility actions; the
// chosen tool and style must follow the pressed state whichever way it came.
TEST_F(MainWindow, ButtonsPressedThroughTheirAccessibilityActionsChooseWhatTheyShow)
{
    window.show();
    // ASSERT inside the lambda returns from the lambda only, so a button without an action
    // interface skips the action but the test goes on.
    const auto act = [](QToolButton* button, const QString& action) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(face && face->actionInterface());
        face->actionInterface()->doAction(action);
        // A press animates the click and completes it a moment later.
        if (action == QAccessibleActionInterface::pressAction())
            QTest::qWait(150);
    };
    // The whole scenario runs twice, first with the toggle action and then with press; the second
    // run relies on the first having undone its figure and cleared the canvas.
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        const bool press = action == QAccessibleActionInterface::pressAction();
        act(Tool(7), action);
        EXPECT_TRUE(Tool(7)->isChecked()) << action.toStdString();
        EXPECT_EQ(ws.state.CurrentTool, 7) << action.toStdString();
        Drag({20, 20}, {80, 60});
        EXPECT_GT(CountNonWhite(editor.CanvasImage()), 0) << action.toStdString();
        EXPECT_TRUE(Menu("Menu_Edit_Undo")->isEnabled()) << action.toStdString();

        act(Tool(10), action);
        EXPECT_EQ(ws.state.CurrentTool, 10) << action.toStdString();
        EXPECT_FALSE(Tool(7)->isChecked()) << "the previous tool's button is released";
        act(Tool(10), action);
        EXPECT_EQ(ws.state.CurrentTool, 0) << action.toStdString();
        EXPECT_FALSE(Tool(10)->isChecked());

        StyleStrip* styles = window.Work().Styles();
        // Toggle picks line style 6 and press picks 5, so each run moves away from the style left
        // by the one before; the widths 4 and 2 match the four and two ink rows of those pictures.
        act(styles->LineStyleButton(press ? 5 : 6), action);
        EXPECT_EQ(ws.lineStyleButton, press ? 5 : 6) << action.toStdString();
        EXPECT_EQ(ws.canvas.DrawWidth, press ? 2 : 4) << action.toStdString();
        EXPECT_FALSE(styles->LineStyleButton(4)->isChecked());
        // Acting on the line style that is already pressed must not release it.
        act(styles->LineStyleButton(ws.lineStyleButton), action);
        EXPECT_TRUE(styles->LineStyleButton(ws.lineStyleButton)->isChecked())
            << "one line style stays pressed";
        act(styles->FillStyleButton(3), action);
        EXPECT_EQ(ws.fillStyleButton, 3) << action.toStdString();
        EXPECT_EQ(ws.canvas.FillStyle, 2) << action.toStdString();
        EXPECT_FALSE(styles->FillStyleButton(2)->isChecked());
        // Fill style 2 is chosen again and the figure undone so the next run starts from the same
        // styles and a blank canvas.
        act(styles->FillStyleButton(2), action);
        editor.Undo();
        ws.canvas.Clear();
    }
}

// Tool 8 opens the picker; after tool 7 it may either be gone or hidden.
TEST_F(MainWindow, ThePickerOpensForToolsThatTakeACount)
{
    Tool(8)->click();
    ASSERT_NE(window.Picker(), nullptr);
    EXPECT_FALSE(window.Picker()->isHidden());
    Tool(7)->click();
    EXPECT_TRUE(!window.Picker() || window.Picker()->isHidden());
}

// A palette switch through the menu resets the tool to 0 and releases every button, even after
// tool 10 was chosen.
TEST_F(MainWindow, APaletteSwitchShowsItsTooltipsAndChoosesNoTool)
{
    Tool(10)->click();
    Menu("Menu_View_fh")->trigger();
    EXPECT_EQ(ws.state.CurrentPalette, 2);
    EXPECT_EQ(ws.state.CurrentTool, 0);
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        EXPECT_FALSE(Tool(b)->isChecked()) << b;
        // Button 1 keeps the selection tooltip in every palette; every other button shows its
        // tool's tooltip in palette 2.
        const QString tip = b == 1 ? kSelectionTooltip : ToolTooltip(ToolNumber(b, 2));
        EXPECT_EQ(Tool(b)->toolTip(), tip) << b;
    }
    EXPECT_EQ(Tool(2)->toolTip(), QStringLiteral("画水平抛物线的半支"));
    EXPECT_TRUE(Tool(30)->toolTip().isEmpty());
    EXPECT_FALSE(Tool(1)->icon().isNull()) << "button 1 shows the selection in every palette";
    EXPECT_TRUE(Tool(30)->icon().isNull()) << "a button without a tool shows nothing";
    EXPECT_TRUE(Bar(QStringLiteral("立几"))->isChecked());
    EXPECT_FALSE(Menu("Menu_View_cy")->isChecked());
    // The crosshair stays from tool 10 until another tool is chosen.
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::CrossCursor) << "kept until the next tool choice";

    Tool(1)->click();
    EXPECT_EQ(ws.state.CurrentTool, 1);
}

// Resizing below the minimum leaves the outer frame, decorations included, at MinimumOuterSize.
TEST_F(MainWindow, KeepsItsMinimumSizeAndLaysOutItsParts)
{
    window.show();
    window.resize(300, 200);
    EXPECT_EQ(window.frameGeometry().size(), window.MinimumOuterSize());

    window.resize(900, 700);
    const QWidget* bg = Child<QWidget>("BG_Pic");
    const int b = bg->width();
    const int g = bg->height();
    // At 900 x 700 the bar strip spans the full width, 57 high from y 1; the drawing frame is
    // inset 2 on each side from y 58; the style strip is 41 high and ends 2 above the bottom.
    EXPECT_EQ(Child<QWidget>("jb")->geometry(), QRect(0, 1, b, 57));
    EXPECT_EQ(Frame()->geometry(), QRect(2, 58, b - 4, g - 96));
    EXPECT_EQ(Child<QWidget>("SETsty")->geometry(), QRect(2, g - 43, b - 4, 41));
}

// Each case builds its own questions, clipboard and window, so the counts start at zero;
// ImageChanged is set directly instead of drawing.
TEST(MainWindowClose, AsksOnlyForAChangedPictureAndStaysOpenUnlessItMayGo)
{
    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("close.bmp"));
    struct Case
    {
        bool changed;
        Answer answer;
        std::optional<QString> savePath;
        bool closes;
        const char* why;
    };
    const Case cases[] = {
        {false, Answer::Cancel, {}, true, "nothing to save: no question"},
        {true, Answer::Cancel, {}, false, "Cancel keeps the window"},
        {true, Answer::No, {}, true, "No closes without saving"},
        {true, Answer::Yes, saved, true, "Yes saves, then closes"},
        {true, Answer::Yes, {}, false, "Yes with the save dialog cancelled keeps the picture"},
    };
    for (const Case& c : cases) {
        ScriptedQuestions questions;
        questions.answer = c.answer;
        questions.savePath = c.savePath;
        MemoryClipboard clipboard;
        ImageDraw window(&questions, &clipboard);
        window.show();
        window.editor().ws().state.ImageChanged = c.changed;
        EXPECT_EQ(window.close(), c.closes) << c.why;
        EXPECT_EQ(window.isVisible(), !c.closes) << c.why;
        // The save question comes only for a changed picture, and the save dialog only after the
        // answer Yes.
        EXPECT_EQ(questions.saveQuestions, c.changed ? 1 : 0) << c.why;
        EXPECT_EQ(questions.saveDialogs, c.answer == Answer::Yes ? 1 : 0) << c.why;
    }
    // Only the case that answers Yes with a path can have written this file.
    EXPECT_TRUE(QFile::exists(saved));
}

// Both the picker and the colour palette are open before closing, and both getters must be null
// afterwards.
TEST_F(MainWindow, ClosingClosesTheSatellites)
{
    window.show();
    Tool(8)->click();
    Menu("Menu_Tools_Forcolor")->trigger();
    ASSERT_TRUE(window.Picker() && window.ColourPalette());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.Picker(), nullptr);
    EXPECT_EQ(window.ColourPalette(), nullptr);
}

// Minimising hides the colour palette and clears its menu and bar checks together.
TEST_F(MainWindow, MinimisingHidesTheColourPaletteAndClearsItsCheckMark)
{
    window.show();
    Bar(QStringLiteral("颜色"))->click();
    ASSERT_NE(window.ColourPalette(), nullptr);
    ColourPaletteWindow* palette = window.ColourPalette();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(Menu("Menu_Tools_Forcolor")->isChecked());

    window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(Menu("Menu_Tools_Forcolor")->isChecked());
    EXPECT_FALSE(Bar(QStringLiteral("颜色"))->isChecked());

    // Restoring does not show it again; the menu shows the same hidden window, and a second
    // trigger closes it so the getter returns null.
    window.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(palette->isVisible()) << "restoring does not bring it back";
    Menu("Menu_Tools_Forcolor")->trigger();
    EXPECT_EQ(window.ColourPalette(), palette) << "the hidden palette shows again";
    EXPECT_TRUE(palette->isVisible());
    Menu("Menu_Tools_Forcolor")->trigger();
    EXPECT_EQ(window.ColourPalette(), nullptr);
    EXPECT_FALSE(Bar(QStringLiteral("颜色"))->isChecked());
}

TEST_F(MainWindow, CommandsWithoutAKeyOfTheirOwnTakeTheDesktopsUsualOne)
{
    struct Key
    {
        const char* menuItem;
        const char* shown; // the first key, shown in the menu
    };
    constexpr Key kKeys[] = {
        {"Menu_File_New", "Ctrl+N"},  {"Menu_File_Open", "Ctrl+O"},   {"Menu_File_Save", "Ctrl+S"},
        {"Menu_Edit_Undo", "Ctrl+Z"}, {"Menu_Edit_Redo", "Ctrl+Y"},   {"Menu_Edit_Copy", "Ctrl+C"},
        {"Menu_Edit_Cut", "Ctrl+X"},  {"Menu_Edit_Paster", "Ctrl+V"}, {"Menu_Edit_Del", "Del"},
        {"Menu_Help_help", "F1"},     {"Menu_File_Print", "Ctrl+P"},
    };
    // shortcut() gives the first key of each action, which is the one shown in the menu.
    for (const Key& k : kKeys)
        EXPECT_EQ(Menu(k.menuItem)->shortcut(), QKeySequence(QString::fromLatin1(k.shown)))
            << k.menuItem;
    // A key bound twice does nothing at all.
    QList<QKeySequence> seen;
    // Every key of every action in the window is collected, and a key seen twice fails.
    for (const QAction* a : window.findChildren<QAction*>()) {
        for (const QKeySequence& key : a->shortcuts()) {
            EXPECT_FALSE(seen.contains(key)) << key.toString().toStdString();
            seen << key;
        }
    }

    window.show();
    window.activateWindow();
    // The keys are sent to the window, so it must be active before they are pressed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage blank = editor.CanvasImage();
    Tool(7)->click();
    Drag({20, 20}, {120, 90});
    const QImage drawn = editor.CanvasImage();
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), blank)) << "Ctrl+Z undoes";
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), drawn)) << "Ctrl+Y redoes";
    // With nothing left to redo, Ctrl+Shift+Z leaves the drawing unchanged.
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), drawn)) << "nothing left to redo";

    // With the answer No, Ctrl+N asks once about the changed picture and then starts a blank one
    // without saving.
    questions.answer = Answer::No;
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(questions.saveQuestions, 1) << "Ctrl+N is New image";
    EXPECT_TRUE(IsAllWhite(editor.CanvasImage()));
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(questions.saveDialogs, 1) << "Ctrl+S is Save";
}

// The picture is 700 x 100 and blue; opening it must raise no error and leave the title with the
// path and no changed mark.
TEST_F(MainWindow, APictureNamedAtStartOpensAsOpenWouldOrSaysWhyNot)
{
    QTemporaryDir dir;
    QImage picture(700, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("start.png"));
    ASSERT_TRUE(picture.save(path));

    window.OpenAtStart(path);
    EXPECT_TRUE(questions.errors.isEmpty());
    const QString title = QStringLiteral("※岚青※～～") + path;
    EXPECT_EQ(window.windowTitle(), title) << "no changed mark";
    EXPECT_FALSE(ws.state.ImageChanged) << "a fresh open is unchanged";
    // The canvas becomes 700 x 220, and the picture's bottom-right pixel (699, 99) lands unchanged
    // at the same place.
    EXPECT_EQ(editor.CanvasImage().size(), QSize(700, 220));
    EXPECT_EQ(editor.CanvasImage().pixel(699, 99), QColor(Qt::blue).rgb());

    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    // A missing file gives exactly one error naming its path and leaves the title from the earlier
    // open.
    window.OpenAtStart(missing);
    ASSERT_EQ(questions.errors.size(), 1);
    EXPECT_TRUE(questions.errors[0].contains(missing));
    EXPECT_EQ(window.windowTitle(), title) << "nothing changed";
}
