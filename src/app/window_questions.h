#pragma once

#include "workspace/questions.h"

class QWidget;

namespace lanqing {

// The core's questions answered with the platform's message boxes and file dialogs.
class WindowQuestions : public UserQuestions
{
  public:
    explicit WindowQuestions(QWidget* window) : window_(window) {}

    Answer AskSaveChanges(bool withCancel) override;
    std::optional<QString> AskOpenFileName() override;
    std::optional<QString> AskSaveFileName() override;
    std::optional<SaveTarget> AskSaveTarget() override;
    void ShowError(const QString& message) override;

  private:
    QWidget* window_;
};

// The folder the file dialogs start in: where the user last chose a file,
// kept between runs; empty before the first choice or once it is gone.
QString LastFileFolder();
void RememberFileFolder(const QString& chosenFile);

} // namespace lanqing
