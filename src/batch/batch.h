#pragma once

#include "editor/editor.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>

namespace lanqing {

// Answers for the batch mode: the script queues them (`answer`, `save-as`),
// and each question or dialog takes the next one. A question with nothing
// queued for it, and every error shown, is a problem that stops the run.
class ScriptedQuestions : public UserQuestions
{
  public:
    void Queue(Answer a) { answers_.push_back(a); }
    // The next open or save dialog's result; a null name cancels the dialog.
    void QueueOpenName(const QString& name) { openNames_.push_back(name); }
    void QueueSaveName(const QString& name) { saveNames_.push_back(name); }
    Answer AskSaveChanges(bool withCancel) override;
    std::optional<QString> AskOpenFileName() override;
    std::optional<QString> AskSaveFileName() override;
    // The save dialog at its bitmap filter: a name ending in ".png" is
    // written as PNG, a name without an extension gets ".bmp".
    std::optional<SaveTarget> AskSaveTarget() override;
    void ShowError(const QString& message) override { problem_ = message; }
    void ShowNote(const QString& message) override { notes_ << message; }

    // What went wrong since the last call, if anything.
    QString TakeProblem() { return std::exchange(problem_, QString()); }
    // What the run has to tell besides (a picture that could not be drawn finer).
    QStringList TakeNotes() { return std::exchange(notes_, QStringList()); }

  private:
    std::deque<Answer> answers_;
    std::deque<QString> openNames_, saveNames_;
    QString problem_;
    QStringList notes_;
};

// Runs batch scripts against one editor: one command a line, words separated
// by blanks, '#' starts a comment. The commands are listed in the README.
class BatchRunner
{
  public:
    // A replay never restarts its record from a snapshot of its own.
    explicit BatchRunner(bool replay = false);

    Editor& editor() { return editor_; }
    const Editor& editor() const { return editor_; }
    ScriptedQuestions& questions() { return questions_; }
    // A drawing file may be anyone's: while it plays, commands that read or
    // write other files by name are refused (pictures travel inline).
    void SetFilesAllowed(bool allowed) { filesAllowed_ = allowed; }

    // Runs one line; false with a message when the line is bad or its command failed.
    bool RunLine(const QString& line, QString* error);
    // Runs a whole script text; stops at the first bad line, naming it.
    bool RunScript(const QString& text, const QString& scriptName, QString* error);
    // A picture command ("picture", "clipboard") with its picture at hand.
    bool RunPicture(const QString& command, const QImage& picture, QString* error);

  private:
    bool Run(const QStringList& words, const QString& rest, QString* error);
    // History, dialogs, selection, keys and the text window; no value when
    // the command is none of these.
    std::optional<bool> RunEditCommand(const QStringList& words, const QString& rest,
                                       QString* error);
    // The commands of the record: palette, font, pictures, focus, encoded
    // text, scaled saves and the script of the run.
    std::optional<bool> RunRecordCommand(const QStringList& words, const QString& rest,
                                         QString* error);

    // The step list: list-steps, delete-step, edit-step.
    std::optional<bool> RunStepCommand(const QStringList& words, const QString& rest,
                                       QString* error);

    ScriptedQuestions questions_;
    Editor editor_;
    bool filesAllowed_ = true;
};

// lanqing --batch SCRIPT: 0 when the whole script ran, non-zero otherwise.
int RunBatchFile(const QString& path);

} // namespace lanqing
