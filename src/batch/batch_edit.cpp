/*
 * Handles the editing commands of a batch script: menu commands found by name, keys, dragging a
 * shown selection, queued dialog answers and the text window. RunEditCommand tries each group in
 * turn. A group returns no value when the command is not its own, true when the command ran, or
 * false with an error. Errors start with the command name through Line::Fail.
 */
#include "batch/batch.h"

#include "accessories/text_tool.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lanqing {

namespace {

// degrees is used only by the turn commands, where a negative count turns counter-clockwise.
struct MenuCommand
{
    const char* name;
    Command command;
    int degrees; // turns only
};

// The menu commands a script runs by name; each is refused while disabled.
constexpr MenuCommand kMenuCommands[] = {
    {"undo", Command::Undo, 0},     {"redo", Command::Redo, 0},     {"copy", Command::Copy, 0},
    {"cut", Command::Cut, 0},       {"delete", Command::Delete, 0}, {"paste", Command::Paste, 0},
    {"flip-h", Command::FlipH, 0},  {"flip-v", Command::FlipV, 0},  {"cw1", Command::Cw1, 1},
    {"cw30", Command::Cw30, 30},    {"cw45", Command::Cw45, 45},    {"cw60", Command::Cw60, 60},
    {"cw90", Command::Cw90, 90},    {"ccw1", Command::Ccw1, -1},    {"ccw30", Command::Ccw30, -30},
    {"ccw45", Command::Ccw45, -45}, {"ccw60", Command::Ccw60, -60}, {"ccw90", Command::Ccw90, -90},
};

struct KeyName
{
    const char* name;
    Key key;
    bool down, up;
};

// Most keys are pressed and released in one command. CtrlDown and CtrlUp each do only half, so a
// script can hold Ctrl down across the lines between them.
constexpr KeyName kKeys[] = {
    {"Left", Key::Left, true, true},       {"Right", Key::Right, true, true},
    {"Up", Key::Up, true, true},           {"Down", Key::Down, true, true},
    {"Delete", Key::Delete, true, true},   {"Backspace", Key::Backspace, true, true},
    {"Decimal", Key::Decimal, true, true}, {"CtrlDown", Key::Ctrl, true, false},
    {"CtrlUp", Key::Ctrl, false, true},
};

// A missing word leaves its flag false, so a line with fewer than two coordinates fails like a
// non-number. Infinite and NaN values are refused as well.
bool Coordinates(const QStringList& words, float* x, float* y, QString* error)
{
    bool okX = false, okY = false;
    const double vx = words.size() > 1 ? words[1].toDouble(&okX) : 0;
    const double vy = words.size() > 2 ? words[2].toDouble(&okY) : 0;
    if (!okX || !okY || !std::isfinite(vx) || !std::isfinite(vy)) {
        *error = QStringLiteral("%1: needs the coordinates X Y").arg(words.first());
        return false;
    }
    *x = static_cast<float>(vx);
    *y = static_cast<float>(vy);
    return true;
}

// A button word that is absent means Left. An unknown word fails with a message naming the
// command, written straight into *error.
bool ButtonWord(const QStringList& words, int index, MouseButton* button, QString* error)
{
    *button = MouseButton::Left;
    if (words.size() <= index)
        return true;
    const QString& w = words[index];
    if (w == u"left")
        *button = MouseButton::Left;
    else if (w == u"right")
        *button = MouseButton::Right;
    else if (w == u"middle")
        *button = MouseButton::Middle;
    else {
        *error = QStringLiteral("%1: '%2' is not left, right or middle").arg(words.first(), w);
        return false;
    }
    return true;
}

// One script line as the commands here see it.
struct Line
{
    const QStringList& words;
    const QString& rest;
    QString* error;

    const QString& Command() const { return words.first(); }
    bool Fail(const QString& why) const
    {
        *error = QStringLiteral("%1: %2").arg(Command(), why);
        return false;
    }
    // True only when the command stands alone; otherwise *error is set to "too many words" and the
    // result is false.
    bool NoArguments() const { return words.size() == 1 || Fail(QStringLiteral("too many words")); }
};

// Checks run in a fixed order: the name is looked up first, then extra words are refused, and then
// a disabled command is refused, so a disabled command is never run. Undo, Redo and Paste return
// the editor's own result, and a failed paste gets its own message.
std::optional<bool> RunMenuCommand(Editor& editor, const Line& line)
{
    const auto m =
        std::find_if(std::begin(kMenuCommands), std::end(kMenuCommands), [&](const MenuCommand& c) {
            return line.Command() == QLatin1StringView(c.name);
        });
    if (m == std::end(kMenuCommands))
        return std::nullopt;
    if (!line.NoArguments())
        return false;
    if (!editor.ws().commands.Enabled(m->command))
        return line.Fail(QStringLiteral("the command is disabled now"));
    switch (m->command) {
    case Command::Undo:
        return editor.Undo();
    case Command::Redo:
        return editor.Redo();
    case Command::Copy:
        editor.Copy();
        return true;
    case Command::Cut:
        editor.Cut();
        return true;
    case Command::Delete:
        editor.Delete();
        return true;
    case Command::Paste:
        return editor.Paste() || line.Fail(QStringLiteral("the clipboard holds no picture"));
    case Command::FlipH:
        editor.FlipHorizontal();
        return true;
    case Command::FlipV:
        editor.FlipVertical();
        return true;
    // Every entry that remains in the table is a turn, so it uses the entry's degrees.
    default:
        editor.Turn(m->degrees);
        return true;
    }
}

std::optional<bool> RunKeyCommand(Editor& editor, const Line& line)
{
    if (line.Command() == u"cancel-selection") {
        if (!line.NoArguments())
            return false;
        // A selection whose frame is not shown cannot be cancelled, and that counts as an error
        // rather than doing nothing.
        if (!editor.ws().selection.FrameVisible)
            return line.Fail(QStringLiteral("no selection is shown"));
        editor.CancelSelection();
        return true;
    }
    if (line.Command() != u"key")
        return std::nullopt;
    // Needs exactly one key word, and names match case-sensitively. Any other form falls to the
    // error listing the valid names.
    for (const KeyName& k : kKeys)
        if (line.words.size() == 2 && line.words[1] == QLatin1StringView(k.name)) {
            if (k.down)
                editor.KeyDown(k.key);
            if (k.up)
                editor.KeyUp(k.key);
            return true;
        }
    return line.Fail(QStringLiteral("needs one key: Left, Right, Up, Down, Delete, Backspace, "
                                    "Decimal, CtrlDown or CtrlUp"));
}

std::optional<bool> RunBlockCommand(Editor& editor, const Line& line)
{
    const QString& command = line.Command();
    if (command != u"block-press" && command != u"block-move" && command != u"block-release")
        return std::nullopt;
    float x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    // block-move takes no button, so it allows three words, while block-press and block-release
    // allow four.
    if (line.words.size() > (command == u"block-move" ? 3 : 4))
        return line.Fail(QStringLiteral("too many words"));
    if (!Coordinates(line.words, &x, &y, line.error) ||
        !ButtonWord(line.words, 3, &button, line.error))
        return false;
    const Workspace& ws = editor.ws();
    const SelectionState& sel = ws.selection;
    if (!sel.FrameVisible)
        return line.Fail(QStringLiteral("no selection is shown"));
    const QRectF frame(sel.FrameLeft, sel.FrameTop, sel.FrameWidth, sel.FrameHeight);
    if (command == u"block-press") {
        // The frame is half-open: with left 10 and width 5, x = 14.9 hits it but x = 15 does not.
        // Only the press is checked, so a move or release may land outside the frame.
        if (x < frame.left() || y < frame.top() || x >= frame.right() || y >= frame.bottom())
            return line.Fail(QStringLiteral("(%1, %2) is not on the selection").arg(x).arg(y));
        editor.BlockPress(button, x, y);
    } else if (command == u"block-move") {
        // The move passes on whether the editor is dragging the block at this moment.
        editor.BlockMove(x, y, ws.state.BlockDragging);
    } else {
        editor.BlockRelease(button, x, y);
    }
    return true;
}

std::optional<bool> RunDialogCommand(Editor& editor, ScriptedQuestions& questions, const Line& line)
{
    const QString& command = line.Command();
    if (command == u"answer") {
        // Needs exactly one word after 'answer'; any other word count leaves a null string, which
        // fails the check.
        const QString a = line.words.size() == 2 ? line.words[1] : QString();
        if (a == u"yes")
            questions.Queue(Answer::Yes);
        else if (a == u"no")
            questions.Queue(Answer::No);
        else if (a == u"cancel")
            questions.Queue(Answer::Cancel);
        else
            return line.Fail(QStringLiteral("needs yes, no or cancel"));
        return true;
    }
    if (command == u"save-as" || command == u"open-as") {
        // rest is trimmed, so an empty rest means no name was given. The null QString() queued
        // then is what TakeName treats as a cancelled dialog.
        const QString name = line.rest.isEmpty() ? QString() : line.rest;
        if (command == u"save-as")
            questions.QueueSaveName(name);
        else
            questions.QueueOpenName(name);
        return true;
    }
    if (command != u"new" && command != u"open-image" && command != u"save-image" &&
        command != u"save-image-as")
        return std::nullopt;
    // These four commands take no words. Any file name or answer their questions need must be
    // queued beforehand with open-as, save-as or answer.
    if (!line.NoArguments())
        return false;
    if (command == u"new")
        editor.NewImage();
    else if (command == u"open-image")
        editor.Open();
    else if (command == u"save-image")
        editor.SaveImage();
    else
        editor.SaveImageAs();
    return true;
}

std::optional<bool> RunTextCommand(Editor& editor, const Line& line)
{
    static const QStringList kTextCommands = {
        QStringLiteral("text-entry"), QStringLiteral("text-size"), QStringLiteral("text-symbol"),
        QStringLiteral("text-ok"), QStringLiteral("text-cancel")};
    const QString& command = line.Command();
    if (!kTextCommands.contains(command))
        return std::nullopt;
    // Every text command needs the text window to be shown, so this check comes before any word is
    // read.
    if (editor.ws().text.Window != TextWindowState::Shown)
        return line.Fail(QStringLiteral("the text window is not open (press with tool 3 first)"));
    if (command == u"text-entry") {
        editor.TextEntry(line.rest);
    } else if (command == u"text-size") {
        editor.TextSize(line.rest);
    } else if (command == u"text-symbol") {
        bool ok = false;
        // Needs exactly one word, a whole number from 0 to kTextSymbolCount - 1. A failed parse or
        // a missing word leaves ok false.
        const int i = line.words.size() == 2 ? line.words[1].toInt(&ok) : -1;
        if (!ok || i < 0 || i >= kTextSymbolCount)
            return line.Fail(
                QStringLiteral("needs a symbol number 0-%1").arg(kTextSymbolCount - 1));
        editor.TextSymbol(i);
    } else if (!line.NoArguments()) {
        return false;
    } else if (command == u"text-ok") {
        editor.TextOk();
    } else {
        editor.TextCancel();
    }
    return true;
}

} // namespace

// The groups are tried in a fixed order. RunTextCommand, tried last, returns no value for every
// other command, so Run goes on to the record commands.
std::optional<bool> BatchRunner::RunEditCommand(const QStringList& words, const QString& rest,
                                                QString* error)
{
    const Line line{words, rest, error};
    if (std::optional<bool> done = RunMenuCommand(editor_, line))
        return done;
    if (std::optional<bool> done = RunKeyCommand(editor_, line))
        return done;
    if (std::optional<bool> done = RunBlockCommand(editor_, line))
        return done;
    if (std::optional<bool> done = RunDialogCommand(editor_, questions_, line))
        return done;
    return RunTextCommand(editor_, line);
}

} // namespace lanqing
