/*
 * Lets a batch script inspect and change the undo history. list-steps writes the numbered step
 * list to a file, while delete-step and edit-step act on one step chosen by a number counted from
 * 1. RunStepCommand uses the same convention as the other command handlers: nothing for a command
 * it does not know, and false with a message starting with the command name when it refuses.
 */
#include "batch/batch.h"
#include "batch/script_lines.h"

namespace lanqing {

namespace {

// The step list as the window's panel shows it: one line a step, its number
// and its row; a step Undo took back, or one that cannot be changed, says so.
QString StepListText(const Editor& editor)
{
    const UndoHistory& history = editor.History();
    QString text;
    for (std::size_t i = 0; i < history.Steps().size(); ++i) {
        const HistoryStep& s = history.Steps()[i];
        // Numbers start at 1; a step without a script row shows a fixed label instead.
        text += QStringLiteral("%1 %2").arg(i + 1).arg(s.script ? StepRowText(*s.script)
                                                                : QStringLiteral("步骤"));
        if (i >= history.Position())
            text += QStringLiteral("  # undone");
        else if (!editor.StepLock(i).isEmpty())
            text += QStringLiteral("  # locked: %1").arg(editor.StepLock(i));
        text += u'\n';
    }
    return text;
}

} // namespace

std::optional<bool> BatchRunner::RunStepCommand(const QStringList& words, const QString& rest,
                                                QString* error)
{
    const QString& command = words.first();
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("%1: %2").arg(command, why);
        return false;
    };
    if (command == u"list-steps") {
        if (rest.isEmpty())
            return fail(QStringLiteral("missing file name"));
        return WriteText(rest, StepListText(editor_), error);
    }
    if (command != u"delete-step" && command != u"edit-step")
        return std::nullopt;
    bool ok = false;
    const int n = words.size() >= 2 ? words[1].toInt(&ok) : 0;
    const int count = int(editor_.History().Steps().size());
    // With no steps the range reads 1-0, and every number fails.
    if (!ok || n < 1 || n > count)
        return fail(QStringLiteral("needs a step number 1-%1").arg(count));
    QString why;
    if (command == u"delete-step") {
        if (words.size() != 2)
            return fail(QStringLiteral("too many words"));
        // The 1-based number becomes an index here.
        if (!editor_.RemoveStep(std::size_t(n - 1), &why))
            return fail(why);
        return true;
    }
    std::vector<StepChange> changes;
    // Everything after the step number is the list of changes; a parse or change failure is
    // reported with the step number.
    if (!ParseStepChanges(rest.mid(words[1].size()).trimmed(), &changes, &why) ||
        !editor_.ChangeStep(std::size_t(n - 1), changes, &why))
        return fail(QStringLiteral("step %1: %2").arg(n).arg(why));
    return true;
}

} // namespace lanqing
