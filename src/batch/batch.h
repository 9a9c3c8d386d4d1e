#pragma once

#include "editor/editor.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace lanqing {

// Answers for the batch mode: the script queues them with `answer`, and each
// question takes the next one. File dialogs are not part of a script: `open`
// and `save` name their files.
class ScriptedQuestions : public UserQuestions
{
  public:
    void Queue(Answer a) { answers_.push_back(a); }
    Answer AskSaveChanges(bool withCancel) override;
    std::optional<QString> AskOpenFileName() override;
    std::optional<QString> AskSaveFileName() override;
    void ShowError(const QString& message) override { lastError = message; }

    std::optional<QString> openName, saveName; // the next dialog's result, once
    QString lastError;

  private:
    std::deque<Answer> answers_;
};

// Runs batch scripts against one editor: one command a line, words separated
// by blanks, '#' starts a comment. The commands are listed in the README.
class BatchRunner
{
  public:
    BatchRunner();

    Editor& editor() { return editor_; }

    // Runs one line; false with a message when the line is bad or its command failed.
    bool RunLine(const QString& line, QString* error);
    // Runs a whole script text; stops at the first bad line, naming it.
    bool RunScript(const QString& text, const QString& scriptName, QString* error);

  private:
    bool Run(const QStringList& words, const QString& rest, QString* error);

    ScriptedQuestions questions_;
    Editor editor_;
};

// lanqing --batch SCRIPT: 0 when the whole script ran, non-zero otherwise.
int RunBatchFile(const QString& path);

} // namespace lanqing
