/*
 * Tests the core's count picker without any window. LeadingNumber reads the number at the start of
 * a text. Choosing a tool sets the captions, the start values and which boxes show. Typing into a
 * box makes the core correct its text. Each validation case builds a fresh Editor so that earlier
 * typing or tool choices cannot leak into the next case.
 */
#include "editor/editor.h"

#include <gtest/gtest.h>

using namespace lanqing;

TEST(PickerNumbers, LeadingNumericValue)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // "12abc" gives 12 and "1e2x" gives 100, so only the leading number is read, exponent
    // included. " 2.5" shows that a leading blank is skipped. "" and "abc" read as 0 rather than
    // failing.
    for (const Case c : {Case{"12", 12}, Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0},
                         Case{" 2.5", 2.5}, Case{"-3", -3}, Case{"1e2x", 100}, Case{".5", 0.5}})
        EXPECT_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(PickerPrompts, ToolChoiceSetsCaptionsStartValuesAndShownBoxes)
{
    Editor editor;
    const Picker& p = editor.ws().picker;
    // Before any tool is chosen the picker does not exist yet; ChooseTool(72) creates it and shows
    // it.
    EXPECT_FALSE(p.Exists);
    editor.ChooseTool(72);
    EXPECT_TRUE(p.Visible);
    EXPECT_EQ(p.PLCaption, QStringLiteral("原线圈的匝数："));
    EXPECT_EQ(p.Text(PickerBox::SP), QStringLiteral("10"));
    EXPECT_TRUE(p.ZLShown && p.SZShown);
    EXPECT_EQ(p.ZLCaption, QStringLiteral("副线圈的匝数："));
    EXPECT_EQ(p.Text(PickerBox::SZ), QStringLiteral("5"));

    // Going from tool 72 to 69 hides SZ, but its text is left as it was; only the caption and the
    // start value of SP are replaced.
    editor.ChooseTool(69);
    EXPECT_EQ(p.Text(PickerBox::SP), QStringLiteral("5"));
    EXPECT_FALSE(p.SZShown);
    EXPECT_EQ(p.Text(PickerBox::SZ), QStringLiteral("5")) << "the hidden box keeps its text";

    editor.ChooseTool(118);
    EXPECT_EQ(p.Text(PickerBox::SP), QStringLiteral("2"));
    EXPECT_TRUE(p.SZShown);
    EXPECT_FALSE(p.ZLShown) << "SZ without its label";
    EXPECT_TRUE(p.CSShown);
    EXPECT_EQ(p.Text(PickerBox::CS), QStringLiteral("0"));

    // Tool 7 rebuilds the picker, so it comes back hidden, with tool 7's start value and caption
    // rather than those of 118.
    editor.ChooseTool(7);
    EXPECT_FALSE(p.Visible) << "destroyed and created again, hidden";
    EXPECT_EQ(p.Text(PickerBox::SP), QStringLiteral("5"));
    EXPECT_EQ(p.PLCaption, QStringLiteral("水平方向分为："));
}

TEST(PickerValidation, BoxesCorrectTheirTexts)
{
    struct Case
    {
        int tool;
        PickerBox box;
        const char* typed;
        const char* shown;
    };
    // For tool 17, SP falls back to its start value "5" on empty, non-numeric or negative text,
    // and SZ rejects 0. Tool 118 accepts 0 in SZ and negatives in CS, and tool 119 accepts -2 in
    // SZ. Valid text is kept as typed (" 4 ", "2.5"), and trailing junk is cut ("12abc" to "12").
    constexpr Case kCases[] = {
        {17, PickerBox::SP, "", "5"},
        {17, PickerBox::SP, "12abc", "12"},
        {17, PickerBox::SP, "abc", "5"},
        {17, PickerBox::SP, "-3", "5"},
        {17, PickerBox::SP, "2.5", "2.5"},
        {17, PickerBox::SZ, "0", "5"},
        {118, PickerBox::SZ, "0", "0"},
        {119, PickerBox::SZ, "-2", "-2"},
        {118, PickerBox::CS, "-7", "-7"},
        {118, PickerBox::CS, "x", "0"},
        // What the box shows is what the figures read: white space that is
        // no blank, other scripts' digits and numbers beyond a double's range
        // are not numbers.
        {17, PickerBox::SP, "\v3", "5"},
        {118, PickerBox::SZ, "\v3", "0"},
        {118, PickerBox::SZ, "３", "0"},
        {118, PickerBox::CS, "1e400", "0"},
        {17, PickerBox::SP, " 4 ", " 4 "},
    };
    for (const Case& c : kCases) {
        // A new editor per case, so every case starts from the chosen tool's start values.
        Editor editor;
        editor.ChooseTool(c.tool);
        editor.TypePicker(c.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.ws().picker.Text(c.box), QString::fromUtf8(c.shown))
            << "tool " << c.tool << " typed '" << c.typed << "'";
    }
}
