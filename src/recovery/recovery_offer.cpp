/*
 * Offers each recovery file left in a folder at start. DrawingsLeftIn holds every "*.lqs" file it
 * can and orders them newest first, and Offer then reads, checks and asks about each one in turn.
 * A file is refused when it cannot be read, is not a drawing script, has no closed batch or fails
 * to play; refused files are renamed with ".bad" and reported. A recovered drawing is first
 * written to this window's journal. Only then is the old file removed, or set aside when its end
 * was cut off.
 */
#include "recovery/recovery_offer.h"

#include "batch/drawing_files.h"
#include "editor/editor.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"
#include "recovery/journal.h"
#include "recovery/recovery_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace lanqing {

namespace {

// Renamed with ".bad": kept for whoever wants to look, never offered again.
QString SetAside(KeptFile& file)
{
    const QString bad = file.Path() + QStringLiteral(".bad");
    file.RenameTo(bad);
    // Only the new name, without its folder, is returned, for the messages to show.
    return QFileInfo(bad).fileName();
}

void Refuse(KeptFile& file, UserQuestions& questions, const QString& why)
{
    const QString name = QFileInfo(file.Path()).fileName();
    const QString bad = SetAside(file);
    questions.ShowError(QStringLiteral("无法恢复未保存的图像：恢复文件“%1”%2它已改名为“%3”留存。")
                            .arg(name, why, bad));
}

QString ReadFailure(int error)
{
    // kMaxDrawingBytes >> 20 gives the limit in whole megabytes, rounded down.
    if (error == EFBIG)
        return QStringLiteral("太大（超过 %1 MB）。").arg(kMaxDrawingBytes >> 20);
    return QStringLiteral("无法读取（%1）。").arg(FileErrorText(error));
}

// The picture in the window may go: it is unchanged, saved, or given up.
bool MayReplace(Editor& editor, UserQuestions& questions)
{
    if (!editor.ws().state.ImageChanged)
        return true;
    switch (questions.AskSaveChanges(true)) {
    case Answer::Yes:
        editor.SaveImage();
        // A save that is refused or fails leaves the flag set, so the picture stays and the
        // recovery stops.
        return !editor.ws().state.ImageChanged;
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void Offer(KeptFile file, Editor& editor, UserQuestions& questions, DrawingPlayer& player,
           RecoveryJournal& journal)
{
    QByteArray content;
    if (const int e = file.ReadAll(kMaxDrawingBytes, &content))
        return Refuse(file, questions, ReadFailure(e));
    const RecoveredScript read = ReadRecoveryText(content);
    if (read.state == RecoveredScript::State::Foreign)
        return Refuse(file, questions, QStringLiteral("不是岚青的图稿。"));
    if (read.state == RecoveredScript::State::Broken)
        return Refuse(file, questions, QStringLiteral("不完整。"));
    // Later returns with the file still on disk, so the next start asks again.
    switch (questions.AskRecover(file.LastWritten())) {
    case RecoveryAnswer::Later:
        return;
    case RecoveryAnswer::Discard:
        file.Remove();
        return;
    case RecoveryAnswer::Recover:
        break;
    }
    // Cancelling the save question also leaves the recovery file for the next start.
    if (!MayReplace(editor, questions))
        return;
    QString why;
    if (!player.Play(read.script, QFileInfo(file.Path()).fileName(), editor, &why))
        return Refuse(file, questions, QStringLiteral("已损坏。\n%1\n").arg(why));
    editor.MarkRecovered();
    // The drawing is in this window's own file before the old one goes; if
    // it cannot be written there, the old file stays for the next start.
    if (!journal.WriteNow())
        return;
    if (read.state == RecoveredScript::State::CutOff) {
        const QString name = QFileInfo(file.Path()).fileName();
        // Part of the drawing is lost: the user has to know.
        questions.ShowError(QStringLiteral("恢复文件“%1”的末尾不完整：图像恢复到了最后一次完整记下"
                                           "的样子。原文件已改名为“%2”留存。")
                                .arg(name, SetAside(file)));
        return;
    }
    file.Remove();
}

} // namespace

std::vector<KeptFile> DrawingsLeftIn(const QString& folder)
{
    std::vector<KeptFile> left;
    for (const QString& name : RegularFilesIn(folder)) {
        KeptFile file;
        // A nonzero result from Hold passes the file over without a message.
        if (name.endsWith(QStringLiteral(".lqs")) && file.Hold(QDir(folder).filePath(name)) == 0)
            left.push_back(std::move(file));
    }
    // The sort is stable, so files written at the same moment keep the order RegularFilesIn gave
    // them.
    std::stable_sort(left.begin(), left.end(), [](const KeptFile& a, const KeptFile& b) {
        return a.LastWritten() > b.LastWritten();
    });
    return left;
}

void OfferRecovery(const QString& folder, Editor& editor, UserQuestions& questions,
                   DrawingPlayer& player, RecoveryJournal& journal)
{
    for (KeptFile& file : DrawingsLeftIn(folder))
        Offer(std::move(file), editor, questions, player, journal);
}

} // namespace lanqing
