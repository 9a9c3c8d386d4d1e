#pragma once

#include "editor/questions.h"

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
    void ShowError(const QString& message) override;

  private:
    QWidget* window_;
};

// The open and save dialogs' filters.
inline const QString kOpenFilter =
    QStringLiteral("位图图像 (*.bmp);;Jpeg图像(*.jpg);;ICO图标(*.ico);;WMF图像(*.wmf)");
inline const QString kSaveFilter = QStringLiteral("位图文件 (*.bmp)");

} // namespace lanqing
