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
    RecoveryAnswer AskRecover(const QDateTime& when) override;
    void ShowError(const QString& message) override;
    std::unique_ptr<Progress> StartProgress(const QString& label) override;

  private:
    QWidget* window_;
};

// The folder the file dialogs start in: where the user last chose a file,
// kept between runs; empty before the first choice or once it is gone.
QString LastFileFolder();
void RememberFileFolder(const QString& chosenFile);

// The filter each file dialog starts on: the one chosen last, kept between
// runs; "所有图片" and "PNG图像" before the first choice.
QString LastOpenFilter();
QString LastSaveFilter();

// The main window's size and place, kept between runs; empty before the
// first close.
QByteArray SavedWindowGeometry();
void SaveWindowGeometry(const QByteArray& geometry);

} // namespace lanqing
