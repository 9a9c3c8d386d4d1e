/*
 * Tests PickerWindow, the Qt view of the core picker. Its widgets are found by the object names
 * PL, ZL, SP, SZ and CS. After each ChooseTool they must mirror the core's captions, texts and
 * shown boxes. Keys typed into a combo box go to the core, and the corrected text comes back into
 * the box. The window is placed relative to the main window's frame once, when it is created, and
 * never follows it afterwards.
 */
#include "app/picker_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

// A main window at a known place, the picker beside it.
class PickerWindowTest : public ::testing::Test
{
  protected:
    // The main window gets its geometry and is shown before the picker is built, so its frame
    // geometry is real when the picker places itself.
    PickerWindowTest()
    {
        main.setGeometry(200, 150, 700, 450);
        main.show();
        picker = new PickerWindow(editor, &main);
    }

    QComboBox* Box(const char* name) { return picker->findChild<QComboBox*>(name); }
    QLabel* Label(const char* name) { return picker->findChild<QLabel*>(name); }
    // isVisibleTo(picker) asks whether the widget would show inside the picker, which also works
    // while the picker itself is hidden.
    bool Shown(QWidget* w) { return w->isVisibleTo(picker); }

    // Replaces the box's text key by key, as a user would.
    void TypeInto(const char* name, const char* keys)
    {
        // Selecting all first makes the keys replace the old text instead of adding to it. With no
        // keys, one Backspace clears the selection, so an empty text reaches the core.
        QLineEdit* edit = Box(name)->lineEdit();
        edit->selectAll();
        if (*keys)
            QTest::keyClicks(edit, QString::fromUtf8(keys));
        else
            QTest::keyClick(edit, Qt::Key_Backspace);
    }

    // Members are destroyed in reverse order: main and its child picker go before editor, so the
    // picker never outlives the editor it refers to.
    Editor editor;
    QWidget main;
    PickerWindow* picker = nullptr;
};

} // namespace

TEST_F(PickerWindowTest, ShowsTheCountPromptOfTheChosenTool)
{
    EXPECT_FALSE(picker->isVisible()) << "absent until a tool is chosen";

    editor.ChooseTool(72);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(Label("PL")->text(), QStringLiteral("原线圈的匝数："));
    EXPECT_EQ(Box("SP")->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(Shown(Label("ZL")) && Shown(Box("SZ")));
    EXPECT_EQ(Label("ZL")->text(), QStringLiteral("副线圈的匝数："));
    EXPECT_EQ(Box("SZ")->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(Shown(Box("CS")));

    editor.ChooseTool(118);
    EXPECT_EQ(Label("PL")->text(), QStringLiteral("指数 N 取值："));
    EXPECT_FALSE(Shown(Label("ZL"))) << "the second box without its label";
    EXPECT_TRUE(Shown(Box("SZ")) && Shown(Box("CS")));
    EXPECT_EQ(Box("SZ")->currentText(), QStringLiteral("0"));
    EXPECT_EQ(Box("CS")->currentText(), QStringLiteral("0"));

    editor.ChooseTool(7);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(Box("SP")->currentText(), QStringLiteral("5"));
    EXPECT_EQ(Label("PL")->text(), QStringLiteral("水平方向分为："));
}

TEST_F(PickerWindowTest, TypedTextsAreCorrectedByTheCoreAndShownBack)
{
    struct Case
    {
        int tool;
        const char* box;
        PickerBox which;
        const char* keys;
        const char* shown;
    };
    constexpr Case kCases[] = {
        {17, "SP", PickerBox::SP, "12abc", "12"}, {17, "SP", PickerBox::SP, "", "5"},
        {17, "SZ", PickerBox::SZ, "0", "5"},      {118, "SZ", PickerBox::SZ, "0", "0"},
        {118, "CS", PickerBox::CS, "x", "0"},     {11, "SP", PickerBox::SP, "3", "3"},
    };
    // One fixture editor serves every case. Each ChooseTool sets the prompt of that case's tool
    // before the keys are typed.
    for (const Case& c : kCases) {
        editor.ChooseTool(c.tool);
        TypeInto(c.box, c.keys);
        EXPECT_EQ(Box(c.box)->currentText(), QString::fromUtf8(c.shown))
            << "tool " << c.tool << " keys '" << c.keys << "'";
        // The widget and the core must agree on the corrected text, not only the widget.
        EXPECT_EQ(editor.ws().picker.Text(c.which), QString::fromUtf8(c.shown));
    }
}

TEST_F(PickerWindowTest, ChoosingFromTheListReachesTheFigures)
{
    editor.ChooseTool(32);
    // For tool 32 the list's entry at index 6 is the value 7, and choosing it updates the core's
    // value directly.
    Box("SP")->setCurrentIndex(6);
    EXPECT_EQ(editor.ws().picker.Value(PickerBox::SP), 7);
}

TEST_F(PickerWindowTest, PlacedAtCreationOverTheLowerRightCornerAndNotMovedAfterwards)
{
    editor.ChooseTool(8);
    const QRect m = main.frameGeometry();
    // The picker's right edge ends one pixel left of the main frame's right edge, and its bottom
    // 44 pixels above the frame's bottom. For a 700 x 450 frame at (200, 150) this puts the
    // top-left at (747, 500).
    const QPoint first(m.x() + m.width() - 152 - 1, m.y() + m.height() - 56 - 44);
    EXPECT_EQ(picker->frameGeometry().topLeft(), first);
    EXPECT_EQ(picker->size(), QSize(152, 56));

    // Moving the main window and choosing another tool keeps the existing picker where it was.
    main.move(50, 40);
    editor.ChooseTool(17);
    EXPECT_EQ(picker->frameGeometry().topLeft(), first) << "the same picker is not moved";

    // Tool 7 destroys the picker, so the next tool builds a new one and places it from the moved
    // main frame.
    editor.ChooseTool(7); // destroyed and created again, hidden
    editor.ChooseTool(17);
    const QRect moved = main.frameGeometry();
    EXPECT_EQ(picker->frameGeometry().topLeft(),
              QPoint(moved.x() + moved.width() - 152 - 1, moved.y() + moved.height() - 56 - 44))
        << "a new picker is placed afresh";
}
