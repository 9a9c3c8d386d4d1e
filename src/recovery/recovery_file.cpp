/*
 * Builds and reads the text of recovery files. RecoveryText writes one batch of record lines,
 * closed by a "# kept" line carrying an ISO time with milliseconds. ReadRecoveryText later keeps a
 * file's content only up to the last such line that ends in a newline. The remaining functions
 * format the time and the question shown when a file is offered.
 */
#include "recovery/recovery_file.h"

#include "platform/safe_file.h"
#include "workspace/picture_format.h"

#include <QDir>

namespace lanqing {

namespace {

constexpr char kKept[] = "# kept ";

} // namespace

QString RecoveryFolder()
{
    // With no state folder the result is empty, so callers get no recovery path at all.
    const QString state = StateFolder();
    return state.isEmpty() ? QString() : QDir(state).filePath(QStringLiteral("recovery"));
}

QByteArray RecoveryText(const std::vector<ActionRecord::Entry>& entries, bool first,
                        const QDateTime& kept)
{
    QByteArray text;
    if (first)
        text += QByteArray(kDrawingScriptMagic) + ": kept while a window draws; replay with "
                                                  "'lanqing --batch FILE'\n";
    for (const ActionRecord::Entry& e : entries)
        text += ActionRecord::LineOf(e).toUtf8() + '\n';
    text += kKept + kept.toString(Qt::ISODateWithMs).toLatin1() + '\n';
    return text;
}

RecoveredScript ReadRecoveryText(const QByteArray& content)
{
    RecoveredScript read;
    if (!content.startsWith(QByteArray(kDrawingScriptMagic))) {
        read.state = RecoveredScript::State::Foreign;
        return read;
    }
    // The last "# kept" line that is whole, a newline and all.
    const QByteArray kept = QByteArray("\n") + kKept;
    qsizetype last = content.lastIndexOf(kept);
    qsizetype end = last < 0 ? -1 : content.indexOf('\n', last + 1);
    // When the newest marker has no newline after it, the closing line was being written when the
    // file was cut off, so the marker before it is used instead. For example, "...\n# kept
    // T1\nA\n# kept T2" is kept up to and including "T1\n" and reads as CutOff.
    if (last > 0 && end < 0) {
        last = content.lastIndexOf(kept, last - 1);
        end = last < 0 ? -1 : content.indexOf('\n', last + 1);
    }
    if (end < 0) {
        read.state = RecoveredScript::State::Broken;
        return read;
    }
    read.script = content.left(end + 1);
    read.state =
        end + 1 == content.size() ? RecoveredScript::State::Whole : RecoveredScript::State::CutOff;
    return read;
}

QString RecoveryTimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy年M月d日 HH:mm"));
}

QString RecoveryQuestion(const QDateTime& when)
{
    return QStringLiteral("发现未保存的图像（%1），是否恢复？").arg(RecoveryTimeText(when));
}

} // namespace lanqing
