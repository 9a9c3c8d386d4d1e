#include "batch/batch.h"

#include <cmath>

namespace lanqing {

namespace {

struct MenuCommand
{
    const char* name;
    Command command;
    int degrees; // turns only
};

constexpr MenuCommand kRotationCommands[] = {
    {"flip-h", Command::FlipH, 0},  {"flip-v", Command::FlipV, 0},  {"cw1", Command::Cw1, 1},
    {"cw30", Command::Cw30, 30},    {"cw45", Command::Cw45, 45},    {"cw60", Command::Cw60, 60},
    {"cw90", Command::Cw90, 90},    {"ccw1", Command::Ccw1, -1},    {"ccw30", Command::Ccw30, -30},
    {"ccw45", Command::Ccw45, -45}, {"ccw60", Command::Ccw60, -60}, {"ccw90", Command::Ccw90, -90},
};

constexpr MenuCommand kEditCommands[] = {
    {"undo", Command::Undo, 0}, {"redo", Command::Redo, 0},     {"copy", Command::Copy, 0},
    {"cut", Command::Cut, 0},   {"delete", Command::Delete, 0}, {"paste", Command::Paste, 0},
};

struct KeyName
{
    const char* name;
    Key key;
    bool down, up;
};

constexpr KeyName kKeys[] = {
    {"Left", Key::Left, true, true},       {"Right", Key::Right, true, true},
    {"Up", Key::Up, true, true},           {"Down", Key::Down, true, true},
    {"Delete", Key::Delete, true, true},   {"Backspace", Key::Backspace, true, true},
    {"Decimal", Key::Decimal, true, true}, {"CtrlDown", Key::Ctrl, true, false},
    {"CtrlUp", Key::Ctrl, false, true},
};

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

} // namespace

std::optional<bool> BatchRunner::RunEditCommand(const QStringList& words, const QString& rest,
                                                QString* error)
{
    const QString& command = words.first();
    const Workspace& ws = editor_.ws();
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("%1: %2").arg(command, why);
        return false;
    };
    auto noArguments = [&] { return words.size() == 1 || fail(QStringLiteral("too many words")); };

    for (const MenuCommand& m : kEditCommands) {
        if (command != QLatin1StringView(m.name))
            continue;
        if (!noArguments())
            return false;
        if (!ws.commands.Enabled(m.command))
            return fail(QStringLiteral("the command is disabled now"));
        switch (m.command) {
        case Command::Undo:
            return editor_.Undo();
        case Command::Redo:
            return editor_.Redo();
        case Command::Copy:
            editor_.Copy();
            return true;
        case Command::Cut:
            editor_.Cut();
            return true;
        case Command::Delete:
            editor_.Delete();
            return true;
        default:
            return editor_.Paste() || fail(QStringLiteral("the clipboard holds no picture"));
        }
    }
    for (const MenuCommand& m : kRotationCommands) {
        if (command != QLatin1StringView(m.name))
            continue;
        if (!noArguments())
            return false;
        if (!ws.commands.Enabled(m.command))
            return fail(QStringLiteral("the command is disabled now"));
        if (m.command == Command::FlipH)
            editor_.FlipHorizontal();
        else if (m.command == Command::FlipV)
            editor_.FlipVertical();
        else
            editor_.Turn(m.degrees);
        return true;
    }
    if (command == u"cancel-selection") {
        if (!noArguments())
            return false;
        if (!ws.selection.FrameVisible)
            return fail(QStringLiteral("no selection is shown"));
        editor_.CancelSelection();
        return true;
    }
    if (command == u"key") {
        for (const KeyName& k : kKeys)
            if (words.size() == 2 && words[1] == QLatin1StringView(k.name)) {
                if (k.down)
                    editor_.KeyDown(k.key);
                if (k.up)
                    editor_.KeyUp(k.key);
                return true;
            }
        return fail(QStringLiteral("needs one key: Left, Right, Up, Down, Delete, Backspace, "
                                   "Decimal, CtrlDown or CtrlUp"));
    }
    if (command == u"block-press" || command == u"block-move" || command == u"block-release") {
        float x = 0, y = 0;
        MouseButton button = MouseButton::Left;
        const int most = command == u"block-move" ? 3 : 4;
        if (words.size() > most)
            return fail(QStringLiteral("too many words"));
        if (!Coordinates(words, &x, &y, error) || !ButtonWord(words, 3, &button, error))
            return false;
        const SelectionState& sel = ws.selection;
        if (!sel.FrameVisible)
            return fail(QStringLiteral("no selection is shown"));
        const QRectF frame(sel.FrameLeft, sel.FrameTop, sel.FrameWidth, sel.FrameHeight);
        if (command == u"block-press") {
            if (x < frame.left() || y < frame.top() || x >= frame.right() || y >= frame.bottom())
                return fail(QStringLiteral("(%1, %2) is not on the selection").arg(x).arg(y));
            editor_.BlockPress(button, x, y);
        } else if (command == u"block-move") {
            editor_.BlockMove(x, y, ws.state.BlockDragging);
        } else {
            editor_.BlockRelease(button, x, y);
        }
        return true;
    }
    return RunDocumentOrTextCommand(words, rest, error);
}

std::optional<bool> BatchRunner::RunDocumentOrTextCommand(const QStringList& words,
                                                          const QString& rest, QString* error)
{
    const QString& command = words.first();
    const Workspace& ws = editor_.ws();
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("%1: %2").arg(command, why);
        return false;
    };
    if (command == u"answer") {
        const QString a = words.size() == 2 ? words[1] : QString();
        if (a == u"yes")
            questions_.Queue(Answer::Yes);
        else if (a == u"no")
            questions_.Queue(Answer::No);
        else if (a == u"cancel")
            questions_.Queue(Answer::Cancel);
        else
            return fail(QStringLiteral("needs yes, no or cancel"));
        return true;
    }
    if (command == u"save-as" || command == u"open-as") {
        const QString name = rest.isEmpty() ? QString() : rest;
        if (command == u"save-as")
            questions_.QueueSaveName(name);
        else
            questions_.QueueOpenName(name);
        return true;
    }
    if (command == u"new" || command == u"open-image" || command == u"save-image") {
        if (words.size() != 1)
            return fail(QStringLiteral("too many words"));
        if (command == u"new")
            editor_.NewImage();
        else if (command == u"open-image")
            editor_.Open();
        else
            editor_.SaveImage();
        return true;
    }
    static const QStringList kTextCommands = {
        QStringLiteral("text-entry"), QStringLiteral("text-size"), QStringLiteral("text-symbol"),
        QStringLiteral("text-ok"), QStringLiteral("text-cancel")};
    if (!kTextCommands.contains(command))
        return std::nullopt;
    if (ws.text.Window != TextWindow::Shown)
        return fail(QStringLiteral("the text window is not open (press with tool 3 first)"));
    if (command == u"text-entry") {
        editor_.TextEntry(rest);
    } else if (command == u"text-size") {
        editor_.TextSize(rest);
    } else if (command == u"text-symbol") {
        bool ok = false;
        const int i = words.size() == 2 ? words[1].toInt(&ok) : -1;
        if (!ok || i < 0 || i > 44)
            return fail(QStringLiteral("needs a symbol number 0-44"));
        editor_.TextSymbol(i);
    } else if (words.size() != 1) {
        return fail(QStringLiteral("too many words"));
    } else if (command == u"text-ok") {
        editor_.TextOk();
    } else {
        editor_.TextCancel();
    }
    return true;
}

} // namespace lanqing
